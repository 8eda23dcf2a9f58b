/*
 * These tests check the research result list's column captions and cell texts, and removals that
 * wait while a row is being edited. They also check that ticked rows are copied into the keyword
 * list, selected there, unticked, and reported to the change handler. ListOf builds a list whose
 * rows have only their variation set.
 */
#include "keywords/ResearchResultList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeywordTestWorld.h"
#include "keywords/ResearchServices.h"

namespace pelmora {
namespace {

ResearchResultList ListOf(const std::vector<std::string>& variations) {
  ResearchResultList list;
  std::vector<ResearchRow> rows;
  for (const std::string& variation : variations) {
    ResearchRow row;
    row.variation = variation;
    rows.push_back(row);
  }
  list.Assign(std::move(rows));
  return list;
}

std::vector<std::string> Variations(const ResearchResultList& list) {
  std::vector<std::string> texts;
  for (const ResearchRow& row : list.Rows()) texts.push_back(row.variation);
  return texts;
}

// The captions are those of service 2, and a default row shows its placeholder texts in columns 1
// to 3.
TEST(ResearchResultListTest, ColumnsOfARow) {
  EXPECT_EQ(ResearchColumnCaption(0, ResearchServiceAt(2)), "Begriffe");
  EXPECT_EQ(ResearchColumnCaption(1, ResearchServiceAt(2)), "Attraktivit\xE4t");
  EXPECT_EQ(ResearchColumnCaption(2, ResearchServiceAt(2)), "Google");
  EXPECT_EQ(ResearchColumnCaption(3, ResearchServiceAt(2)), "Wordtracker");
  ResearchRow row;
  row.variation = "v";
  EXPECT_EQ(ResearchCellText(row, 0), "v");
  EXPECT_EQ(ResearchCellText(row, 1), "(unbekannt)");
  EXPECT_EQ(ResearchCellText(row, 2), "(bitte warten)");
  EXPECT_EQ(ResearchCellText(row, 3), "?");
}

TEST(ResearchResultListTest, RemovalsWaitWhileARowIsEdited) {
  ResearchResultList list = ListOf({"a", "b", "c", "d", "e"});
  EXPECT_TRUE(list.RemoveOrDefer(1));  // not editing: at once
  EXPECT_EQ(Variations(list), (std::vector<std::string>{"a", "c", "d", "e"}));

  // Once an edit starts, removals are only recorded, and ApplyDeferredRemovals returns 0 until
  // EndEdit is called.
  list.BeginEdit(0);
  EXPECT_FALSE(list.RemoveOrDefer(1));
  EXPECT_FALSE(list.RemoveOrDefer(2));
  EXPECT_EQ(list.ApplyDeferredRemovals(3), 0u);  // still editing: nothing yet
  EXPECT_EQ(list.Count(), 4u);
  list.EndEdit("A");
  // Both waiting rows lay before row 3, which moves up by two.
  EXPECT_EQ(list.ApplyDeferredRemovals(3), 2u);
  EXPECT_EQ(Variations(list), (std::vector<std::string>{"A", "e"}));
  // The waiting removals were used up by the previous call, so nothing is left to apply.
  EXPECT_EQ(list.ApplyDeferredRemovals(1), 0u);
}

TEST(ResearchResultListTest, TickedRowsGoIntoTheKeywordList) {
  testing::KeywordWorld world;
  world.list.AddOrUpdateKeyword("hotel berlin", "alt.html");
  world.list.AddOrUpdateKeyword("andere", "", true);
  // "Hotel Berlin" matches the existing "hotel berlin" regardless of case; "nicht" is never ticked
  // and stays out.
  ResearchResultList list = ListOf({"Hotel Berlin", "hotel mitte", "nicht"});
  list.SetChecked(0, true);
  list.SetChecked(1, true);
  std::vector<std::optional<std::size_t>> changes;
  list.SetChangeHandler([&](std::optional<std::size_t> row) { changes.push_back(row); });

  // The return value counts the two ticked rows, both the updated one and the added one.
  EXPECT_EQ(list.InsertCheckedInto(world.list, "seite.html"), 2u);
  // The same keyword in other letters is updated, not added twice.
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"Hotel Berlin", "andere", "hotel mitte"}));
  EXPECT_EQ(world.project.keywords[0].relUrl, "seite.html");
  EXPECT_EQ(world.project.keywords[2].relUrl, "seite.html");
  // Only the inserted ones are selected, and they are unticked.
  EXPECT_EQ(world.list.Selection(), (std::vector<std::size_t>{0, 2}));
  for (const ResearchRow& row : list.Rows()) EXPECT_FALSE(row.checked);
  // The handler is called once for each row that gets unticked, in row order; the row that was
  // never ticked is not reported.
  EXPECT_EQ(changes, (std::vector<std::optional<std::size_t>>{0, 1}));
  EXPECT_TRUE(world.project.modified);
}

}  // namespace
}  // namespace pelmora
