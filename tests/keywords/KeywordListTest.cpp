/*
 * Tests KeywordList's add, update, edit, remove and move commands through the fixture's project
 * and log. It also tests CompareListViewTexts, the comparison its sort uses. Keywords match
 * without regard to case, so adding a known one updates that entry. The tests check which fields
 * are kept, what is selected afterwards and when the project is marked modified. The comparison
 * cases give pairs with the expected sign.
 */
#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/ListViewCompare.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

TEST(KeywordList, AddingAnExistingKeywordUpdatesItInsteadOfAddingASecond) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("hotel berlin", "a.html", false, false, "1 2");
  world.project.modified = false;
  // The same words in another case update entry 0 and still mark the project modified.
  const std::size_t index = world.list.AddOrUpdateKeyword("Hotel Berlin");
  EXPECT_EQ(index, 0u);
  ASSERT_EQ(world.list.Count(), 1u);
  EXPECT_EQ(world.list.At(0).keyword, "Hotel Berlin");
  EXPECT_EQ(world.list.At(0).relUrl, "a.html");  // no page given: kept
  EXPECT_EQ(world.list.At(0).groups, "1 2");     // no groups given: kept
  EXPECT_TRUE(world.project.modified);
  EXPECT_TRUE(world.Logged("Erstelle Schlagwort \"hotel berlin\""));
  EXPECT_TRUE(world.Logged("Aktualisiere Schlagwort \"Hotel Berlin\""));

  world.list.AddOrUpdateKeyword("HOTEL BERLIN", "b.html", false, false, "3");
  EXPECT_EQ(world.list.At(0).relUrl, "b.html");
  EXPECT_EQ(world.list.At(0).groups, "3");
  // The count text is built from the number of entries, here 1.
  EXPECT_EQ(world.list.CountText(), "Schlag&w\xF6rter (Anzahl: 1):");
}

TEST(KeywordList, NewEntriesGetTheIndexFileAndEmptyTextBecomesThePlaceholderText) {
  KeywordWorld world;
  // The index file setting supplies the page of new entries.
  world.project.settings.SetText(Setting::WebsiteIndexFile, "start.htm");
  world.list.AddOrUpdateKeyword("a");
  const std::size_t added = world.list.NewKeyword();
  EXPECT_EQ(world.list.At(0).relUrl, "start.htm");
  // NewKeyword stores the placeholder text as the keyword, selects the entry and starts editing
  // it.
  EXPECT_EQ(world.list.At(added).keyword, "(Schlagwort)");
  EXPECT_EQ(world.list.Selection(), std::vector<std::size_t>{added});
  EXPECT_EQ(world.list.EditingIndex(), added);
  // A second "new" updates the same entry.
  world.list.NewKeyword();
  EXPECT_EQ(world.list.Count(), 2u);
}

TEST(KeywordList, UpdateTakesTheLastOfSeveralMatches) {
  KeywordWorld world;
  // Entries that differ only in case can come from an older document.
  world.project.keywords = {{"Ferien", "", "", {}}, {"FERIEN", "", "", {}}};
  world.list.Reload();
  // Both entries match "ferien". The one at the higher index, 1, is updated, and the first keeps
  // its spelling.
  EXPECT_EQ(world.list.AddOrUpdateKeyword("ferien", "x.html"), 1u);
  EXPECT_EQ(world.list.At(1).keyword, "ferien");
  EXPECT_EQ(world.list.At(0).keyword, "Ferien");
}

TEST(KeywordList, RemovingOneSelectsTheFollowingEntryAndSeveralSelectNothing) {
  KeywordWorld world;
  for (const char* k : {"a", "b", "c", "d"}) world.list.AddOrUpdateKeyword(k);
  world.list.SelectOnly(1);
  // RemoveSelected returns how many entries went.
  EXPECT_EQ(world.list.RemoveSelected(), 1u);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(world.list.Selection(), std::vector<std::size_t>{1});  // "c"

  world.list.SelectOnly(2);  // the last entry: nothing follows it
  world.list.RemoveSelected();
  EXPECT_TRUE(world.list.Selection().empty());

  world.list.Select(0);
  world.list.Select(1);
  world.list.RemoveSelected();
  // Removing two selected rows leaves no selection, unlike removing a single one.
  EXPECT_EQ(world.list.Count(), 0u);
  EXPECT_TRUE(world.list.Selection().empty());
  // Last first.
  const auto log = world.LogTexts();
  ASSERT_GE(log.size(), 2u);
  // The higher index goes first: "c" at index 1 is logged before "a" at index 0.
  EXPECT_EQ(log[log.size() - 2], "L\xF6sche Schlagwort \"c\"");
  EXPECT_EQ(log.back(), "L\xF6sche Schlagwort \"a\"");

  world.project.modified = false;
  EXPECT_EQ(world.list.RemoveSelected(), 0u);  // nothing selected
  // Removing nothing leaves modified unchanged.
  EXPECT_FALSE(world.project.modified);
}

TEST(KeywordList, EditingToEmptyRemovesAndFindsTheRenamedEntry) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("a");
  world.list.AddOrUpdateKeyword("b");
  world.list.FinishEditing(0, "Neu");
  EXPECT_EQ(world.list.FindLastNoCase("neu"), 0u);
  // After the rename the old text "a" gives an empty result.
  EXPECT_FALSE(world.list.FindLastNoCase("a"));
  world.list.SelectOnly(0);
  world.list.FinishEditing(0, "");
  EXPECT_EQ(world.Keywords(), std::vector<std::string>{"b"});
}

TEST(KeywordList, MovingStopsAtTheEndsWithoutSettingModified) {
  KeywordWorld world;
  for (const char* k : {"a", "b", "c"}) world.list.AddOrUpdateKeyword(k);
  world.project.modified = false;
  world.list.SelectOnly(0);
  // Moving up from the top and down from the bottom return false and leave modified unset.
  EXPECT_FALSE(world.list.MoveSelectedUp());
  world.list.SelectOnly(2);
  EXPECT_FALSE(world.list.MoveSelectedDown());
  EXPECT_FALSE(world.project.modified);

  world.list.SelectOnly(0);
  EXPECT_TRUE(world.list.MoveSelectedDown());
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(world.list.Selection(), std::vector<std::size_t>{1});
  EXPECT_TRUE(world.project.modified);

  world.list.Select(2);  // two selected: no move
  EXPECT_FALSE(world.list.MoveSelectedUp());
  // The index follows the move.
  EXPECT_EQ(world.list.FindLastNoCase("A"), 1u);
}

TEST(KeywordList, SortUsesTheListViewComparisonAndKeepsTheSelection) {
  KeywordWorld world;
  // These are number-like and word keywords mixed. The loop below checks that each neighbouring
  // pair is in CompareListViewTexts order, not a fixed sequence.
  for (const char* k : {"b", "10", "a2", "9", "1,5", "A"}) world.list.AddOrUpdateKeyword(k);
  world.list.SelectOnly(0);  // "b"
  world.list.SortAlphabetically();
  // Numbers among themselves, then texts; numbers and texts mixed compare as text.
  const auto sorted = world.Keywords();
  // The selected entry is found again by its keyword after the sort.
  EXPECT_EQ(world.list.At(world.list.Selection().front()).keyword, "b");
  EXPECT_TRUE(world.Logged("Die Schlagwort-Liste wurde alphabetisch sortiert."));
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_LE(CompareListViewTexts(sorted[i - 1], sorted[i]), 0) << sorted[i - 1] << " / " << sorted[i];
  }
}

TEST(ListViewCompare, DatesThenNumbersThenText) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"1,5", "9", -1},          {"9", "10", -1},         {"10", "1.5", 1},     // numbers, either separator
      {"-2", "1", -1},           {" 3 ", "3", 0},                                // control characters trimmed
      {"a", "a2", -1},           {"a2", "b", -1},         {"B", "a", 1},        // text, prefix first
      {"Hotel", "hOTEL", 0},                                                     // case does not matter
      {"02.01.2007", "31.12.2006", 1},                                           // dates, not text
      {"1.2.3", "1.2.4", -1},    {"\xC4pfel", "\xE4pfel", 0},
      {"10 zimmer", "9 zimmer", 1},                                              // leading number
  };
  // Only the sign is compared, via (result > 0) - (result < 0).
  for (const Case& c : cases) {
    const int result = CompareListViewTexts(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
  // For dates the result is the difference in days: from 31.12.2006 to 02.01.2007 is 2.
  EXPECT_EQ(CompareListViewTexts("02.01.2007", "31.12.2006"), 2);  // whole days
}

}  // namespace
}  // namespace pelmora
