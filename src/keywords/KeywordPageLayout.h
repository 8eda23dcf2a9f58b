#pragma once
// The rules of the keyword page that the window only carries out: how list
// and page tree share the page's width, which pop-up commands apply to the
// current selection, and how the page tree looks for it.

#include <cstddef>

namespace pelmora {

// The page's left and right margins.
inline constexpr int kKeywordPageMargin = 16;
// The page tree is never narrower than this.
inline constexpr int kPageTreeMinimumWidth = 60;
// The list side keeps more than this when the splitter is dragged.
inline constexpr int kKeywordListMinimumWidth = 230;
// Page titles start no further left than this.
inline constexpr int kPageTitleMinimumX = 200;

// The tree side after the window's size changed: round((page width - the two
// margins) x 0.4356), at least the tree's minimum.
int KeywordPageTreeWidth(int pageWidth);

// Dragging the splitter: accepted only while the tree side stays narrower
// than the space of list and tree minus the list's minimum, and not below the
// tree's minimum.
bool KeywordSplitterMoveAccepted(int treeWidth, int listAndTreeWidth);

// The label over the tree sits at the tree's left edge; hidden when it would
// reach past the page's right margin.
bool PageTreeLabelFits(int treeLeft, int labelWidth, int pageWidth);

// Where a page's title is drawn after the node's text.
int PageTitleX(int nodeTextRight);

struct KeywordPopupEnabling {
  bool moveUp = false;
  bool moveDown = false;
  bool googleSearch = false;
};
// "Nach oben", "Nach unten" and the search entry need at least one keyword.
KeywordPopupEnabling KeywordPopupEnablingFor(std::size_t selectedCount);

struct PageTreeLook {
  bool greyed = true;       // drawn with the button-face colour
  bool drawTitles = false;  // the page titles beside the names
};
// Exactly one selected keyword and an existing project folder: the tree is
// drawn with the window colour and, unless the general setting switches them
// off, with the titles.
PageTreeLook PageTreeLookFor(std::size_t selectedCount, bool projectFolderExists, bool noTreeviewTitles);

}  // namespace pelmora
