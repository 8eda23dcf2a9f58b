/*
 * Pure layout and enabling rules for the keyword page: tree width, splitter limits, label fit,
 * title position and which popup and tree states apply for a given selection count.
 */
#include "keywords/KeywordPageLayout.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

int KeywordPageTreeWidth(int pageWidth) {
  const double space = static_cast<double>(pageWidth - 2 * kKeywordPageMargin);
  // The tree gets 0.4356 of the width inside both margins, rounded to the nearest pixel, but never
  // less than kPageTreeMinimumWidth.
  return std::max(kPageTreeMinimumWidth, static_cast<int>(std::lround(space * 0.4356)));
}

bool KeywordSplitterMoveAccepted(int treeWidth, int listAndTreeWidth) {
  // A splitter move is taken only when the tree keeps its minimum and the list keeps strictly more
  // than its minimum width.
  return treeWidth >= kPageTreeMinimumWidth && treeWidth < listAndTreeWidth - kKeywordListMinimumWidth;
}

bool PageTreeLabelFits(int treeLeft, int labelWidth, int pageWidth) {
  return treeLeft + labelWidth <= pageWidth - kKeywordPageMargin;
}

// Places the title 5 pixels right of the node text, never left of kPageTitleMinimumX.
int PageTitleX(int nodeTextRight) { return std::max(kPageTitleMinimumX, nodeTextRight + 5); }

KeywordPopupEnabling KeywordPopupEnablingFor(std::size_t selectedCount) {
  const bool any = selectedCount > 0;
  return {any, any, any};
}

PageTreeLook PageTreeLookFor(std::size_t selectedCount, bool projectFolderExists, bool noTreeviewTitles) {
  // The tree counts as active only with exactly one selected keyword and an existing project
  // folder; the first member is its negation, the second also needs noTreeviewTitles to be false.
  const bool active = selectedCount == 1 && projectFolderExists;
  return {!active, active && !noTreeviewTitles};
}

}  // namespace pelmora
