#pragma once
// The page index: the tree of downloaded pages that the page tree of the main
// window shows, with one title per node, and its two cache files files.dat and
// file_titles.dat in the project folder.
//
// Every page's relative URL is split at "/": each part but the last is a folder
// node, the last part a page node. Each level lists its folders first, then its
// pages, both in case-insensitive alphabetical order.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

class PageIndex {
 public:
  struct Node {
    std::string text;
    std::string title;  // a page's title; empty for the root and folders
    int parent = -1;
    std::vector<int> children;
  };

  static constexpr const char* kFilesName = "files.dat";
  static constexpr const char* kTitlesName = "file_titles.dat";

  // Empties the tree and adds the root node with the given text.
  void Reset(std::string_view rootText);

  // Inserts one page below the root (the root is created when the tree has
  // none). Folders on the way are found by exact text or inserted.
  void AddPageToIndex(std::string_view relUrl, std::string_view title);

  // Top-level nodes (normally exactly one, the root).
  const std::vector<int>& TopLevel() const { return nodes_[kTop].children; }
  const Node& NodeAt(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // Number of visible nodes (the root included).
  std::size_t NodeCount() const { return nodes_.size() - 1; }
  // The page's relative URL: the texts of its nodes below the root, joined by "/".
  std::string PathOf(int index) const;

  // Visits the visible nodes depth-first: visit(index, depth), the root at depth 0.
  template <typename Visit>
  void ForEachDepthFirst(Visit&& visit) const;

  // The contents of files.dat and file_titles.dat (8-bit text, CR LF).
  std::string FilesText() const;
  std::string TitlesText() const;
  // Writes both files into the folder; failures are ignored, as the files are
  // only a cache that is rebuilt when missing.
  void WriteFiles(const std::filesystem::path& projectFolder) const;

  // Loads the tree from the two files; false when either is missing or
  // unreadable. A present root node gets rootText, whatever the file holds.
  bool LoadFiles(const std::filesystem::path& projectFolder, std::string_view rootText);
  // The same from texts in memory.
  void LoadTexts(std::string_view filesText, std::string_view titlesText, std::string_view rootText);

 private:
  static constexpr int kTop = 0;  // hidden node that holds the top-level nodes

  int AddChild(int parent, std::size_t position, std::string_view text, std::string_view title);
  int FindChildByText(int parent, std::string_view text) const;
  std::size_t FolderInsertPosition(int parent, std::string_view part) const;
  std::size_t PageInsertPosition(int parent, std::string_view part) const;
  bool ChildrenInNormalOrder(int parent) const;
  static std::string LookupKey(int parent, std::string_view text);

  std::vector<Node> nodes_{Node{}};
  // First child by exact text, per parent: keeps folder look-ups constant-time.
  std::unordered_map<std::string, int> childByText_;
  // Parents whose children may not be in folders-then-pages order (after
  // loading a file or when a page node received children); those are searched
  // linearly instead of by bisection.
  std::vector<bool> unordered_{false};
};

template <typename Visit>
void PageIndex::ForEachDepthFirst(Visit&& visit) const {
  struct Frame {
    int node;
    std::size_t next;
    int depth;
  };
  std::vector<Frame> stack{{kTop, 0, -1}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const Node& node = nodes_[static_cast<std::size_t>(frame.node)];
    if (frame.next >= node.children.size()) {
      stack.pop_back();
      continue;
    }
    const int child = node.children[frame.next++];
    const int depth = frame.depth + 1;
    visit(child, depth);
    stack.push_back({child, 0, depth});
  }
}

}  // namespace pelmora
