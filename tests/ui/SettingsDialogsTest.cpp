/*
 * Opens the main window's settings and filter dialogs in a started DesktopProgram and checks both
 * what they show and what they write. The fixture puts the two program templates and a project
 * folder into a temporary program folder, writes a registry value to an ini file there and starts
 * the program. Tests open a dialog by triggering a main-window action or button. WithDialog sets a
 * WhenModal callback before the trigger, runs the test's action on the dialog and rejects it if
 * still open. Results are read from the options file, the current project's settings and files,
 * the main window and the log.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/GlobalSettings.h"
#include "app/Language.h"
#include "formats/Registry.h"
#include "platform/SecretStore.h"
#include "project/ProjectSettingsTable.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesForm.h"
#include "ui/ProjectPreferencesForm.h"
#include "ui/QtFrontend.h"
#include "ui/UiTestSupport.h"
#include "ui/WebsiteFilterForm.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;

// The program's own sitemap template, ending in CR LF; the dialog shows it with LF only, and a
// project copy edited back to this text is deleted.
constexpr const char* kProgramSitemap =
    "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>\r\n";
// The program's default page template, which StandardBtn puts back into the def_dw_page field.
constexpr const char* kProgramDefaultPage =
    "<html><head><title>%keyword%</title></head><body></body></html>\r\n";

// Binary mode keeps CR LF pairs, so tests can compare exact file bytes.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode writes the given line endings unchanged; any earlier content is replaced.
void WriteAll(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The main window over a project "Laden", with the program's two templates
// in the data folder.
class SettingsDialogsTest : public ::testing::Test {
 protected:
  // Everything the program reads at Start must be in place before it: the templates, the project
  // folder and the registry value, which goes to registry.ini inside the temp folder.
  SettingsDialogsTest() {
    auto options = TestOptions(temp, secrets);
    std::filesystem::create_directories(temp / "program" / "data" / "Laden");
    WriteAll(temp / "program" / "data" / "sitemap.tpl", kProgramSitemap);
    WriteAll(temp / "program" / "data" / "default_doorwaypage.tpl", kProgramDefaultPage);
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
  }
  TQuarnelForm& Main() { return program->MainWindow(); }
  Application& App() { return program->Session().App(); }
  Project& CurrentProject() { return program->Session().Projects().Current(); }
  ProjectSettings& Settings() { return CurrentProject().settings; }
  // Reads the options file from disk, so a test sees only what was written, not what the settings
  // hold in memory.
  std::string OptionsIni() { return ReadAll(App().OptionsFile()); }

  // The callback is set before the trigger, because triggering a modal dialog returns only once it
  // is closed. After the action a dialog still shown is rejected so the trigger can return, and
  // reached fails the test if no dialog of type Dialog came up. ASSERT_NE inside the callback
  // leaves only the callback.
  template <typename Dialog>
  void WithDialog(const char* item, const std::function<void(Dialog&)>& action) {
    bool reached = false;
    testing::WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<Dialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      reached = true;
      action(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    Main().Item(QString::fromLatin1(item))->trigger();
    EXPECT_TRUE(reached) << item;
  }
  void WithGeneral(const std::function<void(TPreferencesForm&)>& action) {
    WithDialog<TPreferencesForm>("AllgemeineEinstellungenItem", action);
  }
  void WithProject(const std::function<void(TProjectPreferencesForm&)>& action) {
    WithDialog<TProjectPreferencesForm>("ProjektErweiterteEinstellungenItem", action);
  }
  // Finds a descendant by object name and type; a missing one fails the test with its name and
  // comes back as nullptr.
  template <typename T>
  static T* In(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Clicks OKBtn as a user would, so the dialog's own checks on accepting run.
  static void Ok(QWidget& dialog) { In<QPushButton>(dialog, "OKBtn")->click(); }
  static void Escape(QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }
  // Returns the text of the label whose buddy is control, or an empty string, so a test checks the
  // link between label and field, not only a caption.
  static QString LabelOf(QWidget& dialog, QWidget* control) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->buddy() == control) return label->text();
    }
    return {};
  }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  // Declared last, program is destroyed first, while the front end, secrets and temp folder it was
  // built on still exist.
  std::unique_ptr<DesktopProgram> program;
};

// Checks the general dialog's fixed layout: the tabs, the captions and label links, the day range
// 1 to 90, the three user-agent entries, the five FTP proxy kinds and that the proxy password
// field hides its input.
TEST_F(SettingsDialogsTest, GeneralSettingsPagesControlsAndRanges) {
  WithGeneral([](TPreferencesForm& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Allgemeine Einstellungen"));
    ASSERT_EQ(d.Pages()->count(), 2);
    EXPECT_EQ(d.Pages()->tabText(0), QStringLiteral("Allgemeines"));
    EXPECT_EQ(d.Pages()->tabText(1), QStringLiteral("Proxy-Server"));
    EXPECT_EQ(d.Pages()->currentIndex(), 0);
    EXPECT_EQ(In<QCheckBox>(d, "no_treeview_titles")->text(),
              QStringLiteral("Unter \"Schlagwörter definieren\" Titel der Vorlageseiten nicht anzeigen."));
    auto* days = In<QSpinBox>(d, "logPreserveDaysEdit");
    EXPECT_EQ(days->minimum(), 1);
    EXPECT_EQ(days->maximum(), 90);
    EXPECT_EQ(LabelOf(d, days), QStringLiteral("Logdateien löschen nach:"));
    auto* agents = In<QComboBox>(d, "httpUserAgent");
    EXPECT_TRUE(agents->isEditable());
    ASSERT_EQ(agents->count(), 3);
    EXPECT_EQ(agents->itemText(1), QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"));
    EXPECT_TRUE(agents->itemText(2).contains(QStringLiteral("Googlebot/2.1")));
    auto* kind = In<QComboBox>(d, "ftp_proxy_type");
    ASSERT_EQ(kind->count(), 5);
    EXPECT_EQ(kind->itemText(4), QStringLiteral("Transparent (Proxy-Login, anschließend FTP-Login)"));
    EXPECT_EQ(kind->currentIndex(), 3);  // nothing chosen yet
    // The proxy page says which protocols go through the FTP proxy.
    auto* hint = In<QLabel>(d, "FtpProxyProtocolsHint");
    EXPECT_EQ(hint->text(), QStringLiteral("Der FTP-Proxy gilt nur für FTP und FTPS; SFTP-Verbindungen gehen immer "
                                           "direkt zum Server."));
    // isAncestorOf places the hint on the proxy tab, not merely somewhere in the dialog.
    EXPECT_TRUE(d.Pages()->widget(1)->isAncestorOf(hint));
    // Both passwords of the program are hidden as they are typed.
    EXPECT_EQ(In<QLineEdit>(d, "ftp_proxy_pwd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(LabelOf(d, In<QLineEdit>(d, "ftp_proxy_pwd")), QStringLiteral("Kennwort:"));
    EXPECT_EQ(LabelOf(d, In<QLineEdit>(d, "http_proxy_port")), QStringLiteral("Port:"));
  });
}

// The edge cases of the general settings: what OK writes and what the next
// opening shows.
TEST_F(SettingsDialogsTest, GeneralSettingsOkWritesOptionsIniAndTheNextOpeningShowsIt) {
  WithGeneral([](TPreferencesForm& d) {
    In<QComboBox>(d, "httpUserAgent")->setCurrentIndex(1);
    // "80a" is not a port number: it is stored as 0, while "2121" is kept as typed.
    In<QLineEdit>(d, "http_proxy_port")->setText(QStringLiteral("80a"));
    In<QLineEdit>(d, "ftp_proxy_port")->setText(QStringLiteral("2121"));
    In<QComboBox>(d, "ftp_proxy_type")->setCurrentIndex(4);
    In<QSpinBox>(d, "logPreserveDaysEdit")->setValue(12);
    Ok(d);
  });
  std::string ini = OptionsIni();
  EXPECT_NE(ini.find("http_user_agent=Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"), std::string::npos)
      << ini;
  EXPECT_NE(ini.find("http_proxy_port=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ftp_proxy_port=2121"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ftp_proxy_type=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("log_preserve_days=12"), std::string::npos) << ini;
  EXPECT_EQ(App().Settings().Int(GlobalSetting::FtpProxyType), 4);

  WithGeneral([](TPreferencesForm& d) {
    // A stored port of 0 shows as an empty field rather than "0".
    EXPECT_EQ(In<QLineEdit>(d, "http_proxy_port")->text(), QString());
    EXPECT_EQ(In<QLineEdit>(d, "ftp_proxy_port")->text(), QStringLiteral("2121"));
    EXPECT_EQ(In<QComboBox>(d, "ftp_proxy_type")->currentIndex(), 4);
    EXPECT_EQ(In<QComboBox>(d, "httpUserAgent")->currentIndex(), 1);
    // The built-in default is no setting of its own.
    In<QComboBox>(d, "httpUserAgent")->setCurrentIndex(0);
    Ok(d);
  });
  // After OK on index 0 the http_user_agent key is gone from the file.
  EXPECT_EQ(OptionsIni().find("http_user_agent"), std::string::npos) << OptionsIni();
}

// Neither Escape nor Abbrechen may write anything: the options file must keep its exact bytes and
// the proxy host typed in both runs must stay empty in memory.
TEST_F(SettingsDialogsTest, GeneralSettingsEscapeAndAbbrechenChangeNothing) {
  const std::string before = OptionsIni();
  // The same edits in both runs, so a write on either way of closing would show.
  const auto edit = [](TPreferencesForm& d) {
    In<QCheckBox>(d, "SplashScreen")->toggle();
    In<QLineEdit>(d, "http_proxy_host")->setText(QStringLiteral("proxy.example"));
    In<QComboBox>(d, "ftp_proxy_type")->setCurrentIndex(0);
  };
  WithGeneral([&](TPreferencesForm& d) {
    edit(d);
    Escape(d);
    // Escape itself must hide the dialog; otherwise WithDialog's reject would close it and hide a
    // missing Escape handling.
    EXPECT_FALSE(d.isVisible());
  });
  WithGeneral([&](TPreferencesForm& d) {
    edit(d);
    In<QPushButton>(d, "AbbrechenBtn")->click();
  });
  EXPECT_EQ(OptionsIni(), before);
  EXPECT_EQ(App().Settings().Text(GlobalSetting::HttpProxyHost), "");
}

// Checks the project dialog's fixed layout: eight tabs, the link spin box from 10 to 995 in steps
// of 5 starting at 100, the two editable code combos limited to two characters, the encoding list
// with ISO-8859-1 chosen, the four text areas and the button captions.
TEST_F(SettingsDialogsTest, ProjectSettingsPagesControlsAndRanges) {
  WithProject([](TProjectPreferencesForm& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Erweiterte Einstellungen des Projekts"));
    // Three captions end in a space, and since the comparison is exact the space belongs to the
    // expected caption.
    const char* captions[] = {"Titel",   "Meta-Angaben ",   "Einzufügender Text ", "Grafik-Alternativtext",
                              "Sitemap", "Sitemap-Vorlage", "Standard-Vorlage",    "Sonstiges"};
    ASSERT_EQ(d.Pages()->count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.Pages()->tabText(i), QString::fromUtf8(captions[i])) << i;
    EXPECT_EQ(d.Pages()->currentIndex(), 0);
    auto* maxLinks = In<QSpinBox>(d, "sitemap_max_links");
    EXPECT_EQ(maxLinks->minimum(), 10);
    EXPECT_EQ(maxLinks->maximum(), 995);
    EXPECT_EQ(maxLinks->singleStep(), 5);
    EXPECT_EQ(maxLinks->value(), 100);
    auto* country = In<QComboBox>(d, "laendercode");
    EXPECT_TRUE(country->isEditable());
    EXPECT_EQ(country->count(), 9);
    EXPECT_EQ(country->lineEdit()->maxLength(), 2);
    EXPECT_EQ(In<QComboBox>(d, "sprachcode")->count(), 7);
    EXPECT_EQ(In<QComboBox>(d, "sprachcode")->lineEdit()->maxLength(), 2);
    EXPECT_EQ(In<QLineEdit>(d, "fn_sep_char")->maxLength(), 10);
    EXPECT_EQ(In<QComboBox>(d, "char_encoding")->count(), 3);
    EXPECT_EQ(In<QComboBox>(d, "char_encoding")->currentText(), QStringLiteral("ISO-8859-1"));
    for (const char* field : {"text_bodystart", "text_bodyend", "sitemap_page", "def_dw_page"})
      EXPECT_NE(d.findChild<QPlainTextEdit*>(QString::fromLatin1(field)), nullptr) << field;
    EXPECT_EQ(In<QLineEdit>(d, "dw_title")->text(), QStringLiteral("%keyword%"));
    // The project has no sitemap.tpl yet, so the field shows the program's template with CR LF
    // turned into LF.
    EXPECT_EQ(In<QPlainTextEdit>(d, "sitemap_page")->toPlainText(),
              QString::fromLatin1(kProgramSitemap).replace("\r\n", "\n"));
    EXPECT_EQ(In<QPushButton>(d, "StandardBtn")->text(), QStringLiteral("Standards wiederherstellen"));
    EXPECT_EQ(In<QPushButton>(d, "def_dw_page_platzhalter")->text(), QStringLiteral("Tipps..."));
    EXPECT_EQ(In<QPushButton>(d, "ReactivateDSADialogs")->text(),
              QStringLiteral("Dialogfenster reaktivieren"));
  });
}

// The three "no" boxes show the opposite of the "use" settings, both ways.
TEST_F(SettingsDialogsTest, ProjectSettingsNegatedBoxesAreStoredInverted) {
  // Values set before opening must show negated: InsertTextUse false ticks no_insert_text,
  // ImgAltUse true leaves no_img_alt clear.
  Settings().SetBool(Setting::InsertTextUse, false);
  Settings().SetBool(Setting::ImgAltUse, true);
  Settings().SetBool(Setting::ImgAltAddTransparent, true);
  WithProject([](TProjectPreferencesForm& d) {
    EXPECT_TRUE(In<QCheckBox>(d, "no_insert_text")->isChecked());
    EXPECT_FALSE(In<QCheckBox>(d, "no_img_alt")->isChecked());
    EXPECT_FALSE(In<QCheckBox>(d, "no_add_img_alt")->isChecked());
    In<QCheckBox>(d, "no_insert_text")->setChecked(false);
    In<QCheckBox>(d, "no_img_alt")->setChecked(true);
    In<QCheckBox>(d, "no_add_img_alt")->setChecked(true);
    Ok(d);
  });
  // On OK each box is negated back, so clearing no_insert_text makes InsertTextUse true, and the
  // project is marked modified.
  EXPECT_TRUE(Settings().Bool(Setting::InsertTextUse));
  EXPECT_FALSE(Settings().Bool(Setting::ImgAltUse));
  EXPECT_FALSE(Settings().Bool(Setting::ImgAltAddTransparent));
  EXPECT_TRUE(CurrentProject().modified);
}

TEST_F(SettingsDialogsTest, ProjectSettingsOkTakesTheFieldsOverAndReachesTheMainWindow) {
  WithProject([](TProjectPreferencesForm& d) {
    // An empty separators field is not stored as empty: after OK the setting holds "_-+,", the
    // same text StandardBtn puts back.
    In<QLineEdit>(d, "fn_sep_char")->clear();
    In<QComboBox>(d, "laendercode")->setCurrentText(QStringLiteral("ch"));
    In<QSpinBox>(d, "sitemap_max_links")->setValue(250);
    // Blank lines and spaces around the text are dropped on OK, so only "<p>Hallo %keyword%</p>"
    // is stored.
    In<QPlainTextEdit>(d, "text_bodystart")->setPlainText(QStringLiteral("\n  <p>Hallo %keyword%</p>\n\n"));
    // The main window has its own DoorwayUseDefaultPage box, which must follow this one after OK.
    In<QCheckBox>(d, "DoorwayUseDefaultPage")->setChecked(true);
    In<QPlainTextEdit>(d, "sitemap_link_html")
        ->setPlainText(QStringLiteral("<p><a href=\"%url%\">Karte %no%</a></p>"));
    Ok(d);
  });
  // Page 4's link code follows at once.
  EXPECT_TRUE(Main()
                  .findChild<QPlainTextEdit*>(QStringLiteral("DoorwayEinbindungMemo"))
                  ->toPlainText()
                  .contains(QStringLiteral("Karte")));
  EXPECT_EQ(Settings().Text(Setting::FileNameSeparators), "_-+,");
  EXPECT_EQ(Settings().Text(Setting::CountryCode), "ch");
  EXPECT_EQ(Settings().Int(Setting::SitemapMaxLinks), 250);
  EXPECT_EQ(Settings().Text(Setting::InsertTextBodyStart), "<p>Hallo %keyword%</p>");
  EXPECT_TRUE(Main().findChild<QCheckBox*>(QStringLiteral("DoorwayUseDefaultPage"))->isChecked());
  // OK also logs a line; the check looks for its fixed part in any line of the log window.
  const std::vector<std::string>& lines = App().Log().WindowLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("Erweiterte Einstellungen des Projekts wurden") != std::string::npos;
  }));
}

// The XML sitemap on the page "Sitemap": the name field follows the box, OK
// refuses a name with a folder and keeps the dialog open, and the values go
// through project.xml and come back at the next opening.
TEST_F(SettingsDialogsTest, XmlSitemapSwitchAndFileNameRoundTripThroughProjectXml) {
  WithProject([](TProjectPreferencesForm& d) {
    auto* use = In<QCheckBox>(d, "XmlSitemapUse");
    auto* name = In<QLineEdit>(d, "XmlSitemapFileName");
    EXPECT_EQ(use->text(), QStringLiteral("XML-Sitemap erzeugen"));
    EXPECT_EQ(LabelOf(d, name), QStringLiteral("Dateiname der XML-Sitemap:"));
    EXPECT_EQ(use->parentWidget()->objectName(), QStringLiteral("TabSheet_Sitemap"));
    EXPECT_FALSE(use->isChecked());
    EXPECT_EQ(name->text(), QStringLiteral("sitemap.xml"));
    // The name field is enabled only while the box is ticked and follows each toggle at once.
    EXPECT_FALSE(name->isEnabled());
    use->setChecked(true);
    EXPECT_TRUE(name->isEnabled());
    use->setChecked(false);
    EXPECT_FALSE(name->isEnabled());
    use->setChecked(true);

    // A name with a folder is refused; switching to page 0 first lets the test see that the
    // refusal brings the Sitemap tab back to front.
    name->setText(QStringLiteral("karten/sitemap.xml"));
    d.Pages()->setCurrentIndex(0);
    QString refusal;
    // The refusal box is modal over the dialog, so its own callback is set before OK and accepts
    // it so the click returns.
    testing::WhenModal([&](QWidget* box) {
      refusal = qobject_cast<QMessageBox*>(box)->text();
      qobject_cast<QMessageBox*>(box)->accept();
    });
    Ok(d);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Der Dateiname der XML-Sitemap \"karten/sitemap.xml\" ist ungültig")))
        << refusal.toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Pages()->currentWidget()->objectName(), QStringLiteral("TabSheet_Sitemap"));

    name->setText(QStringLiteral("karte.xml"));
    Ok(d);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(Settings().Bool(Setting::XmlSitemapUse));
  EXPECT_EQ(Settings().Text(Setting::XmlSitemapFileName), "karte.xml");
  // Saving through the menu writes project.xml into the project folder, whose raw text is searched
  // for the element and the name.
  Main().Item(QStringLiteral("ProjektSpeichernItem"))->trigger();
  const std::string document = ReadAll(CurrentProject().folder / "project.xml");
  EXPECT_NE(document.find("<xml_sitemap"), std::string::npos) << document;
  EXPECT_NE(document.find("karte.xml"), std::string::npos) << document;

  // After OpenProject the switch and the name must still hold, in the settings and in the dialog's
  // controls.
  program->Session().Projects().OpenProject();
  EXPECT_TRUE(Settings().Bool(Setting::XmlSitemapUse));
  WithProject([](TProjectPreferencesForm& d) {
    EXPECT_TRUE(In<QCheckBox>(d, "XmlSitemapUse")->isChecked());
    EXPECT_EQ(In<QLineEdit>(d, "XmlSitemapFileName")->text(), QStringLiteral("karte.xml"));
    EXPECT_TRUE(In<QLineEdit>(d, "XmlSitemapFileName")->isEnabled());
  });
}

// Template files: an edit of the project's copy back to the program's text
// (apart from blank lines around it) deletes the copy; an untouched template
// writes nothing.
TEST_F(SettingsDialogsTest, ProjectTemplateEditedBackToTheProgramsTextIsDeleted) {
  // The project's own sitemap copy must show with LF only, and OK without an edit must leave the
  // file's bytes, CR LF included, as they were.
  const std::filesystem::path own = CurrentProject().folder / "sitemap.tpl";
  WriteAll(own, "<html>eigene Sitemap</html>\r\n");
  WithProject([](TProjectPreferencesForm& d) {
    auto* field = In<QPlainTextEdit>(d, "sitemap_page");
    EXPECT_EQ(field->toPlainText(), QStringLiteral("<html>eigene Sitemap</html>\n"));
    Ok(d);
  });
  EXPECT_EQ(ReadAll(own), "<html>eigene Sitemap</html>\r\n");

  WithProject([](TProjectPreferencesForm& d) {
    auto* field = In<QPlainTextEdit>(d, "sitemap_page");
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("x"));  // a real edit, then the program's text again
    field->setPlainText(QStringLiteral("\n\n") + QString::fromLatin1(kProgramSitemap) + QStringLiteral("\n"));
    // Marked modified so OK treats the field as changed even though its text ends up as the
    // program's template.
    field->document()->setModified(true);
    Ok(d);
  });
  // Text equal to the program's template, apart from the blank lines around it, deletes the
  // project copy instead of rewriting it.
  EXPECT_FALSE(std::filesystem::exists(own));

  // A default page of its own is written on OK.
  WithProject([](TProjectPreferencesForm& d) {
    auto* field = In<QPlainTextEdit>(d, "def_dw_page");
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("<html>Meine Vorlage</html>"));
    Ok(d);
  });
  // The typed text is written exactly, without a line break added at its end.
  EXPECT_EQ(ReadAll(CurrentProject().folder / "default_doorwaypage.tpl"), "<html>Meine Vorlage</html>");
}

TEST_F(SettingsDialogsTest, StandardsThenAbbrechenChangesNothingAndStandardsThenOkRestores) {
  const std::filesystem::path own = CurrentProject().folder / "default_doorwaypage.tpl";
  // A project default page and two non-default values, with modified cleared so the check after
  // Abbrechen can tell whether anything marked the project.
  WriteAll(own, "<html>eigene Vorlage</html>\r\n");
  Settings().SetText(Setting::DoorwayTitle, "Titel %keyword%");
  Settings().SetText(Setting::FileNameSeparators, "_");
  CurrentProject().modified = false;
  WithProject([](TProjectPreferencesForm& d) {
    // StandardBtn only fills the fields with the defaults; nothing reaches the settings or files
    // before OK.
    In<QPushButton>(d, "StandardBtn")->click();
    EXPECT_EQ(In<QLineEdit>(d, "dw_title")->text(), QStringLiteral("%keyword%"));
    EXPECT_EQ(In<QLineEdit>(d, "fn_sep_char")->text(), QStringLiteral("_-+,"));
    EXPECT_EQ(In<QPlainTextEdit>(d, "def_dw_page")->toPlainText(),
              QString::fromLatin1(kProgramDefaultPage).replace("\r\n", "\n"));
    In<QPushButton>(d, "AbbrechenBtn")->click();
  });
  EXPECT_EQ(Settings().Text(Setting::DoorwayTitle), "Titel %keyword%");
  EXPECT_EQ(Settings().Text(Setting::FileNameSeparators), "_");
  EXPECT_EQ(ReadAll(own), "<html>eigene Vorlage</html>\r\n");
  EXPECT_FALSE(CurrentProject().modified);

  WithProject([](TProjectPreferencesForm& d) {
    In<QPushButton>(d, "StandardBtn")->click();
    Ok(d);
  });
  EXPECT_EQ(Settings().Text(Setting::DoorwayTitle), "%keyword%");
  EXPECT_EQ(Settings().Text(Setting::FileNameSeparators), "_-+,");
  // OK after StandardBtn deletes the project's default page, since its field now holds the
  // program's template.
  EXPECT_FALSE(std::filesystem::exists(own));
}

// The reactivation button deletes the project's dsa.ini on the click itself, so leaving the dialog
// by Escape afterwards cannot bring it back.
TEST_F(SettingsDialogsTest, ReactivationDeletesDsaIniAtOnceEvenWhenTheDialogIsCancelled) {
  const std::filesystem::path dsa = CurrentProject().folder / "dsa.ini";
  WriteAll(dsa, "[dsa_dw_pages_created]\r\nSkip=1\r\n");
  WithProject([&](TProjectPreferencesForm& d) {
    In<QPushButton>(d, "ReactivateDSADialogs")->click();
    EXPECT_FALSE(std::filesystem::exists(dsa));
    Escape(d);
  });
  EXPECT_FALSE(std::filesystem::exists(dsa));
}

TEST_F(SettingsDialogsTest, TipsShowTheTemplateMarkers) {
  QString shown;
  WithProject([&](TProjectPreferencesForm& d) {
    // Set inside the dialog's callback, this one catches the box the Tips button opens over the
    // dialog, records its text and accepts it.
    testing::WhenModal([&](QWidget* box) {
      shown = qobject_cast<QMessageBox*>(box)->text();
      qobject_cast<QMessageBox*>(box)->accept();
    });
    In<QPushButton>(d, "def_dw_page_platzhalter")->click();
  });
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Folgende Angaben können hier verwendet werden:")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("<!--no_css_text-->"))) << shown.toStdString();
}

// The filter dialog writes as the user types and tidies the folder list on
// every way of closing it.
TEST_F(SettingsDialogsTest, FilterDialogEditsMarkTheProjectAndClosingTidiesTheFolders) {
  CurrentProject().modified = false;
  bool reached = false;
  // Each run clicks WebsiteFilterBtn, edits both fields inside the dialog and closes it in the way
  // given by close; the stored texts are checked after the click returns.
  const auto drive = [&](const std::function<void(TWebsiteFilterForm&)>& close) {
    testing::WhenModal([&, close](QWidget* modal) {
      auto* d = qobject_cast<TWebsiteFilterForm*>(modal);
      ASSERT_NE(d, nullptr);
      reached = true;
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Erweiterte Filtereinstellungen"));
      EXPECT_EQ(d->Pages()->tabText(0), QStringLiteral("Verzeichnisse/Dateien ausschließen"));
      EXPECT_EQ(d->Pages()->tabText(1), QStringLiteral("Parameter nicht beachten"));
      EXPECT_EQ(d->Pages()->currentIndex(), 0);
      EXPECT_EQ(d->Dirs()->lineWrapMode(), QPlainTextEdit::NoWrap);
      // Setting the text writes and marks the project at once; the tidying on close trims each
      // line, drops empty lines and a lone "/", strips slashes around a folder and joins the rest
      // with CR LF, giving "shop\r\nsonstige/bilder".
      d->Dirs()->setPlainText(QStringLiteral("  /shop/ \n\n sonstige/bilder  \n/\n"));
      EXPECT_TRUE(CurrentProject().modified);
      CurrentProject().modified = false;
      QTest::keyClicks(d->Params(), QStringLiteral("startpos;highlight"));
      EXPECT_TRUE(CurrentProject().modified);
      close(*d);
    });
    QTest::mouseClick(Main().findChild<QPushButton*>(QStringLiteral("WebsiteFilterBtn")), Qt::LeftButton);
    EXPECT_TRUE(reached);
    EXPECT_EQ(Settings().Text(Setting::FilterDirectories), "shop\r\nsonstige/bilder");
    EXPECT_EQ(Settings().Text(Setting::FilterParameters), "startpos;highlight");
  };
  drive([](TWebsiteFilterForm& d) { d.findChild<QPushButton*>(QStringLiteral("SchliessenBtn"))->click(); });
  // The stored parameters are emptied before the next run, which types the same text again and
  // expects exactly that text.
  Settings().SetText(Setting::FilterParameters, "");
  drive([](TWebsiteFilterForm& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  Settings().SetText(Setting::FilterParameters, "");
  // The third way closes the window with QWidget::close instead of a button or a key.
  drive([](TWebsiteFilterForm& d) { d.close(); });
}

// The introduction must be one label's exact text; all label texts are joined into the failure
// message. The dialog is opened by calling WebsiteFilterBtnClick directly, and the callback
// rejects it.
TEST_F(SettingsDialogsTest, FilterDialogIntroductionIsSpelledRight) {
  testing::WhenModal([](QWidget* modal) {
    QStringList texts;
    for (QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Bei umfangreichen und dynamischen Websites ist es nützlich, den "
                                      "Download der Website einzuschränken.")))
        << texts.join('|').toStdString();
    qobject_cast<QDialog*>(modal)->reject();
  });
  Main().WebsiteFilterBtnClick();
}

}  // namespace
}  // namespace pelmora
