/*
 * Drives the groups, links and typos commands in-process and checks their exit codes and printed
 * output. Each test starts from project "P" with three keywords. Group and link numbers, group
 * order and keyword links are verified through the list commands. Typo pairs are global: they are
 * read from and written to the data folder without naming a project.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

// A data folder with the project "P" holding three keywords; the groups,
// links and typos commands run against it in-process.
class ExtrasCliTest : public fixtures::CliCommandTest {
 protected:
  // SetUp runs before every test, so each one gets its own project with the same three keywords.
  void SetUp() override {
    ASSERT_EQ(Run({"new", "P"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"keywords", "P", "add", "Kaffee", "Tee", "Kakao"}), kExitOk) << err.str();
  }

  // Returns the standard output even when the exit code is wrong. The expectation records the
  // failure, and the caller's comparison still shows what was printed.
  std::string Output(std::vector<std::string> args) {
    EXPECT_EQ(Run(std::move(args)), kExitOk) << err.str();
    return out.str();
  }
};

TEST_F(ExtrasCliTest, GroupsAreAddedMovedLinkedAndRemoved) {
  // The new group's number is printed. The real newline in the text is listed later as the two
  // characters `\n`.
  EXPECT_EQ(Output({"groups", "P", "add", "Erste\nZeile"}), "1\n");
  EXPECT_EQ(Output({"groups", "P", "add", "Zweite f\xC3\xBCr %keyword%"}), "2\n");
  EXPECT_EQ(Output({"groups", "P", "add", "Dritte"}), "3\n");
  EXPECT_EQ(Run({"groups", "P", "up", "3"}), kExitOk);
  // Columns are position, number and text. Moving number 3 up swaps it with number 2, so position
  // 2 now holds number 3.
  EXPECT_EQ(Output({"groups", "P", "list"}),
            "1\t1\tErste\\nZeile\n2\t3\tDritte\n3\t2\tZweite f\xC3\xBCr %keyword%\n");
  // The keyword "kaffee" matches "Kaffee", so linking is not case-sensitive. Kaffee ends up with
  // groups 2 and 3.
  EXPECT_EQ(Run({"groups", "P", "link", "kaffee", "2"}), kExitOk) << err.str();
  EXPECT_EQ(Run({"groups", "P", "link", "Kaffee", "3"}), kExitOk);
  EXPECT_EQ(Run({"groups", "P", "link", "Tee", "2"}), kExitOk);
  EXPECT_EQ(Output({"keywords", "P", "list"}).find("Kaffee\tindex.html\t2 3\n") != std::string::npos, true)
      << out.str();
  EXPECT_EQ(Run({"groups", "P", "unlink", "Kaffee", "2"}), kExitOk);
  // Removing group 3 also drops it from Kaffee, which is already unlinked from 2 and so is left
  // with no groups.
  EXPECT_EQ(Run({"groups", "P", "remove", "3"}), kExitOk);
  const std::string keywords = Output({"keywords", "P", "list"});
  EXPECT_NE(keywords.find("Kaffee\tindex.html\t\n"), std::string::npos) << keywords;
  EXPECT_NE(keywords.find("Tee\tindex.html\t2\n"), std::string::npos) << keywords;
  // A removed number is not handed out again.
  EXPECT_EQ(Output({"groups", "P", "add", "Vierte"}), "4\n");
  // Clearing also empties every keyword's group list, as Tee's row shows.
  EXPECT_EQ(Run({"groups", "P", "clear"}), kExitOk);
  EXPECT_NE(Output({"keywords", "P", "list"}).find("Tee\tindex.html\t\n"), std::string::npos);
}

TEST_F(ExtrasCliTest, GroupErrorsAndUsage) {
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  // Each case pairs an argument list with its expected exit: bad syntax or option combinations
  // give the usage code, and unknown numbers, keywords, files or projects give the failure code.
  const std::vector<Case> cases = {
      {{"groups", "P"}, kExitUsage},
      {{"groups", "P", "frobnicate"}, kExitUsage},
      {{"groups", "P", "remove", "9"}, kExitFailed},
      {{"groups", "P", "link", "Kaffee", "9"}, kExitFailed},
      {{"groups", "P", "link", "Milch", "1"}, kExitFailed},
      {{"groups", "P", "assign", "--min", "3"}, kExitUsage},
      {{"groups", "P", "assign", "--min", "3", "--max", "63"}, kExitUsage},
      {{"groups", "P", "import", "x.txt", "--newline", "--delimiter", ";"}, kExitUsage},
      {{"groups", "P", "import", "--newline"}, kExitUsage},
      {{"groups", "P", "import", "x.txt", "y.txt"}, kExitUsage},
      {{"groups", "P", "assign", "--seed"}, kExitUsage},
      {{"groups", "P", "assign", "--only-new", "--min", "x", "--max", "3"}, kExitUsage},
      {{"groups", "P", "import", "/nonexistent/groups.txt"}, kExitFailed},
      {{"groups", "Q", "list"}, kExitFailed},
  };
  for (const Case& c : cases) {
    std::string joined;
    // The joined arguments name the failing case in the test output.
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Run(c.args), c.exit) << joined << err.str();
  }
}

TEST_F(ExtrasCliTest, ImportAndAssignWithSeed) {
  const fs::path file = root_ / "groups.txt";
  Write(file, "a##b##c\n");
  // Splitting on "##" gives three groups. The listing shows the second and third texts as the
  // command stored them, with a leading '#'.
  EXPECT_EQ(Output({"groups", "P", "import", file.string(), "--delimiter", "##"}), "3\n");
  EXPECT_EQ(Output({"groups", "P", "list"}), "1\t1\ta\n2\t2\t#b\n3\t3\t#c\n");
  Write(file, "eins\nzwei\n");
  // Two more groups, one per line, make five in all, as the stats below confirm.
  EXPECT_EQ(Output({"groups", "P", "import", file.string(), "--newline", "--append-delimiter"}), "2\n");
  const std::string first = Output({"groups", "P", "assign", "--min", "1", "--max", "3", "--seed", "5"});
  const std::string again = Output({"groups", "P", "assign", "--min", "1", "--max", "3", "--seed", "5"});
  EXPECT_EQ(first, again);
  std::istringstream lines(first);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // Each line is a keyword, a tab and its groups. A tab at the very end would mean an empty
    // group list.
    EXPECT_NE(line.find('\t'), line.size() - 1) << line;  // every keyword got at least one group
  }
  EXPECT_EQ(count, 3);
  // Only keywords without groups: none is left, so nothing changes.
  EXPECT_EQ(Output({"groups", "P", "assign", "--only-new", "--seed", "9"}), first);
  const std::string stats = Output({"groups", "P", "stats"});
  EXPECT_NE(stats.find("Gruppen: 5\n"), std::string::npos) << stats;
  // With 5 groups, 31 is 2^5 − 1, the number of non-empty group sets.
  EXPECT_NE(stats.find("Max. unterschiedliche Konstellationen: 31\n"), std::string::npos);
  EXPECT_NE(stats.find("Beste Anzahl der Gruppen (Empfehlung): 2\n"), std::string::npos);
}

TEST_F(ExtrasCliTest, LinksAreAddedListedAndRemoved) {
  EXPECT_EQ(Run({"links", "P", "add", "http://www."}), kExitFailed);
  EXPECT_EQ(Run({"links", "P", "add", "http://a.example/", "Schuhe & mehr", "--max", "2"}), kExitOk)
      << err.str();
  EXPECT_EQ(Run({"links", "P", "add", "http://b.example/"}), kExitOk);
  // A `--max` of 1000 is a usage error, and so is a second title word or a missing address.
  EXPECT_EQ(Run({"links", "P", "add", "http://c.example/", "--max", "1000"}), kExitUsage);
  EXPECT_EQ(Run({"links", "P", "add", "http://c.example/", "c", "d"}), kExitUsage);
  EXPECT_EQ(Run({"links", "P", "add", "--max", "3"}), kExitUsage);
  EXPECT_EQ(Output({"links", "P", "list"}),
            "1\thttp://a.example/\tSchuhe & mehr\t2\n2\thttp://b.example/\thttp://b.example/\t20\n");
  EXPECT_EQ(Run({"links", "P", "remove", "3"}), kExitFailed);
  EXPECT_EQ(Run({"links", "P", "remove", "1"}), kExitOk);
  // After link 1 is removed, the remaining link is listed as number 1.
  EXPECT_EQ(Output({"links", "P", "list"}), "1\thttp://b.example/\thttp://b.example/\t20\n");
}

TEST_F(ExtrasCliTest, TyposEditTheGlobalListAtOnce) {
  const fs::path data = root_ / "data";
  EXPECT_EQ(Run({"typos", "set", "ie", "ei"}), kExitOk) << err.str();
  EXPECT_EQ(Run({"typos", "set", "\xC3\x9F", "ss"}), kExitOk);
  // Setting an existing "from" replaces its "to" in place rather than adding a second pair.
  EXPECT_EQ(Run({"typos", "set", "ie", "i"}), kExitOk);
  Write(data / "mistakes.add", "<mistakes><mistake from=\"th\" to=\"t\" /></mistakes>");
  // The pair in mistakes.add is merged into the list on this run, and the file is then deleted.
  EXPECT_EQ(Output({"typos", "list"}), "ie\ti\n\xC3\x9F\tss\nth\tt\n");
  EXPECT_FALSE(fs::exists(data / "mistakes.add"));
  EXPECT_EQ(Run({"typos", "remove", "\xC3\x9F"}), kExitOk);
  EXPECT_EQ(Run({"typos", "remove", "\xC3\x9F"}), kExitFailed);
  EXPECT_EQ(Output({"typos", "list"}), "ie\ti\nth\tt\n");
  EXPECT_EQ(Run({"typos", "set", "", "x"}), kExitUsage);
  // A truncated mistakes.xml makes listing fail instead of showing an empty list.
  Write(data / "mistakes.xml", "<mistakes><mistake from=");
  EXPECT_EQ(Run({"typos", "list"}), kExitFailed);
}

}  // namespace
}  // namespace pelmora::cli
