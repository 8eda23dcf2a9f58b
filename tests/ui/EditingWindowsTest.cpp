/*
 * Drives the program's editing windows through their widgets inside a fully started
 * DesktopProgram: the typo list window, the dialog that removes pages from the web server, the
 * external links window and the text group window. The fixture creates a temporary data folder
 * with an empty project "Laden" and a registry file, starts the program, and offers short access
 * to the main window, the session and the current project. Modal boxes and dialogs are handled by
 * queueing a handler with testing::WhenModal before the action that opens them. Press and
 * AnswerBox click a message box button by its caption, and AnswerBox can keep the box text for
 * checks. Results are checked both on the session models (typos, links, groups, keyword
 * assignments) and on the widgets.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <fstream>

#include "formats/Registry.h"
#include "app/Language.h"
#include "generation/TextGroupList.h"
#include "generation/TypoList.h"
#include "platform/FtpTestServer.h"
#include "platform/SecretStore.h"
#include "project/ProjectSettingsTable.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/ExternLinksForm.h"
#include "ui/ExtraTextForm.h"
#include "ui/IntroductionForm.h"
#include "ui/FTPDeleteForm.h"
#include "ui/MainWindow.h"
#include "ui/MistakesForm.h"
#include "ui/QtFrontend.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;

// Presses the message box button with this caption ("OK", "&Ja", "&Nein", "Abbrechen").
void Press(QWidget* widget, const QString& caption) {
  auto* box = qobject_cast<QMessageBox*>(widget);
  // Any other kind of modal widget fails the test. An ASSERT in a void helper returns from the
  // helper only, not from the test.
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == caption) {
      button->click();
      return;
    }
  }
  // No button carries the caption. The box stays open and the test records a failure.
  FAIL() << "no button " << caption.toStdString();
}

// Answers the next message box with the given button and keeps its text.
void AnswerBox(QString* text, const QString& caption) {
  // The handler has to be queued before the action that opens the box, because that action blocks
  // until the box is answered.
  testing::WhenModal([text, caption](QWidget* widget) {
    // text may be null when the caller only wants the box answered.
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && text != nullptr) *text = box->text();
    Press(widget, caption);
  });
}

// One program with its main window and a project "Laden" opened at start.
class EditingWindowsTest : public ::testing::Test {
 protected:
  EditingWindowsTest() {
    auto options = TestOptions(temp, secrets);
    // The project folder has to exist before Start so that the program finds "Laden" and opens it.
    std::filesystem::create_directories(temp / "program" / "data" / "Laden");
    // Written into the test's own registry file before the program is built, which reads it from
    // the options.
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    // The members are destroyed in reverse order, so the program goes before the frontend, secrets
    // and folder it uses.
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
  }
  TQuarnelForm& Main() { return program->MainWindow(); }
  DesktopSession& Session() { return program->Session(); }
  Project& Current() { return Session().Projects().Current(); }
  std::filesystem::path DataFolder() { return Session().Engine().DataFolder(); }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  std::unique_ptr<DesktopProgram> program;
};

// --- typo list window ---

TEST_F(EditingWindowsTest, TypoWindowEditsTheListInMemoryWithUniqueKeys) {
  // The menu item shows the window without blocking, so the test can go on without a modal
  // handler.
  Main().Item(QStringLiteral("FehlerlisteBearbeitenItem"))->trigger();
  TMistakesForm* form = Main().MistakesForm();
  ASSERT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Fehlerliste bearbeiten"));
  QTableWidget* editor = form->Editor();
  EXPECT_EQ(editor->horizontalHeaderItem(0)->text(), QStringLiteral("Richtig"));
  EXPECT_EQ(editor->horizontalHeaderItem(1)->text(), QStringLiteral("Fehler"));
  EXPECT_EQ(form->SchliessenBtn()->text(), QStringLiteral("S&chließen"));
  const int before = static_cast<int>(Session().Typos().Count());
  // The editor always ends in one empty row where a new pair can be entered.
  ASSERT_EQ(editor->rowCount(), before + 1);  // the empty row for a new pair

  editor->item(before, 0)->setText(QStringLiteral("qu"));
  editor->item(before, 1)->setText(QStringLiteral("kw"));
  // Filling both cells of the empty row writes the pair into the session list at once, marks the
  // list changed, and adds another empty row.
  EXPECT_EQ(Session().Typos().Find("qu"), std::optional<std::string>("kw"));
  EXPECT_TRUE(Session().Typos().Changed());
  EXPECT_EQ(editor->rowCount(), before + 2);

  // A second row with the same correct part is refused and the editor shows the list again.
  QString error;
  // The refusal comes as an OK box, so its handler is queued before the edit.
  AnswerBox(&error, QStringLiteral("OK"));
  editor->item(before + 1, 0)->setText(QStringLiteral("qu"));
  EXPECT_TRUE(error.contains(QStringLiteral("\"qu\"")));
  EXPECT_EQ(Session().Typos().Count(), static_cast<std::size_t>(before + 1));
  // The refused row is emptied again and the list keeps its size.
  EXPECT_EQ(editor->item(before + 1, 0)->text(), QString());

  // Delete removes the current row.
  editor->setCurrentCell(before, 0);
  // Delete removes the pair of the current row from the list as well as the row itself.
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_FALSE(Session().Typos().Find("qu"));
  EXPECT_EQ(editor->rowCount(), before + 1);

  // "Speichern" writes mistakes.xml; "Neu laden" reads it back, dropping later edits.
  editor->item(before, 0)->setText(QStringLiteral("ph"));
  // Saving writes the file and clears the changed flag.
  form->SpeichernBtn()->click();
  EXPECT_FALSE(Session().Typos().Changed());
  editor->item(before + 1, 0)->setText(QStringLiteral("th"));
  // Reloading reads the saved file back, so "th", entered after the save, is gone.
  form->NeuLadenBtn()->click();
  EXPECT_FALSE(Session().Typos().Find("th"));
  EXPECT_TRUE(Session().Typos().Find("ph"));
  EXPECT_FALSE(Session().Typos().Changed());
}

TEST_F(EditingWindowsTest, ClosingTheTypoWindowWithChangesAsksEachAnswer) {
  struct Case {
    const char* answer;
    bool closes;
    bool saved;
  };
  for (const Case& c : {Case{"&Ja", true, true}, Case{"&Nein", true, false}, Case{"Abbrechen", false, false}}) {
    // Removing the file first lets its existence show whether this answer saved the list.
    std::filesystem::remove(DataFolder() / "mistakes.xml");
    Main().Item(QStringLiteral("FehlerlisteBearbeitenItem"))->trigger();
    TMistakesForm* form = Main().MistakesForm();
    // Changing the model directly marks the list as changed, which is what triggers the question
    // on closing.
    Session().Typos().Set("ie", "ei");
    QString question;
    AnswerBox(&question, QString::fromLatin1(c.answer));
    // Escape closes the window like the close button, which asks first because the list has
    // changes.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(question,
              QStringLiteral("Die vorgenommenen Änderungen in der Fehlerliste wurden noch nicht gespeichert. Jetzt speichern?"));
    // Only "Abbrechen" keeps the window open; "&Nein" closes it without saving.
    EXPECT_EQ(!form->isVisible(), c.closes);
    EXPECT_EQ(std::filesystem::exists(DataFolder() / "mistakes.xml"), c.saved);
    form->hide();
    // Reset so that the next case starts from an unchanged list.
    Session().Typos().SetChanged(false);
  }
  // Unchanged: "S&chließen" closes without a question.
  Main().Item(QStringLiteral("FehlerlisteBearbeitenItem"))->trigger();
  Main().MistakesForm()->SchliessenBtn()->click();
  EXPECT_FALSE(Main().MistakesForm()->isVisible());
}

TEST_F(EditingWindowsTest, ClosingTheMainWindowAsksAboutTheTypoListAfterTheProject) {
  Main().show();
  // Both the project and the typo list have unsaved changes, so closing asks twice.
  Current().modified = true;
  Session().Typos().Set("ie", "ei");
  QStringList questions;
  testing::WhenModal([&](QWidget* first) {
    questions << qobject_cast<QMessageBox*>(first)->text();
    // The second handler is queued from inside the first, so that it catches the box that appears
    // after "&Nein".
    testing::WhenModal([&](QWidget* second) {
      questions << qobject_cast<QMessageBox*>(second)->text();
      Press(second, QStringLiteral("Abbrechen"));
    });
    Press(first, QStringLiteral("&Nein"));
  });
  // "Abbrechen" on the typo question refuses the close, even though the project question was
  // already answered.
  EXPECT_FALSE(Main().close());
  ASSERT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("im noch geöffneten Projekt")));
  EXPECT_TRUE(questions[1].contains(QStringLiteral("in der Fehlerliste")));
  EXPECT_TRUE(Main().isVisible());
}

// --- removal dialog ---

void Stamp(RecordList& list, const char* relUrl, const char* stamp) {
  // FindOrAdd creates the record when it is missing, so stamping works on an empty list.
  list.FindOrAdd(relUrl).Attrs().Set("upload", stamp);
}

TEST_F(EditingWindowsTest, RemovalNeedsTheFtpDataAndShowsTheUploadPage) {
  // Another tab is chosen first, so the switch to page 4 is caused by the menu item.
  Main().PageControl()->setCurrentIndex(0);
  QString error;
  AnswerBox(&error, QStringLiteral("OK"));
  Main().Item(QStringLiteral("VonWebserverEntfernenItem"))->trigger();
  // Without FTP data the main window switches to page 4 and shows the error instead of the dialog.
  EXPECT_EQ(Main().PageControl()->currentIndex(), 4);
  EXPECT_EQ(error, QStringLiteral("Sie müssen zuerst die Angaben zum FTP-Server und die Zugangsdaten richtig setzen!"));
}

TEST_F(EditingWindowsTest, RemovalDialogLabelsAndEnablingFollowTheStamps) {
  ProjectSettings& settings = Current().settings;
  settings.SetText(Setting::FtpHost, "127.0.0.1");
  settings.SetText(Setting::FtpUser, "ich");
  settings.SetText(Setting::FtpPassword, "geheim");
  struct Case {
    const char* files;    // a doorway_files stamp, or nullptr
    const char* website;  // a doorway_website stamp, or nullptr
    const char* lastUpload;
    QDate date;
    bool alte;
    bool alles;
  };
  // The last-upload label and the date come from a doorway_files stamp only, with the date shown
  // as dd.mm.yyyy. A doorway_website stamp alone enables "AllesEntfernen" but not
  // "AlteDwEntfernen". With no stamp at all, both buttons stay disabled.
  const Case cases[] = {
      {nullptr, nullptr, "(Kein Upload erfolgt.)", QDate::currentDate(), false, false},
      {nullptr, "2007-09-18 10:00:00", "(Kein Upload erfolgt.)", QDate::currentDate(), false, true},
      {"2007-09-18 15:30:05", nullptr, "18.09.2007 15:30:05", QDate(2007, 9, 18), true, true},
  };
  for (const Case& c : cases) {
    Current().DoorwayFiles().Clear();
    Current().DoorwayWebsite().Clear();
    if (c.files) Stamp(Current().DoorwayFiles(), "a.html", c.files);
    if (c.website) Stamp(Current().DoorwayWebsite(), "index.html", c.website);
    // Built directly rather than through the menu, so its widgets can be checked without exec
    // blocking.
    TFTPDeleteForm dialog(Session(), &Main());
    auto find = [&](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); };
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Doorway-Seiten von Webserver entfernen"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // fixed size
    EXPECT_EQ(qobject_cast<QLabel*>(find("LastUpload"))->text(), QString::fromUtf8(c.lastUpload));
    EXPECT_EQ(qobject_cast<QDateEdit*>(find("NurVorDatum"))->date(), c.date);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(find("SicherLoeschen1"))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(find("SicherLoeschen2"))->isChecked());
    EXPECT_EQ(find("AlteDwEntfernen")->isEnabled(), c.alte) << c.lastUpload;
    EXPECT_EQ(find("AllesEntfernen")->isEnabled(), c.alles) << c.lastUpload;
    EXPECT_EQ(qobject_cast<QPushButton*>(find("Schliessen"))->text(), QStringLiteral("S&chließen"));
  }
}

TEST_F(EditingWindowsTest, RemovalOfOldPagesAgainstTheTestServerKeepsTheDialogOpen) {
  test::FtpTestServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  for (const char* name : {"alt.html", "neu.html"}) {
    std::ofstream out(server.Root() / name, std::ios::binary);
    // Both files get the same content on the server, so only their stamps set them apart.
    out << "<!--doorway_page--><html></html>\r\n";
  }
  ProjectSettings& settings = Current().settings;
  settings.SetText(Setting::FtpHost, server.HostText());
  settings.SetText(Setting::FtpUser, server.User());
  settings.SetText(Setting::FtpPassword, server.Password());
  // The stamps differ by the day. With the date field left as the dialog sets it, only alt.html
  // counts as old.
  Stamp(Current().DoorwayFiles(), "alt.html", "2007-09-17 23:59:59");
  Stamp(Current().DoorwayFiles(), "neu.html", "2007-09-18 08:00:00");
  bool stillOpen = false;
  testing::WhenModal([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), QStringLiteral("TFTPDeleteForm"));
    // Removing old pages runs while the dialog is open; its visibility is read before Schliessen
    // closes it.
    dialog->findChild<QPushButton*>(QStringLiteral("AlteDwEntfernen"))->click();
    stillOpen = dialog->isVisible();
    dialog->findChild<QPushButton*>(QStringLiteral("Schliessen"))->click();
  });
  // This button opens the removal dialog modally, so it returns only after the queued handler has
  // closed it.
  Main().findChild<QPushButton*>(QStringLiteral("DoorwayFilesDelServer"))->click();
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(std::filesystem::exists(server.Root() / "alt.html"));
  EXPECT_TRUE(std::filesystem::exists(server.Root() / "neu.html"));
  // The removed page keeps its record, but its upload stamp is cleared to an empty text.
  EXPECT_EQ(Current().DoorwayFiles().Find("alt.html")->Attrs().Get("upload"), "");
  EXPECT_EQ(Current().DoorwayFiles().Find("neu.html")->Attrs().Get("upload"), "2007-09-18 08:00:00");
  const std::string log = Main().LogMemo()->toPlainText().toStdString();
  EXPECT_NE(log.find("Das L\xC3\xB6schen der Dateien war erfolgreich."), std::string::npos);
}

// --- external links window ---

TEST_F(EditingWindowsTest, LinksWindowFieldsButtonsAndList) {
  TExternLinksForm form(Current(), &Main());
  form.show();
  form.activateWindow();
  // Focus and the default button only settle once the window is active, so the test waits for
  // that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::qWait(20);
  EXPECT_EQ(form.focusWidget(), form.LinkURL());
  EXPECT_FALSE(form.LinkURL()->hasSelectedText());
  EXPECT_EQ(form.LinkURL()->cursorPosition(), 11);
  QTreeWidget* list = form.LinkList();
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("URL"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Beschriftung"));
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Anzahl"));
  EXPECT_TRUE(form.isModal());
  auto button = [&](const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); };
  EXPECT_EQ(form.LinkURL()->text(), QStringLiteral("http://www."));
  // The count field ranges from 0 to 999 and starts at 20.
  EXPECT_EQ(form.LinkAnzahl()->minimum(), 0);
  EXPECT_EQ(form.LinkAnzahl()->maximum(), 999);
  EXPECT_EQ(form.LinkAnzahl()->value(), 20);
  EXPECT_FALSE(button("Ersetzen")->isEnabled());
  EXPECT_FALSE(button("Entfernen")->isEnabled());

  // Adding just the start text does nothing; emptying the field refills it with the cursor at the end.
  button("Hinzufuegen")->click();
  EXPECT_TRUE(Current().links.empty());
  form.LinkURL()->clear();
  EXPECT_EQ(form.LinkURL()->text(), QStringLiteral("http://www."));
  EXPECT_EQ(form.LinkURL()->cursorPosition(), 11);

  // Cleared so that the check below shows the adding set the modified flag.
  Current().modified = false;
  form.LinkURL()->setText(QStringLiteral("http://www.a.example/"));
  form.LinkText()->setText(QStringLiteral("Schuhe & mehr"));
  form.LinkAnzahl()->setValue(2);
  button("Hinzufuegen")->click();
  form.LinkURL()->setText(QStringLiteral("http://www.b.example/"));
  form.LinkText()->setText(QStringLiteral("B"));
  button("Hinzufuegen")->click();
  ASSERT_EQ(Current().links.size(), 2u);
  EXPECT_TRUE(Current().modified);
  // The maximum is stored as text, taken from the spin box.
  EXPECT_EQ(Current().links[0].max, "2");
  EXPECT_EQ(list->topLevelItemCount(), 2);
  // Adding leaves the list without a selection, so Ersetzen and Entfernen stay off.
  EXPECT_TRUE(list->selectedItems().isEmpty());

  // Selecting copies the entry into the fields; a maximum that is no number shows as 20.
  Current().links[1].max = "viel";
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_EQ(form.LinkText()->text(), QStringLiteral("Schuhe & mehr"));
  EXPECT_EQ(form.LinkAnzahl()->value(), 2);
  EXPECT_TRUE(button("Ersetzen")->isEnabled());
  list->setCurrentItem(list->topLevelItem(1));
  // "viel" is no number, so the spin box falls back to 20. Ersetzen then writes "20" back.
  EXPECT_EQ(form.LinkAnzahl()->value(), 20);
  form.LinkText()->setText(QStringLiteral("C"));
  button("Ersetzen")->click();
  EXPECT_EQ(Current().links[1].label, "C");
  EXPECT_EQ(Current().links[1].max, "20");

  // Delete in the list removes the entry and selects the one now at its place (or the last).
  list->setCurrentItem(list->topLevelItem(0));
  list->setFocus();
  // Delete removes entry 0. The former entry 1 ("C") moves up to row 0 and becomes the selection.
  QTest::keyClick(list, Qt::Key_Delete);
  ASSERT_EQ(Current().links.size(), 1u);
  EXPECT_EQ(Current().links[0].label, "C");
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()), 0);
}

TEST_F(EditingWindowsTest, LinksWindowDefaultButtonFollowsTheFocusAndEscapeCloses) {
  Current().links.push_back({"http://www.a.example/", "A", "5"});
  TExternLinksForm form(Current(), &Main());
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto isDefault = [&](const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name))->isDefault(); };
  form.LinkURL()->setFocus();
  // While the URL field has focus, Return adds.
  EXPECT_TRUE(isDefault("Hinzufuegen"));
  form.LinkList()->setFocus();
  // In the list, Return closes; the stream shows the active window when this fails.
  EXPECT_TRUE(isDefault("Schliessen")) << "active window: "
                                       << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                                        : QStringLiteral("none"))
                                              .toStdString();
  form.LinkList()->setCurrentItem(form.LinkList()->topLevelItem(0));
  form.LinkText()->setFocus();
  // With an entry selected, a text field makes Ersetzen the default.
  EXPECT_TRUE(isDefault("Ersetzen"));
  // Enter in a field presses the default button.
  form.LinkText()->setText(QStringLiteral("Neu"));
  // Return in the field triggers the default Ersetzen, which writes the new label into the entry.
  QTest::keyClick(form.LinkText(), Qt::Key_Return);
  EXPECT_EQ(Current().links[0].label, "Neu");
  // Escape closes the modal window.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// Activation is asynchronous: the introduction window of the start may still
// be the active one when the links window opens. The default button follows
// the links window's own focus all the same.
TEST_F(EditingWindowsTest, LinksWindowDefaultButtonFollowsTheFocusBeforeTheWindowIsActive) {
  Current().links.push_back({"http://www.a.example/", "A", "5"});
  TIntroductionForm* intro = Main().IntroductionForm();
  // The introduction window opens at start. Waiting until it is active makes the activation order
  // below fixed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == intro; }));
  TExternLinksForm form(Current(), &Main());
  form.show();
  // The links window is shown but not yet active, so every check below runs before its activation.
  ASSERT_EQ(QApplication::activeWindow(), intro);
  auto isDefault = [&](const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name))->isDefault(); };
  form.LinkList()->setFocus();
  EXPECT_TRUE(isDefault("Schliessen"));
  form.LinkURL()->setFocus();
  EXPECT_TRUE(isDefault("Hinzufuegen"));
  form.LinkList()->setCurrentItem(form.LinkList()->topLevelItem(0));
  form.LinkText()->setFocus();
  EXPECT_TRUE(isDefault("Ersetzen"));
  form.LinkList()->setFocus();
  EXPECT_TRUE(isDefault("Schliessen"));
  // The introduction window is still active, so the default buttons followed the form's own focus.
  EXPECT_EQ(QApplication::activeWindow(), intro);
}

// --- text group window ---

class TextGroupWindowTest : public EditingWindowsTest {
 protected:
  TextGroupWindowTest() {
    // Three keywords and two groups ("Erste", "Zweite") give the statistics and numbers expected
    // below.
    for (const char* keyword : {"Brot", "Kuchen", "Torte"}) Current().keywords.push_back(KeywordEntry{keyword, "", "", {}});
    AddTextGroup(Current(), "Erste");
    AddTextGroup(Current(), "Zweite");
    // Cleared so that changes made by the window show up in the flag.
    Current().modified = false;
  }
  // The assignment options live in the fixture and are passed to each form, so values set in a
  // form stay readable here.
  GroupAssignOptions options;
};

TEST_F(TextGroupWindowTest, TypingWithoutAGroupCreatesTheNextAndTickingLinksKeywords) {
  TExtraTextForm form(Session(), options, &Main());
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zusätzlich einzufügende Texte erweitern"));
  QTreeWidget* groups = form.GruppenList();
  EXPECT_EQ(groups->headerItem()->text(0), QStringLiteral("Nr."));
  EXPECT_EQ(groups->headerItem()->text(1), QStringLiteral("Inhalt"));
  ASSERT_EQ(groups->topLevelItemCount(), 2);
  // No group is selected at first, so the text field is empty and the keyword list is off.
  EXPECT_TRUE(groups->selectedItems().isEmpty());
  EXPECT_TRUE(form.GruppeText()->toPlainText().isEmpty());
  EXPECT_FALSE(form.GruppeKeywList()->isEnabled());
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label28"))->text(),
            QStringLiteral("Beste Anzahl der Gruppen (Empfehlung): 2"));

  form.GruppeText()->setFocus();
  QTest::keyClicks(form.GruppeText(), QStringLiteral("Dritte"));
  ASSERT_EQ(Current().groups.size(), 3u);  // one group, not one per key
  EXPECT_EQ(Current().groups[2].text, "Dritte");
  // The new group gets the next number, 3, and becomes the selected row.
  EXPECT_EQ(Current().groups[2].id, 3);
  EXPECT_TRUE(Current().modified);
  ASSERT_EQ(groups->topLevelItemCount(), 3);
  EXPECT_EQ(groups->topLevelItem(2)->text(0), QStringLiteral("3"));
  EXPECT_EQ(groups->topLevelItem(2)->text(1), QStringLiteral("Dritte"));
  EXPECT_TRUE(groups->topLevelItem(2)->isSelected());
  EXPECT_TRUE(form.GruppeKeywList()->isEnabled());

  // Ticking and unticking a keyword edits its group list.
  Current().keywords[1].groups = "1";
  groups->setCurrentItem(groups->topLevelItem(2));
  form.GruppeKeywList()->item(1)->setCheckState(Qt::Checked);
  // Ticking appends the current group's number; unticking removes just that number.
  EXPECT_EQ(Current().keywords[1].groups, "1 3");
  form.GruppeKeywList()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Current().keywords[1].groups, "1");
  groups->setCurrentItem(groups->topLevelItem(0));
  EXPECT_EQ(form.GruppeText()->toPlainText(), QStringLiteral("Erste"));
  // The ticks show the selected group's membership: keyword 1 lists "1", keyword 0 lists nothing.
  EXPECT_EQ(form.GruppeKeywList()->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(form.GruppeKeywList()->item(0)->checkState(), Qt::Unchecked);

  // The marked keywords, all at once; then the text field's insertion.
  form.GruppeKeywList()->item(0)->setSelected(true);
  form.GruppeKeywList()->item(2)->setSelected(true);
  // Assigns every selected keyword to the current group 1 in one go.
  form.MarkierteZuordnenClick();
  EXPECT_EQ(Current().keywords[0].groups, "1");
  EXPECT_EQ(Current().keywords[2].groups, "1");
  // Removes the current group from the selected keywords: keyword 0 loses its "1" and is left with
  // "".
  form.MarkierteAufhebenClick();
  EXPECT_EQ(Current().keywords[0].groups, "");
  form.GruppeText()->moveCursor(QTextCursor::End);
  // Inserts "%keyword%" at the cursor, which was moved to the end of the text.
  form.KeywordInsertClick();
  EXPECT_EQ(Current().groups[0].text, "Erste%keyword%");
}

TEST_F(TextGroupWindowTest, MovingRenumbersAndRemovingAsks) {
  AddTextGroup(Current(), "Dritte");
  TExtraTextForm form(Session(), options, &Main());
  QTreeWidget* groups = form.GruppenList();
  groups->setCurrentItem(groups->topLevelItem(0));
  form.NachUntenClick();
  // Moving swaps the numbers, not the positions in Current().groups: groups[0] ("Erste") now
  // carries 2. The list shows its rows in number order.
  EXPECT_EQ(Current().groups[0].id, 2);
  EXPECT_EQ(Current().groups[1].id, 1);
  EXPECT_EQ(groups->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(groups->topLevelItem(0)->text(1), QStringLiteral("Zweite"));
  EXPECT_EQ(groups->topLevelItem(1)->text(1), QStringLiteral("Erste"));
  EXPECT_TRUE(groups->topLevelItem(1)->isSelected());  // the moved group stays selected
  form.NachObenClick();
  // At the top a move does nothing, so "Erste" keeps number 1.
  form.NachObenClick();  // already at the top
  EXPECT_EQ(Current().groups[0].id, 1);

  Current().keywords[0].groups = "1 3";
  groups->setCurrentItem(groups->topLevelItem(0));
  // "&Nein" keeps the group.
  AnswerBox(nullptr, QStringLiteral("&Nein"));
  form.GruppeEntfernenClick();
  EXPECT_EQ(Current().groups.size(), 3u);
  QString question;
  AnswerBox(&question, QStringLiteral("&Ja"));
  form.GruppeEntfernenClick();
  EXPECT_EQ(question, QStringLiteral("Soll diese Gruppe endgültig gelöscht werden?"));
  ASSERT_EQ(Current().groups.size(), 2u);
  // The removed number drops out of the keyword's list, leaving "3". The list rows are numbered
  // anew, so row 1 now shows 2.
  EXPECT_EQ(Current().keywords[0].groups, "3");
  EXPECT_EQ(groups->topLevelItem(1)->text(0), QStringLiteral("2"));
  // After removal no group stays selected.
  EXPECT_TRUE(groups->selectedItems().isEmpty());
}

TEST_F(TextGroupWindowTest, AssignmentPageStatisticsSpinEditsAndButtons) {
  TExtraTextForm form(Session(), options, &Main());
  form.show();
  auto* useLength = form.findChild<QCheckBox*>(QStringLiteral("AutoAssignGrp_Len"));
  auto* minimum = form.findChild<QSpinBox*>(QStringLiteral("AutoAssignGrp_Min"));
  auto* maximum = form.findChild<QSpinBox*>(QStringLiteral("AutoAssignGrp_Max"));
  EXPECT_EQ(maximum->maximum(), 62);
  form.Pages()->setCurrentIndex(1);
  // "Erste" and "Zweite" hold 5 + 6 = 11 characters; 11 / 2 groups gives 5 per group with integer
  // division.
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("StatZeichen"))->text(), QStringLiteral("11 Zeichen"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("StatZeichenProGruppe"))->text(), QStringLiteral("5 Zeichen/Gruppe"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("StatKonstellationen"))->text(), QStringLiteral("3"));
  EXPECT_EQ(minimum->value(), 1);
  EXPECT_EQ(maximum->value(), 2);
  EXPECT_FALSE(useLength->isChecked());
  // Changing the minimum ticks the length option and writes the value into the shared options.
  minimum->setValue(2);
  EXPECT_TRUE(useLength->isChecked());
  EXPECT_EQ(options.minimum, 2);

  // With the length option at least two groups go to every keyword here.
  form.findChild<QPushButton*>(QStringLiteral("AssignGroupsRandBtn"))->click();
  for (const KeywordEntry& entry : Current().keywords) {
    EXPECT_NE(entry.groups.find('1'), std::string::npos) << entry.groups;
    EXPECT_NE(entry.groups.find('2'), std::string::npos) << entry.groups;
  }
  // Clearing empties the groups text of every keyword.
  form.findChild<QPushButton*>(QStringLiteral("ClearAssignmentsBtn"))->click();
  for (const KeywordEntry& entry : Current().keywords) EXPECT_EQ(entry.groups, "");
  Main().LogMemo()->clear();
  // Varied assignment reports its end in the log, which was emptied just before so the line can
  // only come from this click.
  form.findChild<QPushButton*>(QStringLiteral("AssignGroupsVarBtn"))->click();
  EXPECT_TRUE(Main().LogMemo()->toPlainText().contains(QStringLiteral("Zuteilung abgeschlossen.")));
}

TEST_F(TextGroupWindowTest, ImportWithDelimiterAndLineBreak) {
  const auto file = temp / "gruppen.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << "a##b##c";
  }
  TExtraTextForm form(Session(), options, &Main());
  auto* name = form.findChild<QLineEdit*>(QStringLiteral("ImportFilenameEdit"));
  auto* use = form.findChild<QCheckBox*>(QStringLiteral("ImportUseDelimiter"));
  auto* delimiter = form.findChild<QLineEdit*>(QStringLiteral("ImportDelimiter"));
  name->setText(QString::fromStdString(file.string()));
  delimiter->setText(QStringLiteral("##"));
  use->setChecked(true);
  form.ImportBtnClick();
  // The two existing groups come first, so the imported texts start at index 2.
  ASSERT_EQ(Current().groups.size(), 5u);
  EXPECT_EQ(Current().groups[2].text, "a");
  EXPECT_EQ(Current().groups[3].text, "#b");
  EXPECT_EQ(Current().groups[4].text, "#c");
  EXPECT_EQ(form.GruppenList()->topLevelItemCount(), 5);

  delimiter->clear();
  // Clearing the delimiter also clears the tick.
  EXPECT_FALSE(use->isChecked());  // an empty delimiter is not used
  {
    std::ofstream out(file, std::ios::binary);
    out << "eins\r\nzwei\r\ndrei\r\n";
  }
  // The line break button sets the line break as delimiter and ticks its use again.
  form.findChild<QPushButton*>(QStringLiteral("ImportLineBreakBtn"))->click();
  EXPECT_TRUE(use->isChecked());
  form.ImportBtnClick();
  // Three lines add three groups; the CRLF at the end of the file adds no empty group.
  ASSERT_EQ(Current().groups.size(), 8u);
  EXPECT_EQ(Current().groups[5].text, "eins");
  EXPECT_EQ(Current().groups[7].text, "drei");
}

TEST_F(EditingWindowsTest, AssignmentSpinEditsLastUntilAnotherProjectOpens) {
  // A second project to switch to, created before the switch.
  std::filesystem::create_directories(temp / "program" / "data" / "Zweites");
  AddTextGroup(Current(), "Erste");
  Current().modified = false;
  // Opens the window from its menu item and reads or sets the minimum.
  auto openAndRead = [&](std::optional<int> set) {
    int shown = -1;
    testing::WhenModal([&](QWidget* dialog) {
      auto* minimum = dialog->findChild<QSpinBox*>(QStringLiteral("AutoAssignGrp_Min"));
      shown = minimum->value();
      if (set) minimum->setValue(*set);
      // Rejecting closes the dialog; the minimum set before closing still counts.
      qobject_cast<QDialog*>(dialog)->reject();
    });
    Main().Item(QStringLiteral("ProjektExtraTexteItem"))->trigger();
    return shown;
  };
  // The first opening shows 0. Setting 5 then carries over to the next opening in the same
  // project.
  EXPECT_EQ(openAndRead(5), 0);
  EXPECT_EQ(openAndRead(std::nullopt), 5);
  Main().Projektname()->setCurrentText(QStringLiteral("Zweites"));
  Main().ProjektnameChange();
  ASSERT_EQ(Session().Projects().ProjectName(), "Zweites");
  // Opening another project resets the minimum to 0.
  EXPECT_EQ(openAndRead(std::nullopt), 0);
}

}  // namespace
}  // namespace pelmora
