/*
 * Tests the start-up steps. These cover choosing the data, help and log folders from the program
 * and app-data folders, picking the interface language from translation module files, and deleting
 * aged log files. They also cover the Application object: it reads options.ini, logs the data
 * folder, chooses the start project, writes the splash flag and last project at shutdown, keeps
 * the language and notice flag in a registry file, and asks before closing. Each test works in its
 * own TempFolder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Application.h"
#include "app/Language.h"
#include "app/LogCleanup.h"
#include "app/ProgramFolders.h"
#include "testing/ScriptedFrontend.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "formats/Registry.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
namespace fs = std::filesystem;

// When both candidates hold a data folder, the one below the program folder is used. The German
// help file is program/help/de.chm.
TEST(ProgramFolders, DataFolderBesideTheProgramWinsOverTheUsersOne) {
  TempFolder temp;
  fs::create_directories(temp / "program" / "data");
  fs::create_directories(temp / "appdata" / "Pelmora" / "data");
  const ProgramFolders folders = DetermineProgramFolders(temp / "program", temp / "appdata");
  EXPECT_EQ(folders.dataFolder, temp / "program" / "data");
  EXPECT_EQ(folders.HelpFile(kLanguageGerman), temp / "program" / "help" / "de.chm");
}

// With no data folder beside the program, the data folder is created below appdata/Pelmora and
// copied from program/data-skel, sub-folders included.
TEST(ProgramFolders, NewUserDataFolderIsFilledFromDataSkelWithSubfolders) {
  TempFolder temp;
  WriteFile(temp / "program" / "data-skel" / "sitemap.tpl", "tpl");
  WriteFile(temp / "program" / "data-skel" / "sub" / "deeper.txt", "deep");
  const ProgramFolders folders = DetermineProgramFolders(temp / "program", temp / "appdata");
  EXPECT_EQ(folders.dataFolder, temp / "appdata" / "Pelmora" / "data");
  EXPECT_EQ(ReadFile(folders.dataFolder / "sitemap.tpl"), "tpl");
  EXPECT_EQ(ReadFile(folders.dataFolder / "sub" / "deeper.txt"), "deep");

  // An existing data folder is not filled again.
  fs::remove(folders.dataFolder / "sitemap.tpl");
  // The second call finds the data folder already there and copies nothing, so the removed
  // template stays gone.
  DetermineProgramFolders(temp / "program", temp / "appdata");
  EXPECT_FALSE(fs::exists(folders.dataFolder / "sitemap.tpl"));
}

TEST(ProgramFolders, InstalledProgramFindsItsSharedFilesBeforeAnyParentsFiles) {
  // <prefix>/bin/pelmora-cli with <prefix>/share/pelmora/, installed below a
  // folder that also holds a source tree's data-skel/ and help/.
  TempFolder temp;
  const fs::path bin = temp / "prefix" / "bin";
  const fs::path share = temp / "prefix" / "share" / "pelmora";
  fs::create_directories(bin);
  WriteFile(temp / "data-skel" / "sitemap.tpl", "source tree");
  WriteFile(temp / "help" / "de" / "index.html", "source tree");
  WriteFile(share / "data-skel" / "sitemap.tpl", "installed");
  WriteFile(share / "help" / "de" / "index.html", "installed");

  // Both lookups check bin's prefix/share/pelmora before the parent folders of bin, so the
  // installed copies win over the source tree in temp.
  EXPECT_EQ(FindDataSkel(bin), share / "data-skel");
  EXPECT_EQ(FindHelpFolder(bin), share / "help");
  const ProgramFolders folders = DetermineProgramFolders(bin, temp / "appdata");
  // The new user data folder is filled from the installed data-skel, not from the source tree's.
  EXPECT_EQ(ReadFile(folders.dataFolder / "sitemap.tpl"), "installed");
  EXPECT_EQ(folders.HelpLanguageFolder(kLanguageGerman), share / "help" / "de");

  // Files beside the program still come first.
  WriteFile(bin / "data-skel" / "sitemap.tpl", "beside");
  EXPECT_EQ(FindDataSkel(bin), bin / "data-skel");
  // Without an installed copy a build folder finds the source tree's.
  fs::remove_all(share);
  fs::remove_all(bin / "data-skel");
  // With no copy beside the program and no installed one, the search climbs to temp, two levels
  // above bin, and takes the source tree's folders.
  EXPECT_EQ(FindDataSkel(bin), temp / "data-skel");
  EXPECT_EQ(FindHelpFolder(bin), temp / "help");
}

TEST(ProgramFolders, LogsFolderBesideTheProgramOrCreatedBelowAppData) {
  TempFolder temp;
  ProgramFolders folders = DetermineProgramFolders(temp / "program", temp / "appdata", temp / "data");
  // LogsFolder is worked out on each call. Without program/logs, it creates and returns
  // appdata/Pelmora/logs. Once program/logs exists, a later call returns that folder instead.
  EXPECT_EQ(folders.LogsFolder(), temp / "appdata" / "Pelmora" / "logs");
  EXPECT_TRUE(fs::is_directory(temp / "appdata" / "Pelmora" / "logs"));
  fs::create_directories(temp / "program" / "logs");
  EXPECT_EQ(folders.LogsFolder(), temp / "program" / "logs");
}

TEST(Language, GermanUnlessAModuleForTheLanguageIsThere) {
  TempFolder temp;
  const fs::path exe = temp / "pelmora";
  // ChooseLanguage takes a requested language, the system's language (used when the first is 0)
  // and the program path. A language other than German needs a module file named after the
  // program.
  EXPECT_EQ(ChooseLanguage(2057, 1031, exe).language, kLanguageGerman);  // no module: German
  EXPECT_EQ(ChooseLanguage(0, 1031, exe).language, kLanguageGerman);
  EXPECT_EQ(ChooseLanguage(12345, 1031, exe).language, kLanguageGerman);

  // With pelmora.EN present, the requested value, or the system value when the request is 0, gives
  // English and the module path.
  WriteFile(temp / "pelmora.EN", "");
  const LanguageChoice twoLetters = ChooseLanguage(2057, 1031, exe);
  EXPECT_EQ(twoLetters.language, kLanguageEnglish);
  EXPECT_EQ(twoLetters.module, temp / "pelmora.EN");
  EXPECT_EQ(ChooseLanguage(0, 2057, exe).language, kLanguageEnglish);  // 0: the system's language

  WriteFile(temp / "pelmora.ENG", "");
  // When both a three-letter and a two-letter module exist, the three-letter .ENG file is chosen.
  EXPECT_EQ(ChooseLanguage(2057, 1031, exe).module, temp / "pelmora.ENG");
}

TEST(LogCleanup, DeletesFilesOfTheAgeLimitAndKeepsOthers) {
  TempFolder temp;
  ScriptedFrontend ui;
  const LocalDateTime today{2007, 9, 18, 12, 0, 0};
  FixedClock clock(today);
  ActivityLog log(ui, clock, [&] { return temp.Path(); });
  log.SetWriteFile(false);
  for (const char* name : {"2007-08-19.log", "2007-08-20.log", "2007-10-18.log", "notes.log", "2007-02-30.log",
                           "2007-08-01.txt"})
    WriteFile(temp / name, "x");
  // Log files named by a date 30 or more days before or after today are deleted. Names that are
  // not a valid date, or that do not end in .log, are left alone.
  DeleteOldLogFiles(temp.Path(), 30, today, log);
  EXPECT_FALSE(fs::exists(temp / "2007-08-19.log"));  // 30 days back
  EXPECT_TRUE(fs::exists(temp / "2007-08-20.log"));   // 29 days back
  EXPECT_FALSE(fs::exists(temp / "2007-10-18.log"));  // 30 days ahead
  EXPECT_TRUE(fs::exists(temp / "notes.log"));
  EXPECT_TRUE(fs::exists(temp / "2007-02-30.log"));   // no valid date
  EXPECT_TRUE(fs::exists(temp / "2007-08-01.txt"));
}

// Every Application here gets paths below temp, the fixed clock at 14:03:59 and the in-memory
// secret store. Registry reads and writes go to registry.ini in temp.
class ApplicationTest : public ::testing::Test {
 protected:
  TempFolder temp;
  ScriptedFrontend ui;
  MemorySecretStore secrets;
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};

  ApplicationOptions Options() {
    ApplicationOptions options;
    options.programFolder = temp / "program";
    options.appDataFolder = temp / "appdata";
    options.registryFile = temp / "registry.ini";
    options.clock = &clock;
    options.secretStore = &secrets;
    return options;
  }
  fs::path Options_ini() { return temp / "program" / "data" / "options.ini"; }
  fs::path LogsFolder() { return temp / "appdata" / "Pelmora" / "logs"; }
  // A module installed by a test must not make the next test English.
  void TearDown() override { InstallTranslation(nullptr); }
};

TEST_F(ApplicationTest, StartReadsSettingsAndLogsTheDataFolder) {
  fs::create_directories(temp / "program" / "data");
  WriteFile(Options_ini(), "[global]\r\nlog_preserve_days=5\r\n");
  Application app(ui, Options());
  EXPECT_EQ(app.Settings().Int(GlobalSetting::LogPreserveDays), 5);
  EXPECT_EQ(app.Language(), kLanguageGerman);
  const std::string dataFolder = (temp / "program" / "data").string();
  EXPECT_EQ(ui.logWindow, (std::vector<std::string>{"14:03:59:\tProjektverzeichnis:", "\t" + dataFolder, ""}));
  // Today's log file begins with the start message and uses CRLF line ends. The log window gets
  // the time-stamped header, the folder on its own tab-indented line, and an empty line.
  EXPECT_EQ(ReadFile(LogsFolder() / "2007-09-18.log"),
            "14:03:59:\tProgramm wird gestartet...\r\n\r\n14:03:59:\tProjektverzeichnis:\r\n\t" + dataFolder +
                "\r\n\r\n");
}

// The command-line project wins when it is in the list, then the [last] project from options.ini,
// then the first entry. An empty list gives an empty name.
TEST_F(ApplicationTest, StartProjectFromCommandLineThenLastThenFirst) {
  fs::create_directories(temp / "program" / "data");
  WriteFile(Options_ini(), "[last]\r\nproject=Zwei\r\n");
  const std::vector<std::string> list{"Eins", "Zwei", "Drei"};
  auto options = Options();
  options.commandLineProject = "Drei";
  EXPECT_EQ(Application(ui, options).ChooseStartProject(list), "Drei");
  options.commandLineProject = "Unbekannt";  // not in the list: ignored
  EXPECT_EQ(Application(ui, options).ChooseStartProject(list), "Zwei");
  WriteFile(Options_ini(), "[last]\r\nproject=Weg\r\n");
  // A last project that is no longer in the list falls back to the first entry.
  EXPECT_EQ(Application(ui, options).ChooseStartProject(list), "Eins");
  EXPECT_EQ(Application(ui, options).ChooseStartProject({}), "");
}

TEST_F(ApplicationTest, SlowStartTurnsTheSplashOnAndTheEndWritesItWithTheLastProject) {
  fs::create_directories(temp / "program" / "data");
  WriteFile(LogsFolder() / "2007-01-01.log", "old");
  auto options = Options();
  // A start time 800 ms in the past makes FinishStartup treat the start as slow, so
  // splash_screen=1 is written. By the end the January log is deleted and named in today's log,
  // and [last] holds the selected project.
  options.startTime = std::chrono::steady_clock::now() - std::chrono::milliseconds(800);
  {
    Application app(ui, options);
    app.FinishStartup();
    app.SetSelectedProject("Meins");
    app.Shutdown();
  }
  const std::string ini = ReadFile(Options_ini());
  EXPECT_NE(ini.find("splash_screen=1\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[last]\r\nproject=Meins\r\n"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(LogsFolder() / "2007-01-01.log"));
  const std::string todaysLog = ReadFile(LogsFolder() / "2007-09-18.log");
  EXPECT_NE(todaysLog.find("Alte Logdatei \"2007-01-01.log\" wird gel\xF6scht..."), std::string::npos);
  EXPECT_NE(todaysLog.find("Programm wird beendet..."), std::string::npos);
}

// With no earlier start time, the start counts as quick and splash_screen=0 is written.
TEST_F(ApplicationTest, QuickStartLeavesTheSplashOff) {
  fs::create_directories(temp / "program" / "data");
  {
    Application app(ui, Options());
    app.FinishStartup();
    app.Shutdown();
  }
  EXPECT_NE(ReadFile(Options_ini()).find("splash_screen=0"), std::string::npos);
  EXPECT_EQ(ReadFile(Options_ini()).find("[last]"), std::string::npos);  // no project selected
}

TEST_F(ApplicationTest, RegistryLanguageWithoutModuleGivesGerman) {
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 2057, temp / "registry.ini");
  // The language stored in the registry file is used only once a matching module lies beside the
  // program. The same value first gives German, then English after pelmora.ENG is written.
  EXPECT_EQ(Application(ui, Options()).Language(), kLanguageGerman);
  WriteFile(temp / "program" / "pelmora.ENG", "");
  EXPECT_EQ(Application(ui, Options()).Language(), kLanguageEnglish);
}

TEST_F(ApplicationTest, ChoosingTheLanguageInUseWritesItWithoutAMessage) {
  Application app(ui, Options());
  // Choosing the language already in use still writes it to the registry but shows nothing.
  // Choosing another language shows the restart message once.
  app.SetLanguage(kLanguageGerman);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 0, temp / "registry.ini"),
            kLanguageGerman);
  app.SetLanguage(kLanguageEnglish);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Die Programmsprache wurde ge\xE4ndert. Pelmora muss neu gestartet werden.");
}

TEST_F(ApplicationTest, EnglishModuleTranslatesMessagesAndLogLines) {
  fs::create_directories(temp / "program" / "data");
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 2057, temp / "registry.ini");
  // The module consists of "de" lines with the German text, each followed by a "tr" line with its
  // translation. A line break inside the text is written as a "\r\n" escape.
  WriteFile(temp / "program" / "pelmora.EN",
            "de Projektverzeichnis:\\r\\n\r\n"
            "tr Project folder:\\r\\n\r\n"
            "de Die Programmsprache wurde ge\xE4ndert. Pelmora muss neu gestartet werden.\r\n"
            "tr The program language has been changed. Pelmora must be restarted.\r\n");
  {
    Application app(ui, Options());
    EXPECT_EQ(app.Language(), kLanguageEnglish);
    EXPECT_EQ(ui.logWindow.at(0), "14:03:59:\tProject folder:");
    // Switching to German shows the restart message in the translation that is in use, English.
    app.SetLanguage(kLanguageGerman);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The program language has been changed. Pelmora must be restarted.");
  }
  // A broken module: German, and the reason in the log.
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 2057, temp / "registry.ini");
  // A "tr" line with no "de" line before it makes the module unusable, so the program stays German
  // and the reason appears as a warning in the log.
  WriteFile(temp / "program" / "pelmora.EN", "tr stray\n");
  // Clears what the front end recorded, so the checks that follow see only the second start.
  ui.logWindow.clear();
  ui.messages.clear();
  Application app(ui, Options());
  EXPECT_EQ(app.Language(), kLanguageGerman);
  EXPECT_EQ(ui.logWindow.at(0), "14:03:59:\tProjektverzeichnis:");
  EXPECT_TRUE(std::any_of(ui.logWindow.begin(), ui.logWindow.end(), [](const std::string& line) {
    return line.find("Warnung: ") != std::string::npos && line.find("translation without German text") != std::string::npos;
  }));
}

TEST_F(ApplicationTest, NoticeIsShownAtTheFirstStartOnly) {
  // The first Application shows the warning and writes warning=1 to the registry file, so the
  // second one shows nothing.
  Application(ui, Options()).ShowOneTimeNotice();
  Application(ui, Options()).ShowOneTimeNotice();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_TRUE(ui.messages[0].text.starts_with("Bitte beachten Sie:\r\n\r\nPelmora soll nicht f\xFCr"));
  EXPECT_TRUE(ui.messages[0].text.ends_with("zu erstellen wie m\xF6glich, sodass auch Abmahnungen verhindert "
                                            "werden. Bitte aktualisieren Sie Pelmora regelm\xE4\xDFig, da die "
                                            "Doorway-Seiten mit neuen Versionen verbessert werden. Empfehlenswert "
                                            "ist hierzu der E-Mail-Newsletter."));
  EXPECT_EQ(ReadRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 0, temp / "registry.ini"), 1);
}

TEST_F(ApplicationTest, ClosingCancelsAndAsksAboutUnsavedChanges) {
  Application app(ui, Options());
  int cancels = 0;
  ScopedCancelHook hook(app.Flags(), [&] { ++cancels; });
  int saves = 0;
  auto save = [&] { return ++saves, true; };

  // The first argument tells whether there are unsaved changes. Without them, no question is asked
  // and closing is allowed. With them, Cancel refuses, No closes without saving, and Yes saves and
  // closes only if the save returns true.
  EXPECT_TRUE(app.ConfirmClose(false, save));
  EXPECT_TRUE(ui.messages.empty());
  ui.QueueAnswer(ButtonResult::Cancel);
  EXPECT_FALSE(app.ConfirmClose(true, save));
  ui.QueueAnswer(ButtonResult::No);
  EXPECT_TRUE(app.ConfirmClose(true, save));
  EXPECT_EQ(saves, 0);
  ui.QueueAnswer(ButtonResult::Yes);
  EXPECT_TRUE(app.ConfirmClose(true, save));
  EXPECT_EQ(saves, 1);
  ui.QueueAnswer(ButtonResult::Yes);
  EXPECT_FALSE(app.ConfirmClose(true, [] { return false; }));  // a failed save keeps the program open
  // Five calls give five cancels: the hook runs on every call, including when nothing is unsaved
  // and when closing is refused.
  EXPECT_EQ(cancels, 5);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
}

}  // namespace
}  // namespace pelmora
