/*
 * Keeps the tree of downloaded pages in one vector of nodes. Index 0 is a hidden node whose
 * children are the top-level nodes. A map from parent and text finds folders by exact text, and a
 * parallel vector of flags marks levels whose children may be out of the folders-then-pages order.
 * Insertions bisect ordered levels and search flagged ones linearly. The two cache files are
 * written and read in the same depth-first order, so line n of the titles file belongs to line n
 * of the files file.
 */
#include "project/PageIndex.h"

#include <algorithm>

#include "formats/Cp1252.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

// Strictly greater, so an equal name does not count as sorting after.
bool Greater(std::string_view a, std::string_view b) { return CompareTextNoCase(a, b) > 0; }

// Splits 8-bit text into lines ending at CR, LF or CR LF.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A title holding a line break would shift every later line of the title file.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

std::string PageIndex::LookupKey(int parent, std::string_view text) {
  std::string key = std::to_string(parent);
  // The NUL keeps parent 1 with text "2x" apart from parent 12 with text "x".
  key += '\0';
  key += text;
  return key;
}

void PageIndex::Reset(std::string_view rootText) {
  // Index 0 becomes the hidden top node; nodes_ and unordered_ must stay the same length.
  nodes_.assign(1, Node{});
  unordered_.assign(1, false);
  childByText_.clear();
  AddChild(kTop, 0, rootText, "");
}

// A new node's index is the vector size, and nodes are never removed, so indices stay valid.
// emplace keeps the first child of a given text, so a duplicate never replaces it in the map.
int PageIndex::AddChild(int parent, std::size_t position, std::string_view text, std::string_view title) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(Node{std::string(text), std::string(title), parent, {}});
  unordered_.push_back(false);
  auto& siblings = nodes_[static_cast<std::size_t>(parent)].children;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), index);
  childByText_.emplace(LookupKey(parent, text), index);
  return index;
}

int PageIndex::FindChildByText(int parent, std::string_view text) const {
  const auto found = childByText_.find(LookupKey(parent, text));
  return found == childByText_.end() ? -1 : found->second;
}

// A folder goes before the first child that is a page or a folder sorting after it; with children
// [a/, c/, x.html], folder "b" goes to position 1.
std::size_t PageIndex::FolderInsertPosition(int parent, std::string_view part) const {
  const auto& children = nodes_[static_cast<std::size_t>(parent)].children;
  const auto isAfter = [&](int child) {
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    return node.children.empty() || Greater(node.text, part);
  };
  // On a flagged level the predicate is not monotonic, so bisection could miss; a linear search
  // takes the first match.
  if (unordered_[static_cast<std::size_t>(parent)]) {
    return static_cast<std::size_t>(std::find_if(children.begin(), children.end(), isAfter) -
                                    children.begin());
  }
  return static_cast<std::size_t>(
      std::partition_point(children.begin(), children.end(), [&](int child) { return !isAfter(child); }) -
      children.begin());
}

// A page goes after every folder and before the first page that sorts after it, so a page with an
// equal name lands after the existing one.
std::size_t PageIndex::PageInsertPosition(int parent, std::string_view part) const {
  const auto& children = nodes_[static_cast<std::size_t>(parent)].children;
  const auto isAfter = [&](int child) {
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    return node.children.empty() && Greater(node.text, part);
  };
  if (unordered_[static_cast<std::size_t>(parent)]) {
    return static_cast<std::size_t>(std::find_if(children.begin(), children.end(), isAfter) -
                                    children.begin());
  }
  return static_cast<std::size_t>(
      std::partition_point(children.begin(), children.end(), [&](int child) { return !isAfter(child); }) -
      children.begin());
}

void PageIndex::AddPageToIndex(std::string_view relUrl, std::string_view title) {
  // A tree without a root gets one with empty text.
  if (TopLevel().empty()) AddChild(kTop, 0, "", "");
  int current = TopLevel().front();
  std::size_t start = 0;
  // "docs/a/b.html" yields the folders "docs" and "a" and the page "b.html"; a trailing slash
  // gives a page with empty text.
  for (std::size_t slash = relUrl.find('/'); slash != std::string_view::npos;
       slash = relUrl.find('/', start)) {
    const std::string_view part = relUrl.substr(start, slash - start);
    // Matching is exact, so "Docs" and "docs" become two separate folders.
    int child = FindChildByText(current, part);
    if (child < 0) {
      child = AddChild(current, FolderInsertPosition(current, part), part, "");
    } else if (nodes_[static_cast<std::size_t>(child)].children.empty()) {
      // A page node that becomes a folder breaks the order of its level.
      unordered_[static_cast<std::size_t>(current)] = true;
    }
    current = child;
    start = slash + 1;
  }
  const std::string_view page = relUrl.substr(start);
  // The page is added even when the same path is already present.
  AddChild(current, PageInsertPosition(current, page), page, title);
}

std::string PageIndex::PathOf(int index) const {
  std::vector<std::string_view> parts;
  // Stops below the root, so its text is left out: root, docs, b.html gives "docs/b.html", and the
  // root itself gives "".
  for (int node = index; node > kTop && nodes_[static_cast<std::size_t>(node)].parent != kTop;
       node = nodes_[static_cast<std::size_t>(node)].parent) {
    parts.push_back(nodes_[static_cast<std::size_t>(node)].text);
  }
  std::string path;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!path.empty()) path += '/';
    path += *part;
  }
  return path;
}

std::string PageIndex::FilesText() const {
  std::string text;
  ForEachDepthFirst([&](int index, int depth) {
    // One tab per level, so the root has none.
    text.append(static_cast<std::size_t>(depth), '\t');
    text += nodes_[static_cast<std::size_t>(index)].text;
    text += "\r\n";
  });
  return text;
}

std::string PageIndex::TitlesText() const {
  std::string text;
  ForEachDepthFirst([&](int index, int) {
    // Both texts are built by the same walk, which keeps their lines paired.
    text += OneLine(nodes_[static_cast<std::size_t>(index)].title);
    text += "\r\n";
  });
  return text;
}

void PageIndex::WriteFiles(const std::filesystem::path& projectFolder) const {
  // A cache: when it cannot be written, the next opening rebuilds the index.
  (void)WriteFileAtomically(projectFolder / kFilesName, FilesText());
  (void)WriteFileAtomically(projectFolder / kTitlesName, TitlesText());
}

bool PageIndex::LoadFiles(const std::filesystem::path& projectFolder, std::string_view rootText) {
  std::string files;
  std::string titles;
  // Both files must be readable; otherwise the tree is left as it was.
  if (!ReadWholeFile(projectFolder / kFilesName, files) ||
      !ReadWholeFile(projectFolder / kTitlesName, titles)) {
    return false;
  }
  LoadTexts(files, titles, rootText);
  return true;
}

void PageIndex::LoadTexts(std::string_view filesText, std::string_view titlesText,
                          std::string_view rootText) {
  nodes_.assign(1, Node{});
  unordered_.assign(1, false);
  childByText_.clear();
  const auto titles = SplitLines(titlesText);
  std::vector<int> path;  // path[d]: the last node seen at depth d
  std::size_t line = 0;
  for (std::string_view entry : SplitLines(filesText)) {
    std::size_t tabs = 0;
    while (tabs < entry.size() && entry[tabs] == '\t') ++tabs;
    // A depth that jumps by more than one level hangs below the deepest node so far.
    const std::size_t depth = std::min(tabs, path.size());
    // Lines "r", "\td", "\t\tp", "\tq" put q at depth 1, below r.
    path.resize(depth);
    const int parent = depth == 0 ? kTop : path.back();
    // Missing title lines give empty titles, and surplus title lines are ignored.
    const std::string_view title = line < titles.size() ? titles[line] : std::string_view();
    const auto& siblings = nodes_[static_cast<std::size_t>(parent)].children;
    // Children are appended in file order, without sorting.
    path.push_back(AddChild(parent, siblings.size(), entry.substr(tabs), title));
    ++line;
  }
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Only levels whose file order breaks folders-then-pages order are flagged, so later
    // insertions can still bisect the others.
    unordered_[i] = !ChildrenInNormalOrder(static_cast<int>(i));
  }
  if (!TopLevel().empty()) nodes_[static_cast<std::size_t>(TopLevel().front())].text = std::string(rootText);
}

// False when a folder follows a page, or when two neighbours of the same kind are in descending
// order; equal neighbours pass.
bool PageIndex::ChildrenInNormalOrder(int parent) const {
  const auto& children = nodes_[static_cast<std::size_t>(parent)].children;
  bool inPages = false;
  const Node* previous = nullptr;
  for (int child : children) {
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    const bool isPage = node.children.empty();
    if (inPages && !isPage) return false;
    if (previous != nullptr && isPage == previous->children.empty() && Greater(previous->text, node.text)) {
      return false;
    }
    inPages = inPages || isPage;
    previous = &node;
  }
  return true;
}

}  // namespace pelmora
