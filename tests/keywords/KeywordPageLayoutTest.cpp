/*
 * These tests pin the keyword page's layout helpers to fixed numbers: the page tree's width, which
 * splitter moves are accepted, when a tree label fits, where page titles start, which popup
 * commands are enabled, and when the tree is greyed or draws titles.
 */
#include <gtest/gtest.h>

#include "keywords/KeywordPageLayout.h"

namespace pelmora {
namespace {

TEST(KeywordPageLayout, TreeTakesAboutFortyPercentOfTheSpaceBetweenTheMargins) {
  EXPECT_EQ(KeywordPageTreeWidth(1000), 422);  // (1000 - 32) x 0.4356 = 421.66
  EXPECT_EQ(KeywordPageTreeWidth(537), 220);   // 505 x 0.4356 = 219.98
  // With 100 pixels, (100 - 32) x 0.4356 is about 29.6, which is below the floor, so the minimum
  // width is returned instead.
  EXPECT_EQ(KeywordPageTreeWidth(100), kPageTreeMinimumWidth);
}

TEST(KeywordPageLayout, SplitterKeepsTheListWiderThanItsMinimumAndTheTreeAtItsOwn) {
  // With 500 pixels of space, tree widths from 60 to 269 are accepted; 59 is below the tree's
  // minimum, and 270 or more leaves the list too narrow.
  struct Case {
    int tree, space;
    bool accepted;
  } cases[] = {{100, 500, true}, {269, 500, true}, {270, 500, false}, {400, 500, false}, {59, 500, false},
               {60, 500, true}};
  for (const Case& c : cases) EXPECT_EQ(KeywordSplitterMoveAccepted(c.tree, c.space), c.accepted) << c.tree;
}

TEST(KeywordPageLayout, LabelHiddenWhenItReachesPastTheRightMargin) {
  // A label at 300 with width 200 passes against 516, and one pixel more fails, so the boundary
  // case still counts as fitting.
  EXPECT_TRUE(PageTreeLabelFits(300, 200, 516));
  EXPECT_FALSE(PageTreeLabelFits(301, 200, 516));
}

TEST(KeywordPageLayout, TitlesStartAtTwoHundredOrFivePixelsAfterTheName) {
  // The result is the larger of 200 and the name's end plus 5: 50 + 5 = 55 gives 200, and 250 + 5
  // gives 255.
  EXPECT_EQ(PageTitleX(50), 200);
  EXPECT_EQ(PageTitleX(250), 255);
}

TEST(KeywordPageLayout, PopupCommandsNeedASelectedKeyword) {
  for (std::size_t selected : {0u, 1u, 3u}) {
    const KeywordPopupEnabling on = KeywordPopupEnablingFor(selected);
    EXPECT_EQ(on.moveUp, selected > 0);
    EXPECT_EQ(on.moveDown, selected > 0);
    EXPECT_EQ(on.googleSearch, selected > 0);
  }
}

// Only exactly one selected keyword in an existing folder un-greys the tree; noTitles then
// suppresses the titles without greying it.
TEST(KeywordPageLayout, TreeIsActiveOnlyForOneKeywordInAnExistingFolder) {
  struct Case {
    std::size_t selected;
    bool folder, noTitles, greyed, titles;
  } cases[] = {{0, true, false, true, false},  {1, true, false, false, true}, {1, true, true, false, false},
               {2, true, false, true, false},  {1, false, false, true, false}};
  for (const Case& c : cases) {
    const PageTreeLook look = PageTreeLookFor(c.selected, c.folder, c.noTitles);
    EXPECT_EQ(look.greyed, c.greyed) << c.selected << c.folder;
    EXPECT_EQ(look.drawTitles, c.titles) << c.selected << c.folder;
  }
}

}  // namespace
}  // namespace pelmora
