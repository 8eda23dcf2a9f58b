/*
 * Tests the text groups of a project: numbered texts in project().groups and, per keyword, a
 * space-separated list of group numbers in its groups string. Adding takes the next number from
 * the project's counter, and removing, moving, linking and editing keep those lists consistent and
 * set the modified flag only on real changes. Further tests cover the options of the assignment
 * dialog, import of groups from a text file, statistics, and the seeded random assignment of
 * groups to keywords. GroupWorld opens a project and wraps the calls, and Numbers turns a groups
 * string back into integers for the checks.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/ProjectTestSupport.h"
#include "generation/RunRandom.h"
#include "generation/TextGroupAssign.h"
#include "generation/TextGroupList.h"
#include "generation/TextGroups.h"

namespace pelmora {
namespace {

using testing::ProjectWorld;

// Builds on ProjectWorld and opens the project shop, so project() is the store's current project.
struct GroupWorld : ProjectWorld {
  GroupWorld() {
    store->SelectProjectName("shop");
    store->OpenProject();
  }
  Project& project() { return store->Current(); }
  // Keywords are named k0, k1, and so on, with empty group lists.
  void Keywords(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      project().keywords.push_back(KeywordEntry{"k" + std::to_string(i), "", "", {}});
  }
  void Groups(int count) {
    for (int i = 0; i < count; ++i) AddTextGroup(project(), "Gruppe " + std::to_string(i + 1));
  }
  // Bounds of -1 let AssignGroups use its defaults, and a fixed seed makes the draws repeatable.
  void Assign(bool onlyNew = false, int minimum = -1, int maximum = -1, std::uint64_t seed = 3) {
    RunRandom random(seed);
    AssignGroups(project(), onlyNew, minimum, maximum, {Services(), random});
  }
  // Writes the content to a file in the data folder and imports it; the result is the number of
  // groups made, or empty when nothing was read.
  std::optional<int> Import(const std::string& content, GroupImportOptions options) {
    const auto file = dataFolder / "import.txt";
    testing::WriteFile(file, content);
    return ImportTextGroups(project(), file, options, log);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const TextGroup& group : project().groups) texts.push_back(group.text);
    return texts;
  }
};

// Splits on single spaces; an empty string gives no numbers, and a double space would hand stoi an
// empty piece, which throws.
std::vector<int> Numbers(const std::string& groups) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at < groups.size()) {
    std::size_t end = groups.find(' ', at);
    if (end == std::string::npos) end = groups.size();
    numbers.push_back(std::stoi(groups.substr(at, end - at)));
    at = end + 1;
  }
  return numbers;
}

// RemoveTextGroup takes a list index: index 2 is group 3, and the number 3 also disappears from
// the keyword's list.
TEST(TextGroupList, NumbersComeFromTheCounterAndAreNeverReused) {
  GroupWorld world;
  world.Groups(3);
  world.Keywords(1);
  world.project().keywords[0].groups = "3 2 1";
  RemoveTextGroup(world.project(), 2);
  EXPECT_EQ(world.project().keywords[0].groups, "2 1");
  // Number 3 is free again but the next group gets 4, since the counter only grows.
  EXPECT_EQ(AddTextGroup(world.project(), "neu"), 4);
  // Numbers stay unique past the 8-bit range.
  world.project().groupCounter = 127;
  EXPECT_EQ(AddTextGroup(world.project(), "a"), 128);
  EXPECT_EQ(AddTextGroup(world.project(), "b"), 129);
}

TEST(TextGroupList, RemovingAsksFirst) {
  GroupWorld world;
  world.Groups(2);
  world.Keywords(1);
  world.project().keywords[0].groups = "1 2";
  // Answers are queued before the call; No leaves both groups, Yes removes index 0, which is group
  // 1, and drops 1 from the keyword.
  world.ui.QueueAnswer(ButtonResult::No);
  EXPECT_FALSE(AskAndRemoveTextGroup(world.project(), 0, world.ui));
  EXPECT_EQ(world.project().groups.size(), 2u);
  world.ui.QueueAnswer(ButtonResult::Yes);
  EXPECT_TRUE(AskAndRemoveTextGroup(world.project(), 0, world.ui));
  ASSERT_EQ(world.ui.messages.size(), 2u);
  EXPECT_EQ(world.ui.messages[1].text, "Soll diese Gruppe endg\xFCltig gel\xF6scht werden?");
  EXPECT_EQ(world.ui.messages[1].buttons, MessageButtons::YesNo);
  EXPECT_EQ(world.project().keywords[0].groups, "2");
  ASSERT_EQ(world.project().groups.size(), 1u);
  EXPECT_EQ(world.project().groups[0].id, 2);
}

TEST(TextGroupList, MovingSwapsNeighboursAndKeepsNumbers) {
  GroupWorld world;
  world.Groups(3);
  // Index 0 cannot move up and the last index cannot move down; a move swaps neighbours and the
  // ids travel with their texts.
  EXPECT_FALSE(MoveTextGroup(world.project(), 0, true));
  EXPECT_TRUE(MoveTextGroup(world.project(), 0, false));
  EXPECT_FALSE(MoveTextGroup(world.project(), 2, false));
  EXPECT_EQ(world.project().groups[0].id, 2);
  EXPECT_EQ(world.project().groups[1].id, 1);
}

TEST(TextGroupList, LinkingAndUnlinkingWriteOnlyRealChanges) {
  GroupWorld world;
  world.Keywords(1);
  world.project().modified = false;
  // Numbers are appended in link order and a repeated link is refused; unlinking removes every
  // copy of a number and returns false when it was absent.
  EXPECT_TRUE(LinkKeywordGroup(world.project(), 0, 3));
  EXPECT_TRUE(LinkKeywordGroup(world.project(), 0, 13));
  EXPECT_FALSE(LinkKeywordGroup(world.project(), 0, 3));
  EXPECT_EQ(world.project().keywords[0].groups, "3 13");
  EXPECT_TRUE(world.project().modified);
  EXPECT_FALSE(UnlinkKeywordGroup(world.project(), 0, 1));
  EXPECT_TRUE(UnlinkKeywordGroup(world.project(), 0, 3));
  EXPECT_EQ(world.project().keywords[0].groups, "13");
  world.project().keywords[0].groups = "5 5 6";
  EXPECT_TRUE(UnlinkKeywordGroup(world.project(), 0, 5));
  EXPECT_EQ(world.project().keywords[0].groups, "6");
}

TEST(TextGroupList, TypingWithoutSelectionCreatesTheNextGroup) {
  GroupWorld world;
  world.Groups(2);
  world.project().modified = false;
  // Without a selection, empty text does nothing; other text creates a group with the next number
  // and returns its index.
  EXPECT_EQ(GroupTextEdited(world.project(), std::nullopt, ""), std::nullopt);
  EXPECT_FALSE(world.project().modified);
  EXPECT_EQ(GroupTextEdited(world.project(), std::nullopt, "N"), std::optional<std::size_t>(2));
  ASSERT_EQ(world.project().groups.size(), 3u);
  EXPECT_EQ(world.project().groups[2].id, 3);
  EXPECT_TRUE(world.project().modified);
  world.project().modified = false;
  EXPECT_EQ(GroupTextEdited(world.project(), 2, "N"), std::optional<std::size_t>(2));  // unchanged text
  EXPECT_FALSE(world.project().modified);
  EXPECT_EQ(GroupTextEdited(world.project(), 2, "Neu"), std::optional<std::size_t>(2));
  EXPECT_EQ(world.project().groups[2].text, "Neu");
  EXPECT_TRUE(world.project().modified);
  EXPECT_EQ(GroupTextEdited(world.project(), 2, ""), std::optional<std::size_t>(2));  // emptied, not deleted
  EXPECT_EQ(world.project().groups.size(), 3u);
}

TEST(TextGroupAssignOptions, SpinEditDefaultsAndTheRandomCall) {
  GroupAssignOptions options;
  options.useLength = true;
  // With zero bounds and 70 groups, minimum 1 and maximum 62 are filled in and the length flag is
  // cleared.
  PrepareGroupAssignOptions(options, 70);
  EXPECT_EQ(options.minimum, 1);
  EXPECT_EQ(options.maximum, 62);
  EXPECT_FALSE(options.useLength);
  GroupAssignOptions set{true, true, 3, 5};
  PrepareGroupAssignOptions(set, 4);
  EXPECT_TRUE(set.useLength);  // nothing was zero
  struct Case {
    GroupAssignOptions options;
    std::size_t groups;
    int minimum, maximum;
  };
  // Without the second flag both bounds are -1; with it, 3..5 of 10 groups stays, 6..9 of 4 groups
  // gives 4..4, and 2..-3 gives 1..1.
  for (const Case& c : {Case{{false, false, 3, 5}, 10, -1, -1}, Case{{true, true, 3, 5}, 10, 3, 5},
                        Case{{false, true, 6, 9}, 4, 4, 4}, Case{{false, true, 2, -3}, 4, 1, 1}}) {
    const GroupAssignCall call = RandomGroupAssignCall(c.options, c.groups);
    EXPECT_EQ(call.onlyNew, c.options.onlyUndefinedKeywords);
    EXPECT_EQ(call.minimum, c.minimum);
    EXPECT_EQ(call.maximum, c.maximum);
  }
  // An empty delimiter switches delimiter use off.
  EXPECT_FALSE(MakeGroupImportOptions(true, "", false).useDelimiter);
  EXPECT_TRUE(MakeGroupImportOptions(true, "##", false).useDelimiter);
}

TEST(TextGroupImport, DelimitersSplitThePieces) {
  struct Case {
    std::string content;
    GroupImportOptions options;
    std::vector<std::string> groups;
  };
  // A CR before the LF delimiter is dropped, the third option appends CRLF to each piece, without
  // delimiter LF becomes CRLF and the trailing break goes, and blank pieces are skipped.
  const std::vector<Case> cases = {
      // A delimiter of several characters leaves the rest at the next piece's start.
      {"a##b##c", {true, "##", false}, {"a", "#b", "#c"}},
      {"eins\nzwei\r\ndrei\n", {true, "\n", false}, {"eins", "zwei", "drei"}},
      {"eins\nzwei\n", {true, "\n", true}, {"eins\r\n", "zwei\r\n"}},
      // Without delimiter (or with an empty one) the file is one group.
      {"eins\nzwei\n", {false, "\n", false}, {"eins\r\nzwei"}},
      {"eins;zwei", {true, "", false}, {"eins;zwei"}},
      {";; ;x;", {true, ";", false}, {"x"}},
  };
  for (const Case& c : cases) {
    GroupWorld world;
    const auto count = world.Import(c.content, c.options);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, static_cast<int>(c.groups.size())) << c.content;
    EXPECT_EQ(world.Texts(), c.groups) << c.content;
  }
}

TEST(TextGroupImport, MissingFileDoesNothing) {
  GroupWorld world;
  world.project().modified = false;
  // A missing file gives no count and leaves groups and the modified flag unchanged.
  EXPECT_FALSE(ImportTextGroups(world.project(), world.dataFolder / "none.txt", {}, world.log).has_value());
  EXPECT_TRUE(world.project().groups.empty());
  EXPECT_FALSE(world.project().modified);
}

TEST(TextGroupImport, FilesThatAreNoTextAreRefused) {
  GroupWorld world;
  world.project().modified = false;
  const auto file = world.dataFolder / "import.txt";
  // The explicit length of 14 keeps the NUL byte; a NUL or control bytes mark the file as not
  // text, so an error is returned and nothing is imported.
  for (const std::string& content : {std::string("Erste\nZw\0eite\n", 14), std::string("\x01\x02\x03\x04" "ab\x05")}) {
    testing::WriteFile(file, content);
    std::string error;
    EXPECT_FALSE(ImportTextGroups(world.project(), file, MakeGroupImportOptions(true, "\n", false), world.log, &error));
    EXPECT_TRUE(error.starts_with("Fehler: Die Datei \"")) << error;
    EXPECT_NE(error.find("ist keine Textdatei"), std::string::npos) << error;
    EXPECT_TRUE(world.project().groups.empty());
    EXPECT_FALSE(world.project().modified);
  }
}

TEST(TextGroupStatistics, CountsAndRecommendation) {
  GroupWorld world;
  // Expected recommendations: 0 for no keywords, 1 for one, 7 for 100 and 8 for 128.
  EXPECT_EQ(RecommendedGroupCount(0), 0);
  EXPECT_EQ(RecommendedGroupCount(1), 1);
  EXPECT_EQ(RecommendedGroupCount(100), 7);
  EXPECT_EQ(RecommendedGroupCount(128), 8);
  EXPECT_EQ(ComputeGroupStatistics(world.project()).charactersPerGroup, 0);
  world.Keywords(4);
  AddTextGroup(world.project(), "abc");
  AddTextGroup(world.project(), "abcdefg");
  const TextGroupStatistics statistics = ComputeGroupStatistics(world.project());
  EXPECT_EQ(statistics.keywords, 4u);
  // Characters add up to 3 + 7 = 10 and give 5 per group; two groups give 3 combinations, the
  // non-empty subsets.
  EXPECT_EQ(statistics.characters, 10);
  EXPECT_EQ(statistics.charactersPerGroup, 5);
  EXPECT_EQ(statistics.combinations, 3u);
  world.Groups(70);
  // With 72 groups the combination count stops at the largest signed 64-bit value.
  EXPECT_EQ(ComputeGroupStatistics(world.project()).combinations, 0x7FFFFFFFFFFFFFFFull);
}

TEST(GroupAssignment, ScatteredOrderVisitsEveryKeywordOnce) {
  for (std::size_t count = 1; count <= 40; ++count) {
    std::vector<int> seen(count, 0);
    // Positions are asked from count-1 down to 0, and each keyword index must come out exactly
    // once for every count up to 40.
    for (std::size_t i = count; i-- > 0;) {
      const std::size_t index = ScatteredKeywordIndex(count, i);
      ASSERT_LT(index, count) << count;
      ++seen[index];
    }
    EXPECT_EQ(seen, std::vector<int>(count, 1)) << count;
  }
  // For 10 keywords the last position gives 0, the one before it 4 and the first 5.
  EXPECT_EQ(ScatteredKeywordIndex(10, 9), 0u);
  EXPECT_EQ(ScatteredKeywordIndex(10, 8), 4u);
  EXPECT_EQ(ScatteredKeywordIndex(10, 0), 5u);
}

TEST(GroupAssignment, MinimumFor100KeywordsAnd62Groups) {
  // 100 keywords and 62 groups give a minimum of 18, one keyword with 3 groups gives 0, and 1000
  // keywords give 17.
  EXPECT_EQ(DefaultGroupMinimum(100, 62), 18);
  EXPECT_EQ(DefaultGroupMinimum(1, 3), 0);
  EXPECT_EQ(DefaultGroupMinimum(1000, 62), 17);
  GroupWorld world;
  world.Keywords(100);
  world.Groups(62);
  world.Assign();
  std::set<std::string> combinations;
  for (const KeywordEntry& entry : world.project().keywords) {
    const std::vector<int> numbers = Numbers(entry.groups);
    EXPECT_GE(numbers.size(), 18u);
    // Each keyword gets between 18 and 63 groups, and all 100 combinations must differ.
    EXPECT_LE(numbers.size(), 18u + 45u);
    combinations.insert(entry.groups);
  }
  EXPECT_EQ(combinations.size(), 100u);
  EXPECT_TRUE(world.Logged("Zuteilung abgeschlossen."));
  // With 62 groups no message box appears.
  EXPECT_TRUE(world.ui.messages.empty());
}

TEST(GroupAssignment, OnlyTheFirst62GroupsAreUsed) {
  GroupWorld world;
  world.Keywords(30);
  world.Groups(70);
  // With 70 groups one box says that only the first 62 are used, and no higher number is assigned.
  world.Assign();
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_NE(world.ui.messages[0].text.find("nur die ersten 62 Gruppen"), std::string::npos);
  for (const KeywordEntry& entry : world.project().keywords) {
    for (int number : Numbers(entry.groups)) EXPECT_LE(number, 62);
  }
}

TEST(GroupAssignment, DeletedGroupsAreNotAssigned) {
  GroupWorld world;
  world.Keywords(20);
  world.Groups(3);
  RemoveTextGroup(world.project(), 1);
  // After removing index 1, which is group 2, bounds 1..2 draw only from groups 1 and 3, and each
  // keyword gets at least one.
  world.Assign(false, 1, 2);
  for (const KeywordEntry& entry : world.project().keywords) {
    ASSERT_FALSE(entry.groups.empty());
    for (int number : Numbers(entry.groups)) EXPECT_TRUE(number == 1 || number == 3) << entry.groups;
  }
}

TEST(GroupAssignment, OnlyNewKeepsKeywordsThatHaveGroups) {
  GroupWorld world;
  world.Keywords(5);
  world.Groups(4);
  world.project().keywords[2].groups = "4";
  // Only keywords without groups are filled; keyword 2 keeps its 4.
  world.Assign(true, 1, 4);
  EXPECT_EQ(world.project().keywords[2].groups, "4");
  for (std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_FALSE(world.project().keywords[i].groups.empty());
}

TEST(GroupAssignment, SameSeedSameResultAndNoEndlessDraws) {
  GroupWorld first;
  GroupWorld second;
  for (GroupWorld* world : {&first, &second}) {
    world->Keywords(12);
    world->Groups(5);
    // Both worlds use seed 99 with the same keywords and groups, so every list must match.
    world->Assign(false, -1, -1, 99);
  }
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(first.project().keywords[i].groups, second.project().keywords[i].groups);
  // More forced draws than groups: the draws end once every group is taken.
  GroupWorld world;
  world.Keywords(3);
  world.Groups(2);
  // Ten forced draws from two groups must stop, leaving each keyword a short list.
  world.Assign(false, 10, 10);
  for (const KeywordEntry& entry : world.project().keywords) EXPECT_LE(Numbers(entry.groups).size(), 3u);
}

TEST(GroupAssignment, NothingWithoutGroupsOrKeywords) {
  GroupWorld world;
  world.Keywords(3);
  // Three keywords but no groups: that log text never appears, so the assignment does not start.
  world.Assign();
  EXPECT_FALSE(world.Logged("Teile Gruppen"));
}

}  // namespace
}  // namespace pelmora
