#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/Language.h"
#include "formats/Registry.h"
#include "platform/SecretStore.h"
#include "platform/Translation.h"
#include "ui/DesktopProgram.h"
#include "ui/DesktopSession.h"
#include "ui/MainWindow.h"
#include "ui/QtFrontend.h"
#include "ui/QtText.h"
#include "ui/UiTestSupport.h"

namespace pelmora {
namespace {

using testing::TestOptions;
using testing::UiTempFolder;

// The program started with English chosen, with or without the English
// module (the one the build puts next to the program) in its program folder.
class LanguageModuleTest : public ::testing::Test {
 protected:
  void Start(bool withModule) {
    auto options = TestOptions(temp, secrets);
    std::filesystem::create_directories(temp / "program" / "data" / "Laden");
    if (withModule) std::filesystem::copy_file(PELMORA_ENGLISH_MODULE, temp / "program" / "pelmora.ENG");
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, temp / "registry.ini");
    WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", kLanguageEnglish,
                         temp / "registry.ini");
    program = std::make_unique<DesktopProgram>(ui, options);
    program->Start();
  }
  void TearDown() override { InstallTranslation(nullptr); }

  TQuarnelForm& Main() { return program->MainWindow(); }
  QStringList Tabs() {
    QStringList tabs;
    for (int i = 0; i < Main().PageControl()->count(); ++i) tabs << Main().PageControl()->tabText(i);
    return tabs;
  }
  QStringList Menus() {
    QStringList menus;
    for (QAction* menu : Main().menuBar()->actions()) menus << menu->text();
    return menus;
  }
  QString Caption(const char* button) {
    return Main().findChild<QPushButton*>(QString::fromLatin1(button))->text();
  }
  // The message that choosing a language in the menu shows, or nothing. The
  // menu command returns only after its message box is answered, so the watch
  // for the box ends with it.
  QString ChooseLanguage(const char* item) {
    QString shown;
    QTimer watch;
    watch.callOnTimeout([&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    watch.start(10);
    Main().findChild<QAction*>(QString::fromLatin1(item))->trigger();
    watch.stop();
    return shown;
  }
  QString SitemapTitle() { return Main().findChild<QLineEdit*>(QStringLiteral("SitemapTitel"))->text(); }
  int RegistryLanguage() {
    return ReadRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 0, temp / "registry.ini");
  }

  UiTempFolder temp;
  MemorySecretStore secrets;
  QtFrontend ui;
  std::unique_ptr<DesktopProgram> program;
};

TEST_F(LanguageModuleTest, WithTheModuleTheWindowsAndTheCoreSpeakEnglish) {
  Start(true);
  EXPECT_EQ(program->Session().App().Language(), kLanguageEnglish);
  EXPECT_EQ(Tabs(), (QStringList{"Website download", "Define keywords", "Doorway pages: creation", "Integration",
                                 "Upload"}));
  EXPECT_EQ(Menus(), (QStringList{"&Program", "Project", "L&anguage", "&Help"}));
  EXPECT_EQ(Caption("ProjektSpeichern"), QStringLiteral("Save"));
  EXPECT_EQ(Caption("DoorwayErstellen"), QStringLiteral("&Create"));
  EXPECT_EQ(Main().findChild<QAction*>(QStringLiteral("ProjektSpeichernItem"))->text(),
            QStringLiteral("&Save all changes"));
  // A log line of the core, and a text the core gives the windows.
  EXPECT_TRUE(Main().LogMemo()->toPlainText().contains(QStringLiteral("Project folder:")));
  EXPECT_FALSE(Main().LogMemo()->toPlainText().contains(QStringLiteral("Projektverzeichnis")));
  EXPECT_TRUE(Main().findChild<QLabel*>(QStringLiteral("KeywordListCount"))->text().startsWith("Key&words (count: "));
  // The project's defaults follow the language in use.
  EXPECT_EQ(SitemapTitle(), QStringLiteral("Other pages"));

  // Switching takes effect at the next start; the message says so in the language in use.
  EXPECT_EQ(ChooseLanguage("DeutschItem"),
            QStringLiteral("The program language has been changed. Please restart Pelmora."));
  EXPECT_EQ(RegistryLanguage(), kLanguageGerman);
  EXPECT_EQ(Tabs().front(), QStringLiteral("Website download"));
  EXPECT_EQ(ChooseLanguage("EnglischItem"), QString());  // English is in use already
  EXPECT_EQ(RegistryLanguage(), kLanguageEnglish);
}

TEST_F(LanguageModuleTest, WithoutTheModuleEverythingStaysGerman) {
  Start(false);
  EXPECT_EQ(program->Session().App().Language(), kLanguageGerman);
  EXPECT_FALSE(TranslationInstalled());
  EXPECT_EQ(Tabs(), (QStringList{"Website-Download", QString::fromUtf8("Schlagwörter definieren"),
                                 "Doorway-Seiten: Erstellung", "Einbindung", "Upload"}));
  EXPECT_EQ(Menus(), (QStringList{"&Programm", "Projekt", "Spr&ache", "&Hilfe"}));
  EXPECT_EQ(Caption("ProjektSpeichern"), QStringLiteral("Speichern"));
  EXPECT_TRUE(Main().LogMemo()->toPlainText().contains(QStringLiteral("Projektverzeichnis:")));
  EXPECT_EQ(SitemapTitle(), QStringLiteral("Andere Seiten"));
  EXPECT_EQ(ChooseLanguage("EnglischItem"),
            QString::fromUtf8("Die Programmsprache wurde geändert. Pelmora muss neu gestartet werden."));
  EXPECT_EQ(RegistryLanguage(), kLanguageEnglish);
}

// A window text whose German has letters outside ASCII is looked up by its
// Windows-1252 form, the key of the catalogue.
TEST(WindowTexts, LookedUpInTheCatalogueByTheirWindows1252Form) {
  EXPECT_EQ(TrQt("Schlagwörter hinzufügen"), QString::fromUtf8("Schlagwörter hinzufügen"));
  Result<TranslationCatalogue> catalogue = TranslationCatalogue::Parse("de Schlagw\xF6rter hinzuf\xFCgen\ntr Add keywords\n");
  ASSERT_TRUE(catalogue);
  InstallTranslation(std::make_unique<const TranslationCatalogue>(std::move(catalogue).Value()));
  EXPECT_EQ(TrQt("Schlagwörter hinzufügen"), QStringLiteral("Add keywords"));
  EXPECT_EQ(TrQt("Nicht im Katalog: Ä"), QString::fromUtf8("Nicht im Katalog: Ä"));
  InstallTranslation(nullptr);
}

}  // namespace
}  // namespace pelmora
