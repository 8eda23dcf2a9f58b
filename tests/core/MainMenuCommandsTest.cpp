// The rules and log commands of the main window's menus.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "app/MainMenuCommands.h"
#include "base/Clock.h"
#include "log/ActivityLog.h"
#include "platform/SecretStore.h"
#include "project/KeywordPageWarning.h"
#include "project/Project.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;

class MainMenuCommandsTest : public ::testing::Test {
 protected:
  // Points every folder of the application into the temporary folder and hands it the fixed clock
  // and the in-memory secret store, which outlive each Application built in a test.
  MainMenuCommandsTest() {
    std::filesystem::create_directories(temp / "program" / "data");
    options.programFolder = temp / "program";
    options.appDataFolder = temp / "appdata";
    options.registryFile = temp / "registry.ini";
    options.clock = &clock;
    options.secretStore = &secrets;
  }
  TempFolder temp;
  ScriptedFrontend ui;
  MemorySecretStore secrets;
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};
  ApplicationOptions options;
};

// Saving today's file needs LogWriteFile; while it is off, SaveLogAs returns false without opening
// a file dialog, as the unchanged dialog count shows.
TEST_F(MainMenuCommandsTest, DailyLogCopyFollowsLogWriteFileAndDoesNothingWhileOff) {
  Application app(ui, options);
  app.Settings().SetBool(GlobalSetting::LogWriteFile, true);
  EXPECT_TRUE(DailyLogCopyEnabled(app.Settings()));
  app.Log().LogLine("Erste Zeile");
  // QueuePath sets the answer the next file dialog gives; nullopt answers as if the user
  // cancelled.
  ui.QueuePath(temp / "tag.log");
  EXPECT_TRUE(SaveLogAs(app, LogToSave::TodaysFile));
  EXPECT_NE(ReadFile(temp / "tag.log").find("Erste Zeile"), std::string::npos);

  app.Settings().SetBool(GlobalSetting::LogWriteFile, false);
  EXPECT_FALSE(DailyLogCopyEnabled(app.Settings()));
  const std::size_t dialogs = ui.fileDialogs.size();
  EXPECT_FALSE(SaveLogAs(app, LogToSave::TodaysFile));
  EXPECT_EQ(ui.fileDialogs.size(), dialogs);
}

TEST_F(MainMenuCommandsTest, WindowLinesGoToTheChosenFileAndAFailureIsShown) {
  Application app(ui, options);
  app.Log().LogLine("Fenster-Zeile");
  ui.QueuePath(temp / "fenster.log");
  EXPECT_TRUE(SaveLogAs(app, LogToSave::WindowLines));
  ASSERT_FALSE(ui.fileDialogs.empty());
  const FileDialogRequest& dialog = ui.fileDialogs.back();
  // The dialog offers a default name and a log and text filter with extension log, asks before
  // overwriting and requires an existing folder; the window lines are written with CRLF ends.
  EXPECT_EQ(dialog.fileName, "Pelmora Logdatei.log");
  EXPECT_EQ(dialog.filter, "Text- und Logdateien|*.log;*.txt|Alle Dateien|*.*");
  EXPECT_EQ(dialog.defaultExtension, "log");
  EXPECT_TRUE(dialog.overwritePrompt);
  EXPECT_TRUE(dialog.pathMustExist);
  EXPECT_NE(ReadFile(temp / "fenster.log").find("Fenster-Zeile\r\n"), std::string::npos);

  // A folder that is not there: an error box, not a silent success.
  const std::size_t messages = ui.messages.size();
  // The chosen folder does not exist, so writing fails, SaveLogAs returns false and exactly one
  // error message is added.
  ui.QueuePath(temp / "fehlt" / "x.log");
  EXPECT_FALSE(SaveLogAs(app, LogToSave::WindowLines));
  ASSERT_EQ(ui.messages.size(), messages + 1);
  EXPECT_EQ(ui.messages.back().kind, MessageKind::Error);

  // Cancelling the dialog writes nothing.
  ui.QueuePath(std::nullopt);
  EXPECT_FALSE(SaveLogAs(app, LogToSave::WindowLines));
}

// The information box shows, and true is returned, only while the downloaded pages list is empty;
// after one page is appended, the result is false and no further message appears.
TEST(KeywordPageWarning, OnlyWhileNoPageWasDownloaded) {
  ScriptedFrontend ui;
  Project project;
  EXPECT_TRUE(WarnWhenSiteNotDownloaded(project, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.messages[0].text,
            "Achtung: Sie haben die Website noch nicht heruntergeladen und k\xF6nnen deshalb die Schlagwortliste "
            "noch nicht erstellen!");
  project.DownloadedPages().Append("index.html");
  EXPECT_FALSE(WarnWhenSiteNotDownloaded(project, ui));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(KeywordPageWarning, AnyChildElementOfTheDownloadedPagesCounts) {
  ScriptedFrontend ui;
  Project project;
  // An empty list element is still "not downloaded".
  project.Root().Items().AppendElement("downloaded_pages");
  EXPECT_TRUE(WarnWhenSiteNotDownloaded(project, ui));
  // Any child element under downloaded_pages counts as a downloaded page, whatever its name.
  project.Root().Items().FindElement("downloaded_pages")->Items().AppendElement("datei");
  EXPECT_FALSE(WarnWhenSiteNotDownloaded(project, ui));
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace pelmora
