/*
 * Drives the program's main window through Qt's test tools and checks it against the settings
 * engine, the project files on disk and local FTP and FTPS test servers. The fixture writes a
 * temporary program folder with an empty project "Laden", a registry value and an options file,
 * then starts the program; tests reach controls by object name or through the window's accessors.
 * Data flows both ways: tests either act on a widget and read ProjectSettings, or set a setting
 * and read the widget. Message boxes are answered by objects that poll on a one-millisecond timer,
 * or by testing::WhenModal, which each test arms before the action that opens the box.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/GlobalSettings.h"
#include "app/Language.h"
#include "formats/Registry.h"
#include "log/ActivityLog.h"
#include "platform/FtpTestServer.h"
#include "platform/VsftpdTlsServer.h"
#include "platform/SecretStore.h"
#include "project/ProjectSettingsTable.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/FTPDeleteForm.h"
#include "ui/KeywordsPage.h"
#include "ui/KvHyperlink.h"
#include "ui/MainWindow.h"
#include "ui/ProgressForm.h"
#include "ui/QtFrontend.h"
#include "ui/SettingBinder.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;

// One program with its main window and a project "Laden" opened at start.
class MainWindowTest : public ::testing::Test {
 protected:
  // Everything on disk is written before the program is created and started, so the start already
  // finds the project folder, the registry file and the options file.
  MainWindowTest() {
    // The options tie the program to the temporary folder and the in-memory secret store; both are
    // members declared before program, so they are still alive while it runs and is destroyed.
    auto options = TestOptions(temp, secrets);
    std::filesystem::create_directories(temp / "program" / "data" / "Laden");
    // The registry is a plain file, registry.ini, inside the temporary folder, so no test touches
    // the user's real settings.
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    // The introduction window of the start would take the keys the shortcut tests send.
    std::ofstream(temp / "program" / "data" / "options.ini", std::ios::binary) << "[introduction]\r\nshow=0\r\n";
    // Created only after the files above exist; Start must follow, and every accessor below relies
    // on it having run.
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
  }
  // The window belongs to program, so the reference is only good while program lives; the closing
  // test resets program and stops using it.
  TQuarnelForm& Main() { return program->MainWindow(); }
  template <typename T>
  T* Find(const char* name) {
    // findChild searches all descendants, not just direct children, and gives nullptr when no
    // child has that name or it is not of type T, which the tests check with ASSERT_NE before use.
    return Main().findChild<T*>(QString::fromLatin1(name));
  }
  // The caption of the label that names a control.
  QString LabelOf(QWidget* control) {
    // The first label whose buddy is the control supplies the caption; an empty string means no
    // label names it. The text keeps its "&" mnemonic, which is why expected captions such as
    // "&Projektname:" include it.
    for (QLabel* label : Main().findChildren<QLabel*>()) {
      if (label->buddy() == control) return label->text();
    }
    return {};
  }
  // Every plain text shown on the page holding the control.
  QStringList TextsNear(QWidget* control) {
    // Climbs until the next parent is the tab widget's internal stack, so page ends as the tab
    // page itself; for a control outside the tab widget the loop runs up to the top-level window.
    QWidget* page = control;
    while (page && page->parentWidget() && page->parentWidget()->objectName() != "qt_tabwidget_stackedwidget")
      page = page->parentWidget();
    QStringList texts;
    // All labels below the page count, not only those next to the control, so a remark anywhere on
    // the same tab page is found.
    for (QLabel* label : page->findChildren<QLabel*>()) texts << label->text();
    return texts;
  }
  // Looked up anew on each call, so after a project switch it gives the newly opened project's
  // settings rather than the old ones.
  ProjectSettings& Settings() { return program->Session().Projects().Current().settings; }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  // Declared last so it is destroyed first, before the frontend, the secret store and the
  // temporary folder it uses.
  std::unique_ptr<DesktopProgram> program;
};

// Page order, object names and tab captions, then the controls of the strip above the pages.
TEST_F(MainWindowTest, PagesAndTheTopStripInTheirOrder) {
  QTabWidget* pages = Main().PageControl();
  const std::pair<const char*, const char*> expected[] = {
      {"TabSheet_WebsiteDownload", "Website-Download"},
      {"TabSheet_Keywords", "Schlagwörter definieren"},
      {"TabSheet_Doorway", "Doorway-Seiten: Erstellung"},
      {"TabSheet_Einbindung", "Einbindung"},
      {"TabSheet_Upload", "Upload"},
  };
  // Asserted, not expected, so the loop below never indexes past the tabs that exist.
  ASSERT_EQ(pages->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(expected[i].first));
    EXPECT_EQ(pages->tabText(i), QString::fromUtf8(expected[i].second));
  }
  // The keywords page is a dedicated page class rather than a plain widget.
  EXPECT_NE(qobject_cast<TKeywordsPage*>(pages->widget(1)), nullptr);
  EXPECT_EQ(LabelOf(Main().Projektname()), QStringLiteral("&Projektname:"));
  EXPECT_TRUE(Main().Projektname()->isEditable());
  EXPECT_EQ(Main().Projektname()->currentText(), QStringLiteral("Laden"));
  EXPECT_EQ(Main().ProjektLabel()->objectName(), QStringLiteral("ProjektLabel"));
  EXPECT_EQ(Find<QPushButton>("ProjektSpeichern")->text(), QStringLiteral("Speichern"));
  EXPECT_EQ(LabelOf(Main().LogMemo()), QStringLiteral("Logdatei:"));
}

// The controls that hold settings: their kind, caption and document path.
TEST_F(MainWindowTest, SettingControlsCaptionsAndPaths) {
  struct Row {
    const char* name;
    const char* caption;  // the label's text, or a check box's own
    const char* path;
    const char* remark;   // a further text on the same page, or nullptr
  };
  const Row rows[] = {
      {"WebsiteURL", "URL:", "options/website/@url", nullptr},
      {"WebsiteFilter", "Dateiendungen:", "options/website/filter/fileext", "(immer ohne Dateinamen angeben)"},
      {"WebsiteIndexdatei", "Indexdatei:", "options/website/@index", nullptr},
      {"WebsiteMitParameter", "Seiten mit Parametern erlauben (z. B. \"datei.php?id=5\")",
       "options/website/filter/parameters/@allow", nullptr},
      {"LokaleIndexdatei", "Indexdatei:", "options/local/@index", "Lokale Speicherung:"},
      {"LokaleDateiendung", "Dateiendung:", "options/local/@fileext", nullptr},
      {"SitemapTitel", "Titel der Seite:", "options/doorway_options/sitemap/@title",
       "(auf keinen Fall Schlagwörter verwenden)"},
      {"DoorwayDateiendung", "Dateiendung:", "options/doorway_options/doorway_pages/main/@fileext",
       "Doorway-Seiten:"},
      {"DoorwayUseDefaultPage", "Doorway-Seiten mit Standard-Vorlage erstellen.",
       "options/doorway_options/doorway_pages/main/@use_default_page", nullptr},
      {"SitemapDateiname", "Dateiname:", "options/doorway_options/sitemap/@rel_url",
       "(ohne Pfadangabe, immer im Stammverzeichnis)"},
      {"PixelgrafikDateiname", "Dateiname:", "options/doorway_options/img/@rel_url", "Transparente GIF-Grafik:"},
      {"StylesheetDateiname", "Dateiname:", "options/doorway_options/css/@rel_url",
       "CSS-Datei zur Einbindung in den Seiten:"},
      {"EinbindenNurIndexdatei", "Nur auf der Startseite versteckten Link zur Doorway-Sitemap einfügen.",
       "options/doorway_options/hidden_link/@only_in_index", nullptr},
      {"FTPHost", nullptr, "options/ftp/@host", nullptr},
      {"FTPPath", nullptr, "options/ftp/@path", nullptr},
      {"FTPUser", nullptr, "options/ftp/@user", nullptr},
      {"FTPPassword", nullptr, "options/ftp/@password", nullptr},
      {"FTPPasswordSave", "Kennwort speichern", "options/ftp/@password_save", nullptr},
      {"FTPPassive", "Passiver Modus", "options/ftp/@passive_mode", nullptr},
      {"FTPConnections", "Verbindungen:", "options/ftp/@connections", "(gleichzeitig)"},
      {"FTPProtocol", "Protokoll:", "options/ftp/@protocol", nullptr},
  };
  // The counts must match, so a binding added without a row here, or a row without a binding,
  // fails the test.
  ASSERT_EQ(MainWindowBindings().size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* control = Find<QWidget>(row.name);
    ASSERT_NE(control, nullptr);
    const ControlBinding* binding = nullptr;
    for (const ControlBinding& b : MainWindowBindings()) {
      // The last binding with the name wins; with unique names this is simply the one match.
      if (QString::fromLatin1(b.objectName) == row.name) binding = &b;
    }
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(SettingDefOf(binding->setting).path, row.path);
    // FTP host, path, user and password rows carry no caption, so only their binding path is
    // checked.
    if (row.caption) {
      const QString caption = QString::fromUtf8(row.caption);
      // A check box carries its own caption; any other control is named by a buddy label.
      if (auto* box = qobject_cast<QCheckBox*>(control)) {
        EXPECT_EQ(box->text(), caption);
      } else {
        EXPECT_EQ(LabelOf(control), caption);
      }
    }
    if (row.remark) {
      // The remark must be one of the label texts on the same tab page, found through TextsNear.
      EXPECT_TRUE(TextsNear(control).contains(QString::fromUtf8(row.remark)));
    }
  }
  EXPECT_EQ(Find<QLineEdit>("FTPPassword")->echoMode(), QLineEdit::Password);
  // The connection count is limited to the range 1 to 10.
  EXPECT_EQ(Find<QSpinBox>("FTPConnections")->minimum(), 1);
  EXPECT_EQ(Find<QSpinBox>("FTPConnections")->maximum(), 10);
}

TEST_F(MainWindowTest, ButtonsHintsAndOptionPanels) {
  const std::tuple<const char*, const char*, const char*> buttons[] = {
      {"WebsiteURLdownload", "...", "Für den Download der Website eine andere URL angeben..."},
      {"WebsiteFilterBtn", "...", "Mehr Filtereinstellungen..."},
      {"WebsiteDownload", "&Download", ""},
      {"WebsiteFromDir", "Aus Verzeichnis...", ""},
      {"DoorwayErstellen", "&Erstellen", ""},
      {"DoorwayEinbindenKopieren", "Kopieren", ""},
      {"DoorwayEinbinden", "&Einbinden", ""},
      {"DoorwayUpload", "&Upload starten", ""},
      {"DoorwayUploadCopy", "&Kopieren...", ""},
      {"DoorwayFilesDel", "Lokal löschen...", ""},
      {"DoorwayFilesDelServer", "Auf Server entf...", ""},
  };
  // An empty hint means the button has no tooltip at all.
  for (const auto& [name, caption, hint] : buttons) {
    SCOPED_TRACE(name);
    auto* button = Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
  }
  auto* memo = Find<QPlainTextEdit>("DoorwayEinbindungMemo");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_NE(Find<TKvHyperlink>("urlWebsite"), nullptr);
  EXPECT_NE(Find<TKvHyperlink>("urlSitemap"), nullptr);

  // Each row names the link that reveals a panel, the panel, and the tab index holding both.
  const std::tuple<const char*, const char*, int> panels[] = {
      {"LokaleSpeicherungBtn", "LokaleSpeicherungPanel", 0},
      {"DoorwaySeitenDateinamenBtn", "DoorwaySeitenDateinamenPanel", 2},
      {"FTPOptionenBtn", "FTPOptionenPanel", 4},
      {"FTPButtonsBtn", "FTPButtonsPanel", 4},
  };
  for (const auto& [linkName, panelName, page] : panels) {
    SCOPED_TRACE(linkName);
    // The tab is selected first because isVisible is true only when every ancestor is shown, so a
    // link on a hidden tab would read as hidden.
    Main().PageControl()->setCurrentIndex(page);
    auto* link = Find<TKvHyperlink>(linkName);
    auto* panel = Find<QWidget>(panelName);
    ASSERT_TRUE(link && panel);
    EXPECT_EQ(link->text(), QStringLiteral("Mehr Optionen anzeigen"));
    EXPECT_FALSE(link->URLopen());
    EXPECT_TRUE(link->isVisible());
    EXPECT_FALSE(panel->isVisible());
    // One click reveals the panel and hides the link itself, so the options cannot be folded away
    // again from here.
    link->Click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(link->isVisible());
  }
}

TEST_F(MainWindowTest, ControlsShowTheProjectAndEditsGoBackIntoItAndMarkItModified) {
  Project& project = program->Session().Projects().Current();
  EXPECT_EQ(Find<QLineEdit>("WebsiteURL")->text(), QStringLiteral("http://"));
  EXPECT_EQ(Find<QLineEdit>("SitemapDateiname")->text(), QStringLiteral("seiten_andere.html"));
  EXPECT_EQ(Find<QSpinBox>("FTPConnections")->value(), 5);
  EXPECT_FALSE(project.modified);

  // Typing, ticking and spinning: each is kept in the settings and marks the project.
  struct Edit {
    // The action to perform, the setting it should change and that setting's expected text
    // afterwards.
    std::function<void()> act;
    Setting setting;
    const char* expected;
  };
  const Edit edits[] = {
      {[&] {
         auto* edit = Find<QLineEdit>("SitemapTitel");
         QTest::keyClicks(edit, QStringLiteral(" f"));
         // The ü goes as a single key event carrying the character U+00FC; the setting then holds
         // it as the one byte 0xFC, as the expected string shows.
         QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QChar(0xFC), Qt::NoModifier);
         QTest::keyClicks(edit, QStringLiteral("r"));
       },
       Setting::SitemapTitle, "Andere Seiten f\xFCr"},
      {[&] { QTest::mouseClick(Find<QCheckBox>("WebsiteMitParameter"), Qt::LeftButton); },
       Setting::FilterAllowParameters, "yes"},
      {[&] { Find<QSpinBox>("FTPConnections")->stepDown(); }, Setting::FtpConnections, "4"},
  };
  Main().PageControl()->setCurrentIndex(0);
  for (const Edit& edit : edits) {
    // Cleared before each action so every action is shown to mark the project on its own.
    project.modified = false;
    edit.act();
    EXPECT_EQ(Settings().Text(edit.setting), edit.expected);
    EXPECT_TRUE(project.modified);
  }

  // Saving writes what the controls show.
  ASSERT_TRUE(program->Session().Projects().SaveProject());
  EXPECT_FALSE(project.modified);
  const std::string document = [&] {
    std::ifstream in(project.folder / "project.xml", std::ios::binary);
    // Reads the whole file as raw bytes, so the encoding of the document can be checked.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // In memory the ü is the byte 0xFC; the saved XML holds it as the UTF-8 pair C3 BC.
  EXPECT_NE(document.find("title=\"Andere Seiten f\xC3\xBCr\""), std::string::npos);
  EXPECT_NE(document.find("connections=\"4\""), std::string::npos);
}

TEST_F(MainWindowTest, EngineChangesReloadControlsAndDerivedTextsWithoutMarkingModified) {
  Project& project = program->Session().Projects().Current();
  // The literal is split after the escape because "\xE4ckerei" would otherwise swallow the hex
  // digit c into the escape; E4 is ä as one byte.
  Settings().SetText(Setting::WebsiteUrl, "http://www.b\xE4" "ckerei.example/");
  Settings().SetText(Setting::SitemapFileName, "karte.html");
  Settings().SetBool(Setting::FtpPassiveMode, true);
  // The one byte ä of the setting appears in the widget as the proper Unicode character.
  EXPECT_EQ(Find<QLineEdit>("WebsiteURL")->text(), QStringLiteral("http://www.bäckerei.example/"));
  EXPECT_TRUE(Find<QCheckBox>("FTPPassive")->isChecked());
  // Changes made through SetText refresh the widgets but never mark the project modified, unlike
  // the user's edits in the test above.
  EXPECT_FALSE(project.modified);
  EXPECT_EQ(Find<TKvHyperlink>("urlSitemap")->URL(), QStringLiteral("http://www.bäckerei.example/karte.html"));
  EXPECT_EQ(Find<TKvHyperlink>("urlWebsite")->URL(), QStringLiteral("http://www.bäckerei.example/"));
  // The read-only memo holds the link code, which names the sitemap file.
  EXPECT_TRUE(Find<QPlainTextEdit>("DoorwayEinbindungMemo")->toPlainText().contains(QStringLiteral("karte.html")));

  // The user's edit of a file name rebuilds the link code as well.
  QTest::keyClicks(Find<QLineEdit>("SitemapDateiname"), QStringLiteral("x"));
  // The typed "x" lands after "karte.html", and the memo follows at once with "karte.htmlx".
  EXPECT_TRUE(Find<QPlainTextEdit>("DoorwayEinbindungMemo")->toPlainText().contains(QStringLiteral("karte.htmlx")));
}

TEST_F(MainWindowTest, AnotherProjectNamedInTheBoxOpensAndIsShown) {
  Settings().SetText(Setting::FtpHost, "ftp.laden.example");
  // Saved first, so that reopening "Laden" later reads the host back from disk.
  ASSERT_TRUE(program->Session().Projects().SaveProject());
  QComboBox* box = Main().Projektname();
  box->setCurrentText(QStringLiteral("Neu"));
  // Setting the text alone opens nothing; Return in the box commits the name.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(program->Session().Projects().ProjectName(), "Neu");
  // "Neu" has no folder yet, so the label reports a new project and the host field is empty.
  EXPECT_EQ(Main().ProjektLabel()->text(), QStringLiteral("(Ein neues Projekt wird erstellt.)"));
  EXPECT_EQ(Find<QLineEdit>("FTPHost")->text(), QString());

  box->setCurrentText(QStringLiteral("Laden"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(Main().ProjektLabel()->text(), QStringLiteral("(Projekt existiert bereits.)"));
  // Back on "Laden" the label reports an existing project and the host saved above returns.
  EXPECT_EQ(Find<QLineEdit>("FTPHost")->text(), QStringLiteral("ftp.laden.example"));
}

// Each menu as it stands: items in order, "-" for a separator.
TEST_F(MainWindowTest, MenusItemsCaptionsShortcutsAndSeparators) {
  struct Item {
    const char* name;  // "-" for a separator
    const char* caption;
    QKeySequence shortcut;
  };
  // An empty key sequence stands for "no shortcut" in the table below.
  const QKeySequence none;
  // Top-level menus in bar order, each with its items; the "-" rows use empty captions and no
  // shortcut.
  const std::pair<const char*, std::vector<Item>> menus[] = {
      {"&Programm",
       {{"LogSpeichernItem", "&Logdatei speichern unter...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {"LogSpeichernExtItem", "Ausführliche Tages-Logdatei speichern...", none},
        {"-", "", none},
        {"AllgemeineEinstellungenItem", "Allgemeine &Einstellungen...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)},
        {"FehlerlisteBearbeitenItem", "Fehlerliste...", none},
        {"-", "", none},
        {"BeendenItem", "B&eenden", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X)}}},
      {"Projekt",
       {{"Schritt1Item", "Schritt &1: Website-Download", QKeySequence(Qt::Key_F6)},
        {"Schritt2Item", "Schritt &2: Keywords definieren", QKeySequence(Qt::Key_F7)},
        {"Schritt3Item", "Schritt &3: Doorway-Seiten erstellen", QKeySequence(Qt::Key_F8)},
        {"Schritt4Item", "Schritt &4: Doorway-Seiten einbinden", QKeySequence(Qt::Key_F9)},
        {"Schritt5Item", "Schritt &5: Upload per FTP", QKeySequence(Qt::Key_F10)},
        {"-", "", none},
        {"AuditItem", "Seiten &prüfen...", none},
        {"-", "", none},
        {"VonWebserverEntfernenItem", "Von Webserver entfernen...", none},
        {"-", "", none},
        {"ProjektSpeichernItem", "Alle Änderungen &speichern", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ProjektUmbenennenItem", "Projekt &umbenennen...", none},
        {"ProjektLoeschenItem", "Projekt &löschen...", none},
        {"-", "", none},
        {"ProjektExterneLinksItem", "Externe Lin&ks verwalten...", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"ProjektExtraTexteItem", "Zusätzlich einzufügende &Texte...", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"ProjektErweiterteEinstellungenItem", "&Erweiterte Einstellungen...", QKeySequence(Qt::CTRL | Qt::Key_E)}}},
      {"Spr&ache", {{"DeutschItem", "&Deutsch", none}, {"EnglischItem", "&English", none}}},
      {"&Hilfe",
       {{"DirekthilfeItem", "&Direkthilfe", none},
        {"HilfeItem", "&Inhalt", QKeySequence(Qt::Key_F2)},
        {"ProgrammhilfeItem", "Programm&hilfe", none},
        {"FaqItem", "Häufig gestellte Fragen", none},
        {"EinfuehrungAnzeigenItem", "&Einführung anzeigen...", none},
        {"-", "", none},
        {"WebsiteItem", "Pelmora im In&ternet", none},
        {"NewsletterItem", "Pelmora: E-&Mail-Newsletter", none},
        {"ForumItem", "Pelmora: Fo&rum", none},
        {"WebsiteVersioncheckItem", "&Neue Version verfügbar?", none},
        {"-", "", none},
        {"InfoItem", "Inf&o", none}}},
  };
  const QList<QAction*> bar = Main().menuBar()->actions();
  // Exactly four menus; asserted so the indexes below stay in range.
  ASSERT_EQ(bar.size(), 4);
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(menus[m].first);
    EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menus[m].first));
    const QList<QAction*> actions = bar[m]->menu()->actions();
    // Separators count as actions, so the sizes match only when separators sit where the table
    // puts them.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].second.size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
      const Item& item = menus[m].second[static_cast<std::size_t>(i)];
      SCOPED_TRACE(item.name);
      // Separator rows check only isSeparator; their caption and shortcut are not compared.
      if (std::string_view(item.name) == "-") {
        EXPECT_TRUE(actions[i]->isSeparator());
        continue;
      }
      EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(item.name));
      EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item.caption));
      // Comparing with the empty sequence also proves that items without a listed shortcut have
      // none.
      EXPECT_EQ(actions[i]->shortcut(), item.shortcut);
    }
  }
}

TEST_F(MainWindowTest, StepShortcutsSelectTheirPages) {
  Main().show();
  Main().activateWindow();
  // The keys go to the window, so it must be shown and active before any shortcut can fire.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  ASSERT_TRUE(testing::WaitUntilActiveWindow(&Main()));
  // Indexed by page: keys[0] is F6 for page 0, keys[3] is F9 for page 3.
  const Qt::Key keys[] = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10};
  // Page 1 is left out here because F7 in this project raises the warning handled below.
  for (int page : {2, 4, 0, 3, 2}) {
    QTest::keyClick(&Main(), keys[page]);
    EXPECT_EQ(Main().PageControl()->currentIndex(), page);
  }
  // Page 2 of a project without downloaded pages: the warning, and the page still opens.
  QString warning;
  // Armed before the key, since the box opens inside the key handling; Return closes it so the
  // handler can go on.
  testing::WhenModal([&](QWidget* box) {
    warning = qobject_cast<QMessageBox*>(box)->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::keyClick(&Main(), Qt::Key_F7);
  // After the warning is confirmed, the keywords page is still selected.
  EXPECT_EQ(Main().PageControl()->currentIndex(), 1);
  EXPECT_TRUE(warning.startsWith(QStringLiteral("Achtung: Sie haben die Website noch nicht heruntergeladen")));
}

TEST_F(MainWindowTest, EnablingRulesRunWhenTheMenuOpens) {
  QAction* daily = Main().Item(QStringLiteral("LogSpeichernExtItem"));
  QMenu* programm = Main().findChild<QMenu*>(QStringLiteral("ProgrammMenu"));
  for (bool writing : {false, true}) {
    program->Session().App().Settings().SetBool(GlobalSetting::LogWriteFile, writing);
    // Emitting aboutToShow runs the menu's enabling rules without opening the menu.
    emit programm->aboutToShow();
    // The daily log item follows the global LogWriteFile setting: enabled for true, disabled for
    // false.
    EXPECT_EQ(daily->isEnabled(), writing);
  }

  // A project whose folder is gone cannot be renamed or deleted.
  QMenu* projekt = Main().findChild<QMenu*>(QStringLiteral("ProjektMenu"));
  const Project& project = program->Session().Projects().Current();
  ASSERT_TRUE(std::filesystem::is_directory(project.folder));
  emit projekt->aboutToShow();
  EXPECT_TRUE(Main().Item(QStringLiteral("ProjektUmbenennenItem"))->isEnabled());
  EXPECT_TRUE(Main().Item(QStringLiteral("ProjektLoeschenItem"))->isEnabled());
  // Removing the folder on disk is enough; the rules check the folder each time the menu opens.
  std::filesystem::remove_all(project.folder);
  emit projekt->aboutToShow();
  EXPECT_FALSE(Main().Item(QStringLiteral("ProjektUmbenennenItem"))->isEnabled());
  EXPECT_FALSE(Main().Item(QStringLiteral("ProjektLoeschenItem"))->isEnabled());

  // These items stay enabled whatever the state; the loop streams each name so a failure says
  // which.
  for (const char* name : {"HilfeItem", "ProgrammhilfeItem", "FaqItem", "DirekthilfeItem",
                           "AllgemeineEinstellungenItem", "ProjektErweiterteEinstellungenItem",
                           "FehlerlisteBearbeitenItem", "VonWebserverEntfernenItem", "ProjektExterneLinksItem",
                           "ProjektExtraTexteItem"})
    EXPECT_TRUE(Main().Item(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_TRUE(Find<QPushButton>("WebsiteFilterBtn")->isEnabled());
}

TEST_F(MainWindowTest, AtTheMinimumSizeEveryPageFitsWithItsOptionPanelsShown) {
  for (const char* link : {"LokaleSpeicherungBtn", "DoorwaySeitenDateinamenBtn", "FTPOptionenBtn", "FTPButtonsBtn"})
    Find<TKvHyperlink>(link)->Click();
  Main().show();
  // The window is shrunk to its minimum before each page is measured.
  Main().resize(Main().minimumSize());
  for (int page : {0, 2, 3, 4}) {
    Main().PageControl()->setCurrentIndex(page);
    // Lets the layout settle for the newly selected page before its height is read.
    QApplication::processEvents();
    QWidget* shown = Main().PageControl()->widget(page);
    // A page at least as tall as its minimum size hint is not squeezed; the page index is streamed
    // to name a failing page.
    EXPECT_GE(shown->height(), shown->minimumSizeHint().height()) << page;
  }
}

// The upload from the window against the local FTP test server: the pages
// and the button are disabled while it runs, and come back when it ends.
TEST_F(MainWindowTest, UploadDisablesThePageControlUntilItEnds) {
  test::FtpTestServer server;
  // The server's error text is shown when it cannot start.
  ASSERT_TRUE(server.Start()) << server.Error();
  Project& project = program->Session().Projects().Current();
  std::filesystem::create_directories(project.folder / "doorway");
  {
    // A single page in the doorway folder is the whole upload.
    std::ofstream out(project.folder / "doorway" / "seite.html", std::ios::binary);
    out << "<html><body>Seite</body></html>\r\n";
  }
  Settings().SetText(Setting::FtpHost, server.HostText());
  Settings().SetText(Setting::FtpUser, server.User());
  Settings().SetText(Setting::FtpPassword, server.Password());
  Main().PageControl()->setCurrentIndex(4);
  auto* button = Find<QPushButton>("DoorwayUpload");
  QTest::mouseClick(button, Qt::LeftButton);
  // Checked right after the click, so the click only starts the upload and the run goes on while
  // events are processed.
  EXPECT_FALSE(Main().PageControl()->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  // qWaitFor keeps processing events while polling, up to 20 seconds, which is what lets the
  // upload finish.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !program->Session().Upload().Running(); }, 20000));
  EXPECT_TRUE(Main().PageControl()->isEnabled());
  EXPECT_TRUE(button->isEnabled());
  // The page arrives in the server's root, as the project's FTP path is left unset.
  EXPECT_TRUE(std::filesystem::exists(server.Root() / "seite.html"));
}

TEST_F(MainWindowTest, UploadWithoutServerDataDoesNothing) {
  Main().PageControl()->setCurrentIndex(4);
  // The fresh project has no host, user or password, so the click starts no upload and leaves the
  // pages enabled.
  QTest::mouseClick(Find<QPushButton>("DoorwayUpload"), Qt::LeftButton);
  EXPECT_FALSE(program->Session().Upload().Running());
  EXPECT_TRUE(Main().PageControl()->isEnabled());
}

TEST_F(MainWindowTest, AnEditMakesClosingAskAndCancelKeepsTheWindowOpen) {
  Main().show();
  Main().PageControl()->setCurrentIndex(0);
  // Typing into the field marks the project modified, which makes closing ask.
  QTest::keyClicks(Find<QLineEdit>("WebsiteIndexdatei"), QStringLiteral("x"));
  bool asked = false;
  testing::WhenModal([&](QWidget* box) {
    asked = true;
    // reject acts as cancel; the window then refuses to close and stays visible.
    qobject_cast<QMessageBox*>(box)->reject();
  });
  EXPECT_FALSE(Main().close());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Main().isVisible());
}

// Answers every message box that comes up while it lives (OK, Yes or the
// first button), keeping the texts, and notes whether the progress window
// was seen; press(bar) may press its Cancel.
class WindowWatcher {
 public:
  // The timer fires every millisecond while an event loop runs, including the modal loops of
  // message boxes and the loops during a run.
  explicit WindowWatcher(TQuarnelForm& main, std::function<bool(int)> cancelAt = {})
      : main_(main), cancelAt_(std::move(cancelAt)) {
    timer_.setInterval(1);
    // The lambda captures this; the timer is a member, so it stops firing when the watcher is
    // destroyed.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  QStringList messages;
  bool progressSeen = false;
  bool cancelPressed = false;

 private:
  void Look() {
    TProgressForm* progress = main_.ProgressForm();
    if (progress->isVisible()) {
      progressSeen = true;
      // The predicate sees the bar's value and Cancel is pressed at most once, the first time it
      // returns true.
      if (!cancelPressed && cancelAt_ && cancelAt_(progress->Bar()->value())) {
        cancelPressed = true;
        QTest::mouseClick(progress->CancelBtn(), Qt::LeftButton);
      }
    }
    // Only message boxes are recorded and accepted; other modal windows are left alone.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messages << box->text();
      box->accept();
    }
  }
  TQuarnelForm& main_;
  std::function<bool(int)> cancelAt_;
  QTimer timer_;
};

// Clicks the message box's button of that caption (without its "&").
bool ClickAnswer(QMessageBox& box, const char* caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text().remove(QLatin1Char('&')) == QString::fromUtf8(caption)) {
      button->click();
      return true;
    }
  }
  // A missing button adds a non-fatal failure and returns false, after which callers reject the
  // box so the run is not left waiting.
  ADD_FAILURE() << "no button " << caption;
  return false;
}

// A project ready for generation from the default template, with keywords.
void PrepareGeneration(const std::filesystem::path& dataFolder, Project& project, int keywords) {
  // The sitemap template links every page through the placeholders; the default doorway template
  // shows the keyword in title and body.
  std::ofstream(dataFolder / "sitemap.tpl", std::ios::binary)
      << "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>\r\n";
  std::ofstream(dataFolder / "default_doorwaypage.tpl", std::ios::binary)
      << "<html><head><title>%keyword%</title></head><body><p>%keyword%</p></body></html>\r\n";
  project.settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
  // The default template is used for the pages, which brings up its hint when pages are generated.
  project.settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  project.keywords.clear();
  // One keyword gives "brot", so a typo variant is easy to spot; any other count gives wort1 to
  // wortN, and zero leaves the list empty.
  if (keywords == 1) {
    project.keywords.push_back(KeywordEntry{"brot", "", "", {}});
    return;
  }
  for (int i = 1; i <= keywords; ++i)
    project.keywords.push_back(KeywordEntry{"wort" + std::to_string(i), "", "", {}});
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields an empty string, so a search in it finds nothing.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool LogHas(const ActivityLog& log, const std::string& text) {
  // A line counts when it contains the text anywhere, not only when it equals it.
  for (const std::string& line : log.WindowLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// "&Erstellen": the pages get the typo variants of the list in memory (not
// yet saved), and the run's reports come up as message boxes.
TEST_F(MainWindowTest, GenerationUsesTheTypoListInMemoryAndShowsItsReports) {
  Project& project = program->Session().Projects().Current();
  PrepareGeneration(temp / "program" / "data", project, 1);
  // The typo rule lives only in memory; mistakes.xml does not exist, so the pages can only get the
  // variant from the list in memory.
  program->Session().Typos().Set("o", "0");
  ASSERT_FALSE(std::filesystem::exists(temp / "program" / "data" / "mistakes.xml"));
  Main().PageControl()->setCurrentIndex(2);
  WindowWatcher watcher(Main());
  // Results are checked right after the click, so the run completes within it while the watcher
  // answers its message boxes.
  QTest::mouseClick(Find<QPushButton>("DoorwayErstellen"), Qt::LeftButton);

  // The rule turning "o" into "0" gives the variant "br0t" on the page for "brot".
  EXPECT_NE(ReadText(project.DoorwayFolder() / "brot.html").find("br0t"), std::string::npos)
      << ReadText(project.DoorwayFolder() / "brot.html");
  EXPECT_TRUE(watcher.messages.contains(QStringLiteral("Es wurden 1 Doorway-Seiten erstellt.")))
      << watcher.messages.join('|').toStdString();
  // The hint about the default template must appear exactly once.
  EXPECT_TRUE(watcher.messages.filter(QStringLiteral("Hinweis: Sie benutzen die Standard-Vorlage")).size() ==
              1)
      << watcher.messages.join('|').toStdString();
  EXPECT_TRUE(LogHas(program->Session().App().Log(), "Es wurden 1 Doorway-Seiten erstellt."));
  EXPECT_FALSE(Main().ProgressForm()->isVisible());
}

// Cancel in the progress window stops the run before the next page; the
// pages written so far stay.
TEST_F(MainWindowTest, CancelInTheProgressWindowStopsTheGeneration) {
  Project& project = program->Session().Projects().Current();
  // 3000 keywords make the run long enough for the watcher to see the progress window and cancel
  // in time.
  PrepareGeneration(temp / "program" / "data", project, 3000);
  // Cancel is pressed once the bar value reaches 5.
  WindowWatcher watcher(Main(), [](int bar) { return bar >= 5; });
  Main().PageControl()->setCurrentIndex(2);
  QTest::mouseClick(Find<QPushButton>("DoorwayErstellen"), Qt::LeftButton);

  EXPECT_TRUE(watcher.progressSeen);
  EXPECT_TRUE(watcher.cancelPressed);
  EXPECT_TRUE(LogHas(program->Session().App().Log(), "Warnung: Erstellung wurde vom Benutzer abgebrochen!"));
  EXPECT_FALSE(LogHas(program->Session().App().Log(), "Es wurden 3000 Doorway-Seiten erstellt."));
  // The first page was written before Cancel and stays; the last one is never reached.
  EXPECT_TRUE(std::filesystem::exists(project.DoorwayFolder() / "wort1.html"));
  EXPECT_FALSE(std::filesystem::exists(project.DoorwayFolder() / "wort3000.html"));
  EXPECT_FALSE(Main().ProgressForm()->isVisible());
  // After the cancelled run the progress window is gone and the pages are enabled again.
  EXPECT_TRUE(Main().PageControl()->isEnabled());
}

// Switching projects in the name box asks to save the changed one first.
TEST_F(MainWindowTest, SwitchingProjectsAsksToSaveTheChangedOne) {
  // The first pass switches from "Laden" to "Zweites" and saves; the second switches back and
  // declines.
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save);
    const std::string from = program->Session().Projects().ProjectName();
    const std::string to = from == "Laden" ? "Zweites" : "Laden";
    Main().PageControl()->setCurrentIndex(0);
    QLineEdit* index = Find<QLineEdit>("WebsiteIndexdatei");
    // Cleared first so the field holds exactly the typed name, which is then looked for in the
    // saved file.
    index->clear();
    const std::string typed = save ? "gespeichert.html" : "verworfen.html";
    QTest::keyClicks(index, QString::fromStdString(typed));
    QString asked;
    testing::WhenModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      asked = box->text();
      // Rejected only when the expected button is missing, so the switch does not hang.
      if (!ClickAnswer(*box, save ? "Ja" : "Nein")) box->reject();
    });
    Main().Projektname()->setCurrentText(QString::fromStdString(to));
    QTest::keyClick(Main().Projektname()->lineEdit(), Qt::Key_Return);

    EXPECT_TRUE(asked.contains(QStringLiteral("speichern"))) << asked.toStdString();
    EXPECT_EQ(program->Session().Projects().ProjectName(), to);
    EXPECT_EQ(Main().Projektname()->currentText(), QString::fromStdString(to));
    // The file of the project switched away from; in the second pass it holds "verworfen.html"
    // only if it was saved, and a missing file reads as empty.
    const std::string written = ReadText(temp / "program" / "data" / from / "project.xml");
    EXPECT_EQ(written.find(typed) != std::string::npos, save) << written;
  }
}

// Closing: first the project's save question, then the other windows'
// questions, then (when the program ends) the end steps.
TEST_F(MainWindowTest, ClosingAsksToSaveThenTheOtherWindowsThenRunsTheEndSteps) {
  Main().show();
  Main().PageControl()->setCurrentIndex(0);
  QTest::keyClicks(Find<QLineEdit>("WebsiteIndexdatei"), QStringLiteral("x"));
  QStringList order;
  testing::WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    order << QStringLiteral("save");
    if (!ClickAnswer(*box, "Ja")) box->reject();
  });
  bool keepOpen = true;
  // The close question returns whether closing may go on; with keepOpen true it refuses.
  Main().AddCloseQuestion([&] {
    order << QStringLiteral("typo list");
    // The project was saved before this question came.
    EXPECT_FALSE(program->Session().Projects().Current().modified);
    return !keepOpen;
  });
  // Saving comes first, then the extra question refuses, so the window stays open with the project
  // already saved.
  EXPECT_FALSE(Main().close());
  EXPECT_EQ(order, QStringList({QStringLiteral("save"), QStringLiteral("typo list")}));
  EXPECT_TRUE(Main().isVisible());

  keepOpen = false;
  order.clear();
  // The project is unchanged now, so only the extra question is asked, and it lets the window
  // close.
  EXPECT_TRUE(Main().close());  // nothing left to save: no save question
  EXPECT_EQ(order, QStringList({QStringLiteral("typo list")}));
  // The default index name "index.html" plus the typed "x" reached the file.
  EXPECT_NE(ReadText(program->Session().Projects().Current().folder / "project.xml").find("index.htmlx"),
            std::string::npos);
  const std::filesystem::path logs = program->Session().App().Folders().LogsFolder();
  // Destroying the program runs its end steps, which must happen before the logs are read.
  program.reset();
  std::string logText;
  // Every file in the logs folder is read, since the test does not know which file gets the end
  // message.
  for (const auto& file : std::filesystem::directory_iterator(logs)) logText += ReadText(file.path());
  EXPECT_NE(logText.find("Programm wird beendet..."), std::string::npos);
}

// "Protokoll:": the three entries in their order, each picked entry stored
// as its value and saved with the project, and shown again when the project
// is opened or the engine changes the setting.
TEST_F(MainWindowTest, ProtocolChoiceReadsAndWritesTheSettingThroughTheProjectDocument) {
  Project& project = program->Session().Projects().Current();
  auto* protocol = Find<QComboBox>("FTPProtocol");
  ASSERT_NE(protocol, nullptr);
  ASSERT_EQ(protocol->count(), 3);
  EXPECT_EQ(protocol->itemText(0), QStringLiteral("FTP"));
  EXPECT_EQ(protocol->itemText(1), QStringLiteral("FTPS (FTP über TLS)"));
  EXPECT_EQ(protocol->itemText(2), QStringLiteral("SFTP (SSH)"));
  // A new project starts on plain FTP.
  EXPECT_EQ(protocol->currentIndex(), 0);
  EXPECT_EQ(protocol->parentWidget()->objectName(), QStringLiteral("FTPOptionenPanel"));

  Main().show();
  Main().PageControl()->setCurrentIndex(4);
  // The panel holding the box is revealed before keys are sent to it.
  Find<TKvHyperlink>("FTPOptionenBtn")->Click();
  project.modified = false;
  // Down moves from entry 0 to entry 1, stored as "ftps" and marking the project.
  QTest::keyClick(protocol, Qt::Key_Down);
  EXPECT_EQ(Settings().Text(Setting::FtpProtocol), "ftps");
  EXPECT_TRUE(project.modified);
  ASSERT_TRUE(program->Session().Projects().SaveProject());
  EXPECT_NE(ReadText(project.folder / "project.xml").find("protocol=\"ftps\""), std::string::npos);

  // Another project shows its own (plain FTP); the saved one comes back with FTPS.
  for (const char* name : {"Neu", "Laden"}) {
    Main().Projektname()->setCurrentText(QString::fromLatin1(name));
    QTest::keyClick(Main().Projektname()->lineEdit(), Qt::Key_Return);
    // "Neu" shows entry 0 as a new project; "Laden" shows entry 1 from its saved file.
    EXPECT_EQ(protocol->currentIndex(), std::string(name) == "Neu" ? 0 : 1) << name;
  }

  // Changes made by the engine show at once; a value the list does not hold shows no entry.
  ASSERT_FALSE(Settings().SetFromUser(Setting::FtpProtocol, "sftp"));
  // A value set from outside moves the box at once: "sftp" selects entry 2.
  EXPECT_EQ(protocol->currentIndex(), 2);
  Settings().SetText(Setting::FtpProtocol, "scp");
  // "scp" matches no entry, so the box shows none, index -1.
  EXPECT_EQ(protocol->currentIndex(), -1);
  // Back to plain FTP: the document stores the default empty again, as older projects have it.
  QTest::keyClick(protocol, Qt::Key_Home);
  EXPECT_EQ(Settings().Text(Setting::FtpProtocol), "ftp");
  ASSERT_TRUE(program->Session().Projects().SaveProject());
  // The prefix "protocol=\"ftp" would also match "ftps", so its absence shows no protocol
  // attribute is written at all.
  EXPECT_EQ(ReadText(program->Session().Projects().Current().folder / "project.xml").find("protocol=\"ftp"),
            std::string::npos);
}

// Answers the message boxes that come up while it lives: the trust question
// (the one that shows a fingerprint) with the given button, every other box
// with OK; keeps the questions' texts.
class TrustAnswerer {
 public:
  // The answer is the caption of the button to press on the trust question.
  explicit TrustAnswerer(const char* answer) : answer_(answer) {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  QStringList questions;
  QStringList others;

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Nothing to do while no message box is the visible active modal window.
    if (!box || !box->isVisible()) return;
    // The trust question is told apart by its mention of the SHA-256 fingerprint.
    if (box->text().contains(QStringLiteral("SHA-256-Fingerabdruck"))) {
      questions << box->text();
      // The safe answer is the default one.
      EXPECT_EQ(box->defaultButton()->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
      if (!ClickAnswer(*box, answer_)) box->reject();
    } else {
      others << box->text();
      box->accept();
    }
  }
  const char* answer_;
  QTimer timer_;
};

void PointAtTlsServer(ProjectSettings& settings, const test::VsftpdTlsServer& server) {
  settings.SetText(Setting::FtpHost, server.HostText());
  settings.SetText(Setting::FtpUser, test::VsftpdTlsServer::User());
  settings.SetText(Setting::FtpPassword, test::VsftpdTlsServer::Password());
  // Files go into the server's "/upload/" folder in passive mode, over FTPS.
  settings.SetText(Setting::FtpPath, "/upload/");
  settings.SetBool(Setting::FtpPassiveMode, true);
  ASSERT_FALSE(settings.SetFromUser(Setting::FtpProtocol, "ftps"));
}

// A real vsftpd with a self-signed certificate: the upload is refused, the
// window asks with the server and the fingerprint; "Nein" stores nothing and
// uploads nothing, "Ja" stores exactly that fingerprint in project.xml and
// the upload runs once more and succeeds.
TEST_F(MainWindowTest, UploadRefusedByTheCertificateAsksAndTrustsOnlyOnYes) {
  test::VsftpdTlsServer server;
  // A server that cannot run on this machine skips the test; any other start failure fails it.
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  const std::string fingerprint = server.OpensslFingerprint();
  ASSERT_FALSE(fingerprint.empty());
  Project& project = program->Session().Projects().Current();
  PointAtTlsServer(Settings(), server);
  std::filesystem::create_directories(project.folder / "doorway");
  std::ofstream(project.folder / "doorway" / "seite.html", std::ios::binary) << "<html><body>Seite</body></html>\r\n";
  // Saved once first, so project.xml exists before the trust answer is or is not stored.
  ASSERT_TRUE(program->Session().Projects().SaveProject());
  Main().show();
  Main().PageControl()->setCurrentIndex(4);

  // "Nein" comes first: it stores nothing, so the second click meets the same refusal and asks
  // again.
  for (const char* answer : {"Nein", "Ja"}) {
    SCOPED_TRACE(answer);
    const bool yes = std::string(answer) == "Ja";
    TrustAnswerer answerer(answer);
    QTest::mouseClick(Find<QPushButton>("DoorwayUpload"), Qt::LeftButton);
    // The question must come before the upload counts as ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.questions.isEmpty(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->Session().Upload().Running(); }, 20000));
    if (yes) {
      // After "Ja" the upload runs once more; waiting for the file and then for the end covers
      // that second run.
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.ReadUploaded("seite.html") != "<missing>"; }, 20000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->Session().Upload().Running(); }, 20000));
    // A short pause gives any second question time to appear before the count is checked.
    QTest::qWait(50);  // a second question would come now

    ASSERT_EQ(answerer.questions.size(), 1);
    // The connection itself was fine: no box about it besides the question.
    EXPECT_TRUE(answerer.others.isEmpty()) << answerer.others.join(QStringLiteral("\n")).toStdString();
    const QString& question = answerer.questions[0];
    EXPECT_TRUE(question.contains(QString::fromStdString("\"" + server.HostText() + "\""))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromStdString(fingerprint))) << question.toStdString();
    const std::string onDisk = ReadText(project.folder / "project.xml");
    // After "Nein" the trusted fingerprint stays empty; after "Ja" it equals the one the server
    // reports.
    EXPECT_EQ(Settings().Text(Setting::FtpTrustedFingerprint), yes ? fingerprint : "");
    EXPECT_EQ(onDisk.find("trusted_fingerprint=\"" + fingerprint + "\"") != std::string::npos, yes) << onDisk;
    EXPECT_EQ(server.ReadUploaded("seite.html") != "<missing>", yes);
    // The local page stays after the refused upload and is gone after the successful one.
    EXPECT_EQ(std::filesystem::exists(project.folder / "doorway" / "seite.html"), !yes);
    EXPECT_TRUE(Main().PageControl()->isEnabled());
  }

  // A new certificate later is refused again and asked about with its own
  // fingerprint; "Nein" keeps the one trusted before.
  ASSERT_TRUE(server.Restart()) << server.Error();
  Settings().SetText(Setting::FtpHost, server.HostText());
  std::ofstream(project.folder / "doorway" / "neu.html", std::ios::binary) << "<html><body>Neu</body></html>\r\n";
  TrustAnswerer answerer("Nein");
  QTest::mouseClick(Find<QPushButton>("DoorwayUpload"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.questions.isEmpty(); }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !program->Session().Upload().Running(); }, 20000));
  // The certificate really changed, so the question must show the new fingerprint.
  ASSERT_NE(server.OpensslFingerprint(), fingerprint);
  EXPECT_TRUE(answerer.questions[0].contains(QString::fromStdString(server.OpensslFingerprint())));
  // Declining the new certificate keeps the fingerprint trusted before and uploads nothing.
  EXPECT_EQ(Settings().Text(Setting::FtpTrustedFingerprint), fingerprint);
  EXPECT_EQ(server.ReadUploaded("neu.html"), "<missing>");
}

// The removal dialog's "Ursprungszustand wiederherstellen" against the same
// kind of server: refused, trusted on "Ja", then run once more with the
// trusted fingerprint, which deletes the uploaded page.
TEST_F(MainWindowTest, RemovalRefusedByTheCertificateRunsAgainOnceTrusted) {
  test::VsftpdTlsServer server;
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  const std::string fingerprint = server.OpensslFingerprint();
  Project& project = program->Session().Projects().Current();
  PointAtTlsServer(Settings(), server);
  // A page on the server and an entry with an upload time in the project make it something the
  // removal has to delete.
  std::ofstream(server.UploadFolder() / "alt.html", std::ios::binary) << "<!--dwp--><html></html>\r\n";
  project.DoorwayFiles().FindOrAdd("alt.html").Attrs().Set("upload", "2007-09-17 12:00:00");
  ASSERT_TRUE(program->Session().Projects().SaveProject());

  TrustAnswerer answerer("Ja");
  TFTPDeleteForm dialog(program->Session(), &Main());
  // The removal runs within this call, since all results are checked right after it.
  dialog.AllesEntfernenClick();

  // Exactly one trust question: after "Ja" the repeated run uses the stored fingerprint and is not
  // asked about again.
  ASSERT_EQ(answerer.questions.size(), 1);
  // The second run may report its own errors; no box claims the connection failed.
  const QString others = answerer.others.join(QStringLiteral("\n"));
  EXPECT_FALSE(others.contains(QStringLiteral("Internetverbindung"))) << others.toStdString();
  EXPECT_TRUE(answerer.questions[0].contains(QString::fromStdString(fingerprint)));
  EXPECT_EQ(Settings().Text(Setting::FtpTrustedFingerprint), fingerprint);
  EXPECT_EQ(server.ReadUploaded("alt.html"), "<missing>");
  // Deleting the page on the server clears its upload time in the project.
  EXPECT_EQ(project.DoorwayFiles().Find("alt.html")->Attrs().Get("upload"), "");
  EXPECT_NE(ReadText(project.folder / "project.xml").find("trusted_fingerprint=\"" + fingerprint + "\""),
            std::string::npos);
}

}  // namespace
}  // namespace pelmora
