#pragma once
// The page tree beside the keyword list, as a model on the project's page
// index: node paths, finding a page's node, which nodes may be chosen, and
// giving the chosen page to the selected keywords.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "project/PageIndex.h"

namespace pelmora {

class KeywordList;

class PageTree {
 public:
  explicit PageTree(const PageIndex& index) : index_(index) {}

  // The root node "Wurzelverzeichnis"; nothing for an empty tree.
  std::optional<int> Root() const;
  // The node texts below the root, joined with "/" from the top down.
  std::string PagePathOfNode(int node) const;
  // Walks from the root segment by segment (exact text, the first child that
  // matches); the node when every segment was found.
  std::optional<int> SelectPageInTree(std::string_view path) const;
  // Folders (nodes with children other than the root) cannot be chosen.
  bool CanChoose(int node) const;

 private:
  const PageIndex& index_;
};

// The node the tree shows when the keyword selection changes: the page of the
// one selected keyword (the root when it has none), the root without a
// selection. Nothing when several are selected or the page is not in the
// tree: the tree then keeps its selection.
std::optional<int> NodeForKeywordSelection(const KeywordList& list, const PageTree& tree);

// A node chosen in the tree: its path becomes the page of every selected
// keyword whose page differs, each logged with "Erstelle/aktualisiere
// Schlagwort". Nothing happens for the root, without a selection or when the
// project folder does not exist. Returns the number of keywords changed.
std::size_t AssignPageToSelected(KeywordList& list, const PageTree& tree, int node, bool projectFolderExists);

}  // namespace pelmora
