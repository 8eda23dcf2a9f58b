// The end of the program on the command line: what a command leaves behind
// after it ran, and where the log goes with --data-dir.
#include <gtest/gtest.h>

#include "CliTestFixture.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class ProgramEndTest : public fixtures::CliCommandTest {
 protected:
  fs::path Logs() const { return root_ / "data" / "logs"; }
  std::string TodaysLog() const { return Read(Logs() / "2007-09-18.log"); }
  std::string LastProject() const {
    const std::string ini = Read(root_ / "data" / "options.ini");
    const std::size_t section = ini.find("[last]\r\nproject=");
    if (section == std::string::npos) return "<none>";
    const std::size_t start = section + 16;
    return ini.substr(start, ini.find("\r\n", start) - start);
  }
};

// A command ends like the desktop program: the closing line, the old daily
// log files deleted, the project it worked on stored as the last one; all of
// it inside the data folder.
TEST_F(ProgramEndTest, CommandEndsTheProgramInsideTheDataFolder) {
  Write(Logs() / "2007-08-19.log", "old\r\n");     // 30 days back: deleted
  Write(Logs() / "2007-08-20.log", "recent\r\n");  // 29 days back: kept
  ASSERT_EQ(Run({"new", "Alpha"}), kExitOk) << err.str();

  EXPECT_FALSE(fs::exists(Logs() / "2007-08-19.log"));
  EXPECT_TRUE(fs::exists(Logs() / "2007-08-20.log"));
  const std::string log = TodaysLog();
  const std::size_t started = log.find("Programm wird gestartet...");
  const std::size_t oldFile = log.find("Alte Logdatei \"2007-08-19.log\" wird gel\xF6scht...");
  const std::size_t ended = log.find("Programm wird beendet...");
  ASSERT_NE(started, std::string::npos) << log;
  ASSERT_NE(ended, std::string::npos) << log;
  ASSERT_NE(oldFile, std::string::npos) << log;
  EXPECT_LT(started, ended);
  EXPECT_LT(ended, oldFile);
  EXPECT_EQ(LastProject(), "Alpha");
  // Nothing of the windows' end (the splash window's setting) is written.
  EXPECT_EQ(Read(root_ / "data" / "options.ini"), "[last]\r\nproject=Alpha\r\n");
  // The user's own application-data folder gets nothing.
  EXPECT_FALSE(fs::exists(root_ / "appdata")) << "written below the application-data folder";
  // The closing lines go to the file only.
  EXPECT_EQ(err.str().find("beendet"), std::string::npos) << err.str();
}

// Which project the next start selects, command after command: the one a
// command opened, renamed or left selected; a command that opens none (or
// fails to open one) leaves the stored name alone.
TEST_F(ProgramEndTest, LastProjectFollowsTheProjectACommandWorkedOn) {
  ASSERT_EQ(Run({"new", "Alpha"}), kExitOk) << err.str();
  ASSERT_EQ(Run({"new", "Beta"}), kExitOk) << err.str();
  struct Step {
    std::vector<std::string> args;
    int exitCode;
    std::string last;
  };
  const std::vector<Step> steps = {
      {{"get", "Alpha", "options/website/@url"}, kExitOk, "Alpha"},
      {{"settings", "get", "global/log_preserve_days"}, kExitOk, "Alpha"},
      {{"get", "Nirgends", "options/website/@url"}, kExitFailed, "Alpha"},
      {{"set", "Beta", "options/website/@url=http://www.example.com/"}, kExitOk, "Beta"},
      {{"rename", "Beta", "Gamma"}, kExitOk, "Gamma"},
      {{"delete", "Gamma"}, kExitOk, "Alpha"},  // the list then selects the first project left
  };
  for (const Step& step : steps) {
    const std::string command = step.args[0] + " " + step.args[1];
    EXPECT_EQ(Run(step.args), step.exitCode) << command << ": " << err.str();
    EXPECT_EQ(LastProject(), step.last) << command;
    // Every run that started the program ended it, failed ones too.
    const std::string log = TodaysLog();
    std::size_t starts = 0, ends = 0;
    for (std::size_t at = 0; (at = log.find("Programm wird gestartet...", at)) != std::string::npos; ++at) ++starts;
    for (std::size_t at = 0; (at = log.find("Programm wird beendet...", at)) != std::string::npos; ++at) ++ends;
    EXPECT_EQ(starts, ends) << command;
  }
}

// A command refused for its arguments never started the program: nothing is
// written at its end.
TEST_F(ProgramEndTest, UsageErrorsEndNothing) {
  ASSERT_EQ(Run({"new", "Alpha"}), kExitOk) << err.str();
  Write(Logs() / "2007-01-01.log", "old\r\n");
  const std::string before = TodaysLog();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "Alpha"}, {"settings", "set", "global/log_preserve_days"}, {"nosuch"}}) {
    EXPECT_EQ(Run(args), kExitUsage) << args[0];
  }
  EXPECT_EQ(TodaysLog(), before);
  EXPECT_TRUE(fs::exists(Logs() / "2007-01-01.log"));
}

// A data folder that cannot be made (a file is in the way) stops the command
// before it starts: an error, exit code 1, and nothing written anywhere.
TEST_F(ProgramEndTest, DataFolderThatCannotBeSetUpStopsTheCommand) {
  Write(root_ / "data", "a file, not a folder");
  EXPECT_EQ(Run({"projects"}), kExitUsage) << "a wrong argument, refused before the program starts";
  EXPECT_NE(err.str().find("could not be set up"), std::string::npos) << err.str();
  EXPECT_EQ(Read(root_ / "data"), "a file, not a folder");
  EXPECT_FALSE(fs::exists(root_ / "appdata"));
}

}  // namespace
}  // namespace pelmora::cli
