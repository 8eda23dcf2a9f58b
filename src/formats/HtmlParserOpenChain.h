#pragma once
// The path of open nodes from the document node down to the node the
// scanner is filling, with the two updates that touch that whole path
// applied lazily so that scanning stays linear at any nesting depth:
//  - an end tag sets ContentEnd on the path from the top down to the element
//    it closes (or on the whole path when it closes nothing), and
//  - a finished element raises the TagEnd of every node above it.
// The name index that finds an enclosing element by an end tag's name is
// also built only when an end tag does not close the top.
// Positions are settled into a node when it becomes the top again or leaves
// the path, which is the only time anyone reads them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/HtmlParser.h"

namespace pelmora::html_detail {

class OpenChain {
 public:
  void Push(TKvTagInfo* node);
  void Pop();  // settles the top node and removes it
  void PopAll();

  std::size_t Size() const { return entries_.size(); }
  TKvTagInfo* Top() const { return entries_.back().node; }

  // Makes the top node's ContentEnd and TagEnd current.
  void SettleTop();
  void SetTopContentEnd(std::int32_t value);
  void SetTopTagEnd(std::int32_t value);
  // ContentEnd := value for the nodes at level `level` and above (0 = root).
  void SetContentEndFrom(std::size_t level, std::int32_t value);
  // TagEnd := max(TagEnd, value) for every node below the top.
  void RaiseTagEndBelowTop(std::int32_t value);

  // Level of the deepest node below the top whose lower-cased name is
  // lowerName, or -1. Only names of up to kMaxEndTagName characters are kept.
  std::ptrdiff_t DeepestBelowTopNamed(const std::string& lowerName);

  static constexpr std::size_t kMaxEndTagName = 9;

 private:
  struct Entry {
    TKvTagInfo* node;
    std::uint64_t contentEndTime;  // when the node's own ContentEnd was last written
    std::int32_t pendingTagEnd;    // max TagEnd still owed to this level and all below
    bool named;                    // registered in names_ (only while not the top)
  };
  struct ContentEndRange {
    std::size_t level;
    std::int32_t value;
    std::uint64_t time;
  };

  // A lower-cased name of up to kMaxEndTagName characters, with its length.
  struct NameKey {
    explicit NameKey(std::string_view name);
    bool operator==(const NameKey&) const = default;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
  };
  struct NameKeyHash {
    std::size_t operator()(const NameKey& key) const;
  };

  void NameEntry(Entry& entry, std::size_t level);
  void UnnameEntry(Entry& entry);

  std::vector<Entry> entries_;
  // Ranges still to apply, thresholds and times rising towards the back.
  std::vector<ContentEndRange> ranges_;
  // Levels below the top by name, the deepest last. Filled lazily: levels
  // 0 .. indexed_ - 1 are in it, and the top never is.
  std::unordered_map<NameKey, std::vector<std::size_t>, NameKeyHash> names_;
  std::size_t indexed_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace pelmora::html_detail
