#include "formats/HtmlParserOpenChain.h"

#include <algorithm>

#include "formats/Cp1252.h"

namespace pelmora::html_detail {

void OpenChain::Push(TKvTagInfo* node) {
  if (!entries_.empty()) NameEntry(entries_.back());
  entries_.push_back(Entry{node, ++clock_, 0, false});
}

void OpenChain::Pop() {
  SettleTop();
  const std::size_t level = entries_.size() - 1;
  entries_.pop_back();
  // Ranges that started at the removed level cover nothing any more; later
  // nodes at that level were not there when they were set.
  while (!ranges_.empty() && ranges_.back().level >= level) ranges_.pop_back();
  if (!entries_.empty()) UnnameEntry(entries_.back());
}

void OpenChain::PopAll() {
  while (!entries_.empty()) Pop();
}

void OpenChain::SettleTop() {
  Entry& top = entries_.back();
  // Every kept range reaches the top level; the newest one wins if it came
  // after the node's own last write.
  if (!ranges_.empty() && ranges_.back().time > top.contentEndTime) {
    top.node->ContentEnd = ranges_.back().value;
    top.contentEndTime = ++clock_;
  }
  if (top.pendingTagEnd != 0) {
    top.node->TagEnd = std::max(top.node->TagEnd, top.pendingTagEnd);
    if (entries_.size() >= 2) {
      Entry& below = entries_[entries_.size() - 2];
      below.pendingTagEnd = std::max(below.pendingTagEnd, top.pendingTagEnd);
    }
    top.pendingTagEnd = 0;
  }
}

void OpenChain::SetTopContentEnd(std::int32_t value) {
  Entry& top = entries_.back();
  top.node->ContentEnd = value;
  top.contentEndTime = ++clock_;
}

void OpenChain::SetTopTagEnd(std::int32_t value) {
  SettleTop();  // hands raises still owed to the levels below
  entries_.back().node->TagEnd = value;
}

void OpenChain::SetContentEndFrom(std::size_t level, std::int32_t value) {
  // A newer range from a lower level replaces every range from its level up.
  while (!ranges_.empty() && ranges_.back().level >= level) ranges_.pop_back();
  ranges_.push_back(ContentEndRange{level, value, ++clock_});
}

void OpenChain::RaiseTagEndBelowTop(std::int32_t value) {
  if (entries_.size() < 2) return;
  Entry& below = entries_[entries_.size() - 2];
  below.pendingTagEnd = std::max(below.pendingTagEnd, value);
}

std::ptrdiff_t OpenChain::DeepestBelowTopNamed(const std::string& lowerName) const {
  const auto it = names_.find(lowerName);
  if (it == names_.end() || it->second.empty()) return -1;
  return static_cast<std::ptrdiff_t>(it->second.back());
}

void OpenChain::NameEntry(Entry& entry) {
  // Names below the top do not change, so they can be indexed; longer names
  // can never equal the name of an end tag.
  if (entry.node->Name.size() > kMaxEndTagName) return;
  names_[LowerCase(entry.node->Name)].push_back(entries_.size() - 1);
  entry.named = true;
}

void OpenChain::UnnameEntry(Entry& entry) {
  if (!entry.named) return;
  const auto it = names_.find(LowerCase(entry.node->Name));
  if (it != names_.end() && !it->second.empty()) it->second.pop_back();
  entry.named = false;
}

}  // namespace pelmora::html_detail
