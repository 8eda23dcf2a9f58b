/*
 * Answers page-tree questions from the project's PageIndex by node number: the path of a node, the
 * node of a path, and which nodes may be chosen. The two free functions connect that model to the
 * keyword list's selection.
 */
#include "keywords/PageTree.h"

#include "keywords/KeywordList.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {

std::optional<int> PageTree::Root() const {
  if (index_.TopLevel().empty()) return std::nullopt;
  return index_.TopLevel().front();
}

std::string PageTree::PagePathOfNode(int node) const { return index_.PathOf(node); }

std::optional<int> PageTree::SelectPageInTree(std::string_view path) const {
  std::optional<int> node = Root();
  if (!node) return std::nullopt;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // "shop/a.html" is looked for as the child "shop" of the root, then as "a.html" below that. An
    // empty path, or one with a trailing "/", asks for a child with empty text.
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    std::optional<int> next;
    for (int child : index_.NodeAt(*node).children) {
      if (index_.NodeAt(child).text == segment) {
        next = child;
        break;
      }
    }
    if (!next) return std::nullopt;
    node = next;
    if (slash == std::string_view::npos) return node;
    start = slash + 1;
  }
}

bool PageTree::CanChoose(int node) const { return node == Root() || index_.NodeAt(node).children.empty(); }

std::optional<int> NodeForKeywordSelection(const KeywordList& list, const PageTree& tree) {
  const std::size_t selected = list.SelectedCount();
  if (selected == 0) return tree.Root();
  if (selected > 1) return std::nullopt;
  const std::string& page = list.At(list.Selection().front()).relUrl;
  if (page.empty()) return tree.Root();
  return tree.SelectPageInTree(page);
}

std::size_t AssignPageToSelected(KeywordList& list, const PageTree& tree, int node, bool projectFolderExists) {
  // Keywords that already have the page are skipped and neither logged nor counted, so choosing
  // the same node a second time changes nothing.
  if (!projectFolderExists || node == tree.Root() || list.SelectedCount() == 0) return 0;
  const std::string page = tree.PagePathOfNode(node);
  std::size_t changed = 0;
  for (std::size_t index : list.Selection()) {
    if (list.At(index).relUrl == page) continue;
    list.SetPage(index, page);
    list.Log().LogLine(Tr("Erstelle/aktualisiere Schlagwort \"") + list.At(index).keyword + "\"");
    ++changed;
  }
  return changed;
}

}  // namespace pelmora
