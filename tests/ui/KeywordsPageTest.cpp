// The keyword page and the keyword windows, driven on the offscreen platform
// against the engine of a real program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>
#include <fstream>

#include "formats/Registry.h"
#include "app/GlobalSettings.h"
#include "app/Language.h"
#include "keywords/AddKeywords.h"
#include "keywords/KeywVariations.h"
#include "keywords/KeywordList.h"
#include "keywords/KeywordPageLayout.h"
#include "keywords/ResearchResultList.h"
#include "keywords/ResearchServices.h"
#include "platform/HttpClient.h"
#include "platform/HttpTestServer.h"
#include "platform/SecretStore.h"
#include "ui/AddKeywordsForm.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/KeywordVariationsForm.h"
#include "ui/KeywordsPage.h"
#include "ui/KvListViewEx.h"
#include "ui/MainWindow.h"
#include "ui/PageChooser.h"
#include "ui/PageTreeWidget.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"
#include "ui/TplPlaceholderForms.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

// Does not create folders, so callers create them first (the project folder in the fixture and
// WwwFolder in the placeholder check).
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

using testing::TestOptions;
using testing::UiTempFolder;

// A program with the project "Laden" open, whose site has a start page and a
// folder "shop" with two pages; page 2 is shown.
class KeywordsPageTest : public ::testing::Test {
 protected:
  KeywordsPageTest() {
    auto options = TestOptions(temp, secrets);
    // The project folder "Laden" is created up front.
    // TreeClickAssignsThePageToEverySelectedKeyword later removes it to see the tree grey itself
    // out.
    std::filesystem::create_directories(temp / "program" / "data" / "Laden");
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    // The introduction window would take the focus the key tests need.
    WriteText(temp / "program" / "data" / "options.ini", "[introduction]\r\nshow=0\r\n");
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
    QTest::qWait(20);  // the start timer's tick
    Project& project = program->Session().Projects().Current();
    // Each page gets the title "Titel von <url>". ControlsNamesAndCaptions reads back "Titel von
    // index.html" from the tree.
    for (const char* url : {"index.html", "shop/schuhe.html", "shop/hosen.html"}) {
      project.DownloadedPages().Append(url).Attrs().Set("title", std::string("Titel von ") + url);
    }
    // The index is rebuilt after the pages change so that ReloadTree sees them.
    // TreeShowsTheCharactersOfStoredReferences repeats the same two steps after changing a title.
    RebuildPageIndex(project, UiLanguage::German);
    Main().show();
    Main().PageControl()->setCurrentIndex(1);
    // Lets the page switch and layout settle before the tree is filled.
    QApplication::processEvents();
    Page().ReloadTree();
  }
  ~KeywordsPageTest() override {
    // The windows must not wait for answers while the program ends.
    program->Session().Projects().Current().modified = false;
  }

  TQuarnelForm& Main() { return program->MainWindow(); }
  TKeywordsPage& Page() { return *Main().KeywordsPage(); }
  KeywordList& Keywords() { return program->Session().Engine().Keywords(); }
  TKvListViewEx& List() { return *Page().List(); }
  TPageTreeWidget& Tree() { return *Page().Tree(); }
  // Returns one column of the list, top to bottom, so a test can compare the whole row order in
  // one expectation.
  QStringList Column(int column) {
    QStringList texts;
    for (int row = 0; row < List().topLevelItemCount(); ++row) texts << List().topLevelItem(row)->text(column);
    return texts;
  }
  // Yields null when SelectPageInTree finds no node for the path; otherwise it returns the widget
  // item of that node.
  QTreeWidgetItem* TreeItem(const std::string& path) {
    const auto node = Tree().Tree()->SelectPageInTree(path);
    return node ? Tree().ItemOf(*node) : nullptr;
  }
  // Scrolls first because visualItemRect is in viewport coordinates and would lie outside the
  // viewport for an item scrolled out of view, so the click would miss.
  void ClickTree(QTreeWidgetItem* item) {
    Tree().scrollToItem(item);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(item).center());
  }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  std::unique_ptr<DesktopProgram> program;
};

TEST_F(KeywordsPageTest, ControlsNamesAndCaptions) {
  EXPECT_EQ(List().objectName(), "KeywordList");
  EXPECT_EQ(List().headerItem()->text(0), "Wortkombination");
  EXPECT_EQ(List().headerItem()->text(1), "Zugeordnete Datei");
  EXPECT_EQ(List().selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(List().selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(Tree().objectName(), "TreeView");
  // A selected row without the focus is drawn with the button-face colour.
  EXPECT_EQ(List().palette().color(QPalette::Inactive, QPalette::Highlight),
            List().palette().color(QPalette::Active, QPalette::Button));
  // Pairs of object name and expected caption; "&" marks the mnemonic letter.
  const char* buttons[][2] = {{"KeywordNew", "&Schlagwort"}, {"KeywordNew2", "&Mehrere..."},
                              {"KeywordVariationen", "&Variationen..."}, {"KeywordLoeschen", "&Entfernen"}};
  for (const auto& [name, caption] : buttons) {
    auto* button = Page().findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
  }
  EXPECT_EQ(Page().findChild<QLabel*>("KeywordListCount")->text(), QString::fromUtf8("Schlag&wörter (Anzahl: 0):"));
  // The root "Wurzelverzeichnis", the folder first, then the start page.
  ASSERT_EQ(Tree().topLevelItemCount(), 1);
  QTreeWidgetItem* root = Tree().topLevelItem(0);
  EXPECT_EQ(root->text(0), "Wurzelverzeichnis");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), "shop");
  EXPECT_EQ(root->child(1)->text(0), "index.html");
  EXPECT_EQ(Tree().TitleOf(root->child(1)), "Titel von index.html");
}

// A title keeps the characters Windows-1252 lacks as references; the tree
// shows the characters.
TEST_F(KeywordsPageTest, TreeShowsTheCharactersOfStoredReferences) {
  Project& project = program->Session().Projects().Current();
  // The stored title mixes Windows-1252 bytes with numeric references. The expected text shows
  // \xFC as U+00FC and \x80 as U+20AC. The references &#1074; and &#128512;, outside Windows-1252,
  // become their characters. &#65;, a character Windows-1252 has, stays as written.
  project.DownloadedPages().Records().front()->Attrs().Set("title", "M\xFCller &#1074;&#128512; \x80 &#65;");
  RebuildPageIndex(project, UiLanguage::German);
  Page().ReloadTree();
  QTreeWidgetItem* root = Tree().topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(Tree().TitleOf(root->child(1)), QString::fromUtf8("M\u00FCller \u0432\U0001F600 \u20AC &#65;"));
}

TEST_F(KeywordsPageTest, ListFollowsTheEngineAndCountsItsRows) {
  // Without a page argument the keyword gets "index.html", as the second column shows.
  Keywords().AddOrUpdateKeyword("hotel berlin");
  Keywords().AddOrUpdateKeyword("Ferienwohnung", "shop/schuhe.html");
  EXPECT_EQ(Column(0), (QStringList{"hotel berlin", "Ferienwohnung"}));
  EXPECT_EQ(Column(1), (QStringList{"index.html", "shop/schuhe.html"}));
  EXPECT_EQ(Page().findChild<QLabel*>("KeywordListCount")->text(), QString::fromUtf8("Schlag&wörter (Anzahl: 2):"));

  // "Hotel Berlin" through the add window updates the row; no second one appears.
  Page().KeywordNew2Click();
  TAddKeywordsForm& form = *Page().AddKeywordsForm();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Schlagwörter hinzufügen"));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form.isModal());
  // OK moves the typed text into the pending list, and Einfuegen inserts the pending entries.
  // "Hotel Berlin" replaces the existing "hotel berlin" row with the new spelling, so the count
  // stays 2.
  form.findChild<QLineEdit*>("NewKeyword")->setText("Hotel Berlin");
  form.NewKeywOKClick();
  form.EinfuegenClick();
  EXPECT_EQ(Column(0), (QStringList{"Hotel Berlin", "Ferienwohnung"}));
  // After inserting, the updated row is the only selected one.
  EXPECT_EQ(List().selectedItems(), QList<QTreeWidgetItem*>{List().topLevelItem(0)});
  // After inserting, closing is the default button.
  EXPECT_TRUE(form.findChild<QPushButton*>("SchliessenBtn")->isDefault());
  EXPECT_EQ(Page().findChild<QLabel*>("KeywordListCount")->text(), QString::fromUtf8("Schlag&wörter (Anzahl: 2):"));

  // Del removes the selected keyword, the in-place edit to empty as well.
  List().setFocus();
  // Row 0 is the selected row from the insertion, so Delete removes "Hotel Berlin".
  QTest::keyClick(&List(), Qt::Key_Delete);
  EXPECT_EQ(Column(0), QStringList{"Ferienwohnung"});
  // A new keyword row appears with the text "(Schlagwort)" and its in-place editor open.
  // Committing it empty removes the row again.
  Page().KeywordNewClick();
  ASSERT_EQ(Column(0), (QStringList{"Ferienwohnung", "(Schlagwort)"}));
  ASSERT_TRUE(List().Editing());
  auto* editor = List().viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets the list handle the editor's commit before the rows are read.
  QApplication::processEvents();
  EXPECT_EQ(Column(0), QStringList{"Ferienwohnung"});
}

TEST_F(KeywordsPageTest, CommaSplittingFillsThePendingListAndInserts) {
  // The cases show the splitting rule. With comma splitting on, a piece holding only a space stays
  // as an empty entry and is inserted as "(Schlagwort)". Empty pieces from a leading or doubled
  // comma are dropped, and the trailing space of "y " is trimmed. With splitting off, the whole
  // text is one entry.
  struct Case {
    const char* typed;
    bool comma;
    QStringList pending;
    QStringList inserted;
  } cases[] = {
      {"a, ,b", true, {"a", "", "b"}, {"a", "(Schlagwort)", "b"}},
      {",x,,y ", true, {"x", "y"}, {"x", "y"}},
      {"rote, Schuhe", false, {"rote, Schuhe"}, {"rote, Schuhe"}},
  };
  Page().KeywordNew2Click();
  TAddKeywordsForm& form = *Page().AddKeywordsForm();
  auto* pending = form.findChild<QListWidget*>("NewKeywordList");
  for (const Case& c : cases) {
    // Each case starts from an empty keyword list so that Column(0) shows only that case's
    // insertions.
    Keywords().RemoveAll();
    form.findChild<QCheckBox*>("KommaTrennung")->setChecked(c.comma);
    form.findChild<QLineEdit*>("NewKeyword")->setText(QString::fromLatin1(c.typed));
    form.NewKeywOKClick();
    QStringList shown;
    for (int i = 0; i < pending->count(); ++i) shown << pending->item(i)->text();
    EXPECT_EQ(shown, c.pending) << c.typed;
    // OK empties the edit, and inserting empties the pending list, so each case starts with both
    // clear.
    EXPECT_TRUE(form.findChild<QLineEdit*>("NewKeyword")->text().isEmpty());
    form.EinfuegenClick();
    EXPECT_EQ(Column(0), c.inserted) << c.typed;
    EXPECT_EQ(pending->count(), 0);
  }
}

TEST_F(KeywordsPageTest, DefaultButtonFollowsTheFocusOfTheEdit) {
  Page().KeywordNew2Click();
  TAddKeywordsForm& form = *Page().AddKeywordsForm();
  form.activateWindow();
  // Focus events only reach the active window, so the form must be active before the edit's focus
  // can switch the default button.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* edit = form.findChild<QLineEdit*>("NewKeyword");
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(form.findChild<QPushButton*>("NewKeywOK")->isDefault());
  // Enter in the edit takes the text into the pending list.
  QTest::keyClicks(edit, "Schuhe");
  // Return triggers the default NewKeywOK, so the text lands in the model's pending list.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(form.Model().Pending(), std::vector<std::string>{"Schuhe"});
  form.findChild<QListWidget*>("NewKeywordList")->setFocus();
  QApplication::processEvents();
  // Focus in the pending list makes EinfuegenBtn the default instead.
  EXPECT_TRUE(form.findChild<QPushButton*>("EinfuegenBtn")->isDefault());
  // F3 inserts.
  QTest::keyClick(&form, Qt::Key_F3);
  EXPECT_EQ(Column(0), QStringList{"Schuhe"});
  EXPECT_TRUE(form.Model().Pending().empty());
  // F4 closes.
  QTest::keyClick(&form, Qt::Key_F4);
  EXPECT_FALSE(form.isVisible());
}

// The window's own focus counts, also while another window is the active one
// (focus events only reach the active window).
TEST_F(KeywordsPageTest, DefaultButtonFollowsTheFocusOfTheEditWhileAnotherWindowIsActive) {
  Page().KeywordNew2Click();
  TAddKeywordsForm& form = *Page().AddKeywordsForm();
  Main().activateWindow();
  // The main window is made active so the focus changes below reach the form without focus events.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Main(); }));
  auto* edit = form.findChild<QLineEdit*>("NewKeyword");
  auto* ok = form.findChild<QPushButton*>("NewKeywOK");
  auto* einfuegen = form.findChild<QPushButton*>("EinfuegenBtn");
  form.findChild<QListWidget*>("NewKeywordList")->setFocus();
  EXPECT_TRUE(einfuegen->isDefault());
  edit->setFocus();
  EXPECT_TRUE(ok->isDefault());
  // Focus outside the edit, here the list or SchliessenBtn, makes EinfuegenBtn the default. The
  // main window stays active throughout, so setFocus alone drives the change.
  form.findChild<QPushButton*>("SchliessenBtn")->setFocus();
  EXPECT_TRUE(einfuegen->isDefault());
  EXPECT_EQ(QApplication::activeWindow(), &Main());
}

TEST_F(KeywordsPageTest, ManualChoiceTakesAPageAndRefusesFolders) {
  Page().KeywordNew2Click();
  TAddKeywordsForm& form = *Page().AddKeywordsForm();
  TPageChooser& chooser = *form.Chooser();
  // The chooser starts on the start page "index.html".
  EXPECT_EQ(chooser.PageField()->text(), "index.html");
  const int plain = form.height();
  // Opening the manual choice shows the tree panel and makes the form 117 pixels taller. Picking a
  // page closes it and restores the old height.
  chooser.ManuellClick();
  QApplication::processEvents();
  EXPECT_TRUE(chooser.TreePanel()->isVisible());
  EXPECT_EQ(form.height(), plain + 117);
  TPageTreeWidget& tree = *chooser.Tree();
  const auto folder = tree.Tree()->SelectPageInTree("shop");
  ASSERT_TRUE(folder);
  // A folder as current item changes neither the page field nor the panel.
  tree.setCurrentItem(tree.ItemOf(*folder));
  EXPECT_EQ(chooser.PageField()->text(), "index.html");
  EXPECT_TRUE(chooser.TreePanel()->isVisible());
  tree.setCurrentItem(tree.ItemOf(*tree.Tree()->SelectPageInTree("shop/hosen.html")));
  EXPECT_EQ(chooser.PageField()->text(), "shop/hosen.html");
  EXPECT_FALSE(chooser.TreePanel()->isVisible());
  EXPECT_EQ(form.height(), plain);
  // Resets the page field to the start page.
  chooser.StartseiteClick();
  EXPECT_EQ(chooser.PageField()->text(), "index.html");
}

TEST_F(KeywordsPageTest, TreeClickAssignsThePageToEverySelectedKeyword) {
  Keywords().AddOrUpdateKeyword("eins");
  Keywords().AddOrUpdateKeyword("zwei");
  Keywords().AddOrUpdateKeyword("drei");
  // Rows 0 and 2 are selected through the engine, and the list mirrors that selection.
  Keywords().Select(0);
  Keywords().Select(2);
  EXPECT_TRUE(List().topLevelItem(0)->isSelected());
  EXPECT_TRUE(List().topLevelItem(2)->isSelected());
  // Several selected: greyed, without titles, but a page can still be chosen.
  EXPECT_TRUE(Tree().Greyed());
  EXPECT_FALSE(Tree().DrawTitles());
  Tree().expandAll();
  // The page goes to rows 0 and 2 only; row 1 keeps "index.html". The change marks the project as
  // modified.
  ClickTree(TreeItem("shop/schuhe.html"));
  EXPECT_EQ(Column(1), (QStringList{"shop/schuhe.html", "index.html", "shop/schuhe.html"}));
  EXPECT_TRUE(program->Session().Projects().Current().modified);

  // A click on the collapsed folder assigns nothing; the folder alone opens.
  Tree().collapseAll();
  Tree().topLevelItem(0)->setExpanded(true);
  QTreeWidgetItem* shop = TreeItem("shop");
  ClickTree(shop);
  EXPECT_EQ(Column(1), (QStringList{"shop/schuhe.html", "index.html", "shop/schuhe.html"}));
  EXPECT_TRUE(shop->isExpanded());
  EXPECT_NE(Tree().currentItem(), shop);

  // One selected keyword: the tree shows its page, with titles, in the window colour.
  Keywords().SelectOnly(1);
  EXPECT_FALSE(Tree().Greyed());
  EXPECT_TRUE(Tree().DrawTitles());
  EXPECT_EQ(Tree().currentItem(), TreeItem("index.html"));
  // The general setting switches the titles off.
  program->Session().App().Settings().SetBool(GlobalSetting::NoTreeviewTitles, true);
  Keywords().SelectOnly(0);
  EXPECT_FALSE(Tree().DrawTitles());
  EXPECT_EQ(Tree().currentItem(), TreeItem("shop/schuhe.html"));
  // The root chosen: nothing changes.
  ClickTree(Tree().topLevelItem(0));
  EXPECT_EQ(Column(1)[0], "shop/schuhe.html");

  // Without the project folder the tree is greyed on its root and assigns nothing.
  std::filesystem::remove_all(program->Session().Projects().Current().folder);
  Keywords().SelectOnly(1);
  EXPECT_TRUE(Tree().Greyed());
  EXPECT_EQ(Tree().currentItem(), Tree().topLevelItem(0));
  Keywords().Select(2);
  EXPECT_EQ(Tree().currentItem(), Tree().topLevelItem(0));
  Tree().expandAll();
  ClickTree(TreeItem("shop/hosen.html"));
  EXPECT_EQ(Column(1), (QStringList{"shop/schuhe.html", "index.html", "shop/schuhe.html"}));
}

TEST_F(KeywordsPageTest, PopupMenuItemsAndTheirEnabling) {
  QMenu& popup = *Page().PopupMenu();
  EXPECT_EQ(popup.objectName(), "KeywordList_PopupMenu");
  QStringList names;
  // Separators are listed as "-", so the expected list also fixes where the groups break.
  for (QAction* action : popup.actions()) names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  EXPECT_EQ(names, (QStringList{"KeywordList_NachOben", "KeywordList_NachUnten", "KeywordList_Sortieren", "-",
                                "KeywordList_GoogleSearch", "-", "keywordsMetaTagsderAuswertenItem", "-",
                                "ExportKeywordsItem", "ImportKeywordsItem", "ReplImportKeywordsItem", "-",
                                "TplPlaceholderEditItem", "TplPlaceholderImportItem", "TplPlaceholderCheckItem",
                                "AlleVorlagenPlatzhalterentfernen1"}));
  EXPECT_EQ(popup.findChild<QAction*>("KeywordList_GoogleSearch")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(popup.findChild<QAction*>("TplPlaceholderEditItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

  for (const char* keyword : {"a", "b", "c"}) Keywords().AddOrUpdateKeyword(keyword);
  // None selected disables the move-up, move-down and search items; one or two selected enable
  // them. Sorting is enabled in every case.
  struct Case {
    std::vector<std::size_t> selected;
    bool on;
  } cases[] = {{{}, false}, {{1}, true}, {{0, 2}, true}};
  for (const Case& c : cases) {
    Keywords().ClearSelection();
    for (std::size_t row : c.selected) Keywords().Select(row);
    // Runs the page's popup handler, which sets the enabling.
    Page().KeywordListPopupMenuPopup();
    for (const char* name : {"KeywordList_NachOben", "KeywordList_NachUnten", "KeywordList_GoogleSearch"})
      EXPECT_EQ(popup.findChild<QAction*>(name)->isEnabled(), c.on) << name << c.selected.size();
    EXPECT_TRUE(popup.findChild<QAction*>("KeywordList_Sortieren")->isEnabled());
  }
}

TEST_F(KeywordsPageTest, KeysWorkWhileTheListHasTheFocus) {
  for (const char* keyword : {"a", "b", "c"}) Keywords().AddOrUpdateKeyword(keyword);
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  Keywords().SelectOnly(1);
  List().setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &List());
  // With "b" selected in a, b, c, Ctrl+Up moves it to the top, giving b, a, c. Two Ctrl+Down moves
  // take it from row 0 to row 2, giving a, c, b.
  QTest::keyClick(&List(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Column(0), (QStringList{"b", "a", "c"}));
  QTest::keyClick(&List(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(&List(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Column(0), (QStringList{"a", "c", "b"}));
  // Ctrl+G and Ctrl+P reach their items while the list has the focus (no
  // keyword selected, so no browser and no window opens).
  Keywords().ClearSelection();
  for (const char* name : {"KeywordList_GoogleSearch", "TplPlaceholderEditItem"}) {
    QSignalSpy triggered(Page().PopupMenu()->findChild<QAction*>(name), &QAction::triggered);
    // The first letter tells the two names apart: KeywordList_GoogleSearch gets Ctrl+G,
    // TplPlaceholderEditItem gets Ctrl+P. The spy counts one trigger each.
    QTest::keyClick(&List(), name[0] == 'K' ? Qt::Key_G : Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1) << name;
  }
}

TEST_F(KeywordsPageTest, BrowseAllKeysAskFirstAndDoNothingWhileAnOperationRuns) {
  Keywords().AddOrUpdateKeyword("Hotel");
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  int questions = 0;
  QString question;
  // Records the question and answers it with Escape, so the cancelled question opens no browser.
  auto answerCancel = [&](QWidget* box) {
    ++questions;
    question = qobject_cast<QMessageBox*>(box)->text();
    QTest::keyClick(box, Qt::Key_Escape);
  };
  // Recognised on release.
  QTest::keyPress(&Main(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(questions, 0);
  // Armed between press and release because the question appears on release.
  testing::WhenModal(answerCancel);
  QTest::keyRelease(&Main(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(question, QString::fromUtf8("Sollen alle Schlagwörter in Ihrem Standard-Browser geöffnet werden?"));
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  testing::WhenModal(answerCancel);
  // Ctrl+Alt+Shift+G asks the same question too.
  QTest::keyClick(&Main(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(questions, 2);
  // While an upload or another operation runs nothing is asked.
  program->Session().App().Flags().OperationRunning = true;
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  testing::WhenModal(answerCancel, 20);  // a question would be answered, not left waiting
  // With OperationRunning set, the count stays at 2 after the wait, so nothing was asked.
  QTest::keyClick(&Main(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
  QTest::qWait(400);
  EXPECT_EQ(questions, 2);
  program->Session().App().Flags().OperationRunning = false;
}

TEST_F(KeywordsPageTest, HeaderClicksSortBothWays) {
  for (const char* keyword : {"b", "a2", "a"}) Keywords().AddOrUpdateKeyword(keyword);
  // Row 0 ("b") gets "z.html"; the other rows keep "index.html".
  Keywords().SetPage(0, "z.html");
  QHeaderView* header = List().header();
  auto click = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  // Traced: b, a2, a sorted descending by keyword stays b, a2, a, and the next click turns it
  // ascending to a, a2, b. Column 1 then sorts ascending first (index.html, index.html, z.html)
  // and descending next.
  click(0);  // the current sort column: descending
  EXPECT_EQ(Column(0), (QStringList{"b", "a2", "a"}));
  click(0);
  EXPECT_EQ(Column(0), (QStringList{"a", "a2", "b"}));
  click(1);  // another column keeps the direction
  EXPECT_EQ(Column(1), (QStringList{"index.html", "index.html", "z.html"}));
  click(1);
  EXPECT_EQ(Column(1), (QStringList{"z.html", "index.html", "index.html"}));
  // Row 0 of the engine holds "b", the keyword owning "z.html", so the sort reordered the engine's
  // list and not only the view.
  EXPECT_EQ(Keywords().At(0).keyword, "b");  // the engine's list is what was sorted
}

TEST_F(KeywordsPageTest, ResizeRuleGivesTheTreeItsShareAtTwoWidths) {
  for (const int width : {1000, 700}) {
    Main().resize(width, 700);
    QApplication::processEvents();
    // The tree's splitter share must match KeywordPageTreeWidth for the page's width after each
    // resize.
    const int expected = KeywordPageTreeWidth(Page().width());
    EXPECT_EQ(Page().Splitter()->sizes().value(1), expected) << width;
  }
  // A drag that would leave the list 230 pixels or less goes back.
  const QList<int> before = Page().Splitter()->sizes();
  const int space = before[0] + before[1];
  // setSizes does not emit splitterMoved, so the handler is called directly after each change.
  Page().Splitter()->setSizes({200, space - 200});
  Page().SplitterMoved();
  EXPECT_EQ(Page().Splitter()->sizes(), before);
  Page().Splitter()->setSizes({space - 150, 150});
  Page().SplitterMoved();
  // A tree width of 150 leaves the list wide enough, so the sizes are kept.
  EXPECT_EQ(Page().Splitter()->sizes().value(1), 150);
  // The label over the tree goes when it does not fit beside the list.
  Page().Splitter()->setSizes({space - 70, 70});
  Page().SplitterMoved();
  EXPECT_FALSE(Page().findChild<QLabel*>("TreeViewLabel")->isVisible());
}

TEST_F(KeywordsPageTest, PlaceholderEditReachesTheProject) {
  // The page must run the popup handler before triggering the edit item, as
  // PopupMenuItemsAndTheirEnabling shows it sets the enabling.
  Keywords().AddOrUpdateKeyword("Hotel", "index.html", true);
  Page().KeywordListPopupMenuPopup();
  Page().PopupMenu()->findChild<QAction*>("TplPlaceholderEditItem")->trigger();
  auto* form = Page().findChild<TTplPlaceholderForm*>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Vorlagen-Platzhalter für \"Hotel\""));
  // One row with name "ort" and value "Berlin". OK writes it to the first keyword of the current
  // project.
  form->AddRow();
  form->Grid()->item(0, 0)->setText("ort");
  form->Grid()->item(0, 1)->setText("Berlin");
  EXPECT_TRUE(form->OKClick());
  const KeywordEntry& entry = program->Session().Projects().Current().keywords[0];
  ASSERT_EQ(entry.placeholders.size(), 1u);
  EXPECT_EQ(entry.placeholders[0].name, "ort");
  EXPECT_EQ(entry.placeholders[0].value, "Berlin");

  // A window whose keyword is gone stays open with the error.
  Page().PopupMenu()->findChild<QAction*>("TplPlaceholderEditItem")->trigger();
  QApplication::processEvents();
  auto* second = Page().findChild<TTplPlaceholderForm*>();
  ASSERT_NE(second, nullptr);
  // Renaming the keyword leaves the second window without its keyword. Its OK then reports the
  // message, returns false, and the window stays open.
  Keywords().FinishEditing(0, "Pension");
  QString error;
  testing::WhenModal([&](QWidget* box) {
    error = qobject_cast<QMessageBox*>(box)->text();
    qobject_cast<QMessageBox*>(box)->accept();
  });
  EXPECT_FALSE(second->OKClick());
  EXPECT_EQ(error, QString::fromUtf8("Das Schlagwort für dieses Fenster existiert nicht mehr!"));
  EXPECT_TRUE(second->isVisible());
}

TEST_F(KeywordsPageTest, PlaceholderCheckShowsTheGridOrTheInformation) {
  auto& check = *Page().PopupMenu()->findChild<QAction*>("TplPlaceholderCheckItem");
  QString info;
  testing::WhenModal([&](QWidget* box) {
    info = qobject_cast<QMessageBox*>(box)->text();
    qobject_cast<QMessageBox*>(box)->accept();
  });
  // With no keywords, the check finds nothing missing and reports that in a message box.
  check.trigger();
  EXPECT_EQ(info, QString::fromUtf8("Es wurden keine fehlenden Platzhalter-Einträge gefunden."));

  Project& project = program->Session().Projects().Current();
  std::filesystem::create_directories(project.WwwFolder());
  // The page file holds the two placeholders "ort" and "preis". Setting "rel_fn" ties the
  // downloaded page to that file.
  WriteText(project.WwwFolder() / "index.html", "<p><!--#ort#--> <!--#preis#--></p>");
  project.DownloadedPages().Find("index.html")->Attrs().Set("rel_fn", "index.html");
  Keywords().AddOrUpdateKeyword("Hotel", "index.html");
  QStringList rows;
  // The check form is modal, so the lambda reads and fills it. An ASSERT inside the lambda only
  // ends the lambda. Row 0 ("Hotel/ort") gets "Berlin"; "preis" is left empty.
  testing::WhenModal([&](QWidget* window) {
    auto* form = qobject_cast<TTplPlaceholderCheckForm*>(window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Fehlende Vorlagen-Platzhalter");
    for (int row = 0; row < form->Grid()->rowCount(); ++row)
      rows << form->Grid()->item(row, 0)->text() + "/" + form->Grid()->item(row, 1)->text();
    form->Grid()->item(0, 2)->setText("Berlin");
    form->OKClick();
  });
  check.trigger();
  EXPECT_EQ(rows, (QStringList{"Hotel/ort", "Hotel/preis"}));
  EXPECT_EQ(PlaceholderValue(project.keywords[0].placeholders, "ort"), "Berlin");
  EXPECT_EQ(PlaceholderValue(project.keywords[0].placeholders, "preis"), "");
}

// The research window against the local HTTP test server standing in for a
// research service and the search engine.
class KeywordVariationsFormTest : public KeywordsPageTest {
 protected:
  // Points all four research service URLs and the search URL at the test server's root, so every
  // request of a search reaches the routes written here.
  void StartServer(const std::string& routesJson) {
    WriteText(temp / "routes.json", routesJson);
    test::HttpTestServer::Options options;
    options.routes = temp / "routes.json";
    server = std::make_unique<test::HttpTestServer>(options);
    ASSERT_TRUE(server->Start()) << server->Error();
    GlobalSettings& settings = program->Session().App().Settings();
    for (GlobalSetting id : {GlobalSetting::ResearchService0Url, GlobalSetting::ResearchService1Url,
                             GlobalSetting::ResearchService2Url, GlobalSetting::ResearchService3Url,
                             GlobalSetting::ResearchSearchUrl})
      settings.SetText(id, server->Url(""));
  }
  // Builds one JSON route entry. The body is placed inside a JSON string unescaped, so callers
  // pass quotes as \\\" and line breaks as \\n, as ServiceRoute does.
  static std::string Route(const std::string& target, const std::string& body, double delay = 0) {
    return "\"" + target + "\":{\"status\":200,\"delay\":" + std::to_string(delay) + ",\"body\":\"" + body + "\"}";
  }
  // The query must match the form's request exactly, with the variation URL-encoded. The "of about
  // <b>count</b>" text carries the search count shown in column 2.
  static std::string SearchRoute(const std::string& variation, const std::string& count, double delay = 0) {
    return Route("/search?num=1&hl=en&ie=UTF-8&oe=UTF-8&q=" + UrlEncodeQueryValue(variation),
                 "<p>Results <b>1</b> of about <b>" + count + "</b> for</p>", delay);
  }
  // Service 2 answers with rows of "<tr><td>searches</td><td><a href=...>variation</a></td></tr>".
  static std::string ServiceRoute(const std::vector<std::pair<std::string, int>>& rows) {
    // Each pair becomes one table row with the searches count first and the variation in a link.
    // The route's seed "schuhe" matches the keyword that OpenForm types.
    std::string body;
    for (const auto& [variation, searches] : rows)
      body += "<tr><td>" + std::to_string(searches) + "</td><td><a href=\\\"x\\\">" + variation + "</a></td></tr>\\n";
    return Route("/?seed=schuhe&adult_filter=off", body);
  }
  // Opens the window and types the keyword "schuhe" before each search. It picks service 2, the
  // one ServiceRoute's rows are shaped for, and unticks SchlechteAttraktivitaetEntfernen.
  TKeywordVariationsForm& OpenForm() {
    Page().KeywordVariationenClick();
    TKeywordVariationsForm& form = *Page().VariationsForm();
    form.findChild<QLineEdit*>("Schlagwort")->setText("schuhe");
    form.findChild<QComboBox*>("DatenbankDienst")->setCurrentIndex(2);
    form.findChild<QCheckBox*>("SchlechteAttraktivitaetEntfernen")->setChecked(false);
    return form;
  }
  // Returns one column of the result list, top to bottom.
  QStringList Cells(TKeywordVariationsForm& form, int column) {
    QStringList texts;
    for (int row = 0; row < form.List()->topLevelItemCount(); ++row)
      texts << form.List()->topLevelItem(row)->text(column);
    return texts;
  }

  std::unique_ptr<test::HttpTestServer> server;
};

TEST_F(KeywordVariationsFormTest, RowsFillAndRatingsArriveOnTheUserInterfaceThread) {
  StartServer("{" + ServiceRoute({{"rote schuhe", 30}, {"schuhe kaufen", 100}}) + "," +
              SearchRoute("rote schuhe", "30,000") + "," + SearchRoute("schuhe kaufen", "3,000,000") + "}");
  TKeywordVariationsForm& form = OpenForm();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Schlagwort: Variationen finden und einfügen"));
  // Every change of the list must reach the window on its own thread.
  bool offThread = false;
  // A direct connection runs the lambda on the emitting thread, so any dataChanged emitted from a
  // worker thread sets offThread.
  QObject::connect(form.List()->model(), &QAbstractItemModel::dataChanged, &form,
                   [&] { offThread |= QThread::currentThread() != qApp->thread(); }, Qt::DirectConnection);
  ASSERT_TRUE(form.SuchenClick());
  form.WaitUntilIdle();
  EXPECT_FALSE(offThread);
  EXPECT_EQ(Cells(form, 0), (QStringList{"rote schuhe", "schuhe kaufen"}));
  // Column 2 holds the search counts as the server wrote them, and column 3 the service's
  // searches. Here 30,000 is rated "gut" and 3,000,000 "sehr schlecht".
  EXPECT_EQ(Cells(form, 2), (QStringList{"30,000", "3,000,000"}));
  EXPECT_EQ(Cells(form, 3), (QStringList{"30", "100"}));
  EXPECT_EQ(Cells(form, 1), (QStringList{"gut", "sehr schlecht"}));
  EXPECT_TRUE(form.findChild<QPushButton*>("Suchen")->isVisible());
  EXPECT_FALSE(form.findChild<QPushButton*>("CancelBtn")->isVisible());
  EXPECT_FALSE(program->Session().App().Flags().OperationRunning);

  // A row's variation edited in place reaches the result list.
  form.List()->editItem(form.List()->topLevelItem(1), 0);
  // While the editor is open, the result list knows the row being edited. Return commits the text
  // and clears that row.
  EXPECT_EQ(form.Research().List().EditingRow(), std::optional<std::size_t>(1));
  auto* editor = form.List()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("schuhe online kaufen");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(form.Research().List().At(1).variation, "schuhe online kaufen");
  EXPECT_FALSE(form.Research().List().EditingRow());

  // The ticked row goes into the keyword list with the chosen page.
  form.List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(form.Research().List().At(0).checked);
  EXPECT_EQ(form.EinfuegenClick(), 1u);
  EXPECT_EQ(Column(0), QStringList{"rote schuhe"});
  EXPECT_EQ(Column(1), QStringList{"index.html"});
  EXPECT_EQ(form.List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(KeywordVariationsFormTest, EnterInTheKeywordStartsOneSearch) {
  StartServer("{" + ServiceRoute({{"rote schuhe", 30}}) + "," + SearchRoute("rote schuhe", "30,000") + "}");
  TKeywordVariationsForm& form = OpenForm();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* keyword = form.findChild<QLineEdit*>("Schlagwort");
  keyword->setFocus();
  QTest::keyClick(keyword, Qt::Key_Return);
  form.WaitUntilIdle();
  EXPECT_EQ(Cells(form, 1), QStringList{"gut"});
  HttpClient client;
  // The server's request log is read back, and every "/?seed=" occurrence counts as one service
  // request, so starting twice would show 2.
  const std::string requests = client.Get(server->Url("/_/requests"));
  std::size_t searches = 0;
  for (std::size_t at = requests.find("/?seed="); at != std::string::npos; at = requests.find("/?seed=", at + 1))
    ++searches;
  EXPECT_EQ(searches, 1u) << requests;
}

TEST_F(KeywordVariationsFormTest, CancelDuringTheRatingMarksTheRemainingRows) {
  // The first search answer is delayed by 1.0, so the cancel can arrive while that request runs.
  StartServer("{" + ServiceRoute({{"rote schuhe", 30}, {"schuhe kaufen", 100}, {"schuhe billig", 50}}) + "," +
              SearchRoute("rote schuhe", "30,000", 1.0) + "," + SearchRoute("schuhe kaufen", "30,000") + "," +
              SearchRoute("schuhe billig", "30,000") + "}");
  TKeywordVariationsForm& form = OpenForm();
  ASSERT_TRUE(form.SuchenClick());
  // While the rating runs, "&Abbrechen" stands in place of "Jetzt &suchen".
  EXPECT_FALSE(form.findChild<QPushButton*>("Suchen")->isVisible());
  auto* cancel = form.findChild<QPushButton*>("CancelBtn");
  EXPECT_TRUE(cancel->isVisible());
  // Cancelled while the first row's request runs: that row still gets its count.
  HttpClient client;
  // Waits until the log shows the first rating request, so the cancel falls during that request
  // rather than before it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.Get(server->Url("/_/requests")).find("/search?") != std::string::npos; }, 5000));
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(cancel->isEnabled());
  form.WaitUntilIdle();
  // The running first row still gets its count; the two rows not yet rated show "(Abgebrochen)".
  EXPECT_EQ(Cells(form, 2), (QStringList{"30,000", "(Abgebrochen)", "(Abgebrochen)"}));
  EXPECT_TRUE(form.findChild<QPushButton*>("Suchen")->isVisible());
}

}  // namespace
}  // namespace pelmora
