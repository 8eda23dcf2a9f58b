#include "formats/HtmlParserOpenChain.h"

#include <algorithm>

#include "formats/Cp1252.h"

namespace pelmora::html_detail {

void OpenChain::Push(TKvTagInfo* node) { entries_.push_back(Entry{node, ++clock_, 0, false}); }

void OpenChain::Pop() {
  SettleTop();
  const std::size_t level = entries_.size() - 1;
  entries_.pop_back();
  // Ranges that started at the removed level cover nothing any more; later
  // nodes at that level were not there when they were set.
  while (!ranges_.empty() && ranges_.back().level >= level) ranges_.pop_back();
  // The new top leaves the name index if it was in it.
  while (indexed_ > 0 && indexed_ >= entries_.size()) UnnameEntry(entries_[--indexed_]);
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

std::ptrdiff_t OpenChain::DeepestBelowTopNamed(const std::string& lowerName) {
  // Index the levels below the top that joined since the last question.
  // Well-formed pages close what is on top and never ask.
  while (indexed_ + 1 < entries_.size()) {
    NameEntry(entries_[indexed_], indexed_);
    ++indexed_;
  }
  if (lowerName.size() > kMaxEndTagName) return -1;
  const auto it = names_.find(NameKey(lowerName));
  if (it == names_.end() || it->second.empty()) return -1;
  return static_cast<std::ptrdiff_t>(it->second.back());
}

OpenChain::NameKey::NameKey(std::string_view name) {
  // Short names fit in the key itself, lower-cased, so that indexing needs
  // no allocation and no string hashing.
  for (std::size_t k = 0; k < name.size(); ++k) {
    const auto c = static_cast<std::uint64_t>(static_cast<unsigned char>(LowerChar(name[k])));
    if (k < 8)
      low |= c << (8 * k);
    else
      high |= c << (8 * (k - 8));
  }
  high |= static_cast<std::uint64_t>(name.size()) << 56;
}

std::size_t OpenChain::NameKeyHash::operator()(const NameKey& key) const {
  return static_cast<std::size_t>((key.low * 0x9E3779B97F4A7C15ULL) ^ (key.high * 0xC2B2AE3D27D4EB4FULL));
}

void OpenChain::NameEntry(Entry& entry, std::size_t level) {
  // Names below the top do not change, so they can be indexed; longer names
  // can never equal the name of an end tag.
  if (entry.node->Name.size() > kMaxEndTagName) return;
  names_[NameKey(entry.node->Name)].push_back(level);
  entry.named = true;
}

void OpenChain::UnnameEntry(Entry& entry) {
  if (!entry.named) return;
  const auto it = names_.find(NameKey(entry.node->Name));
  if (it != names_.end() && !it->second.empty()) it->second.pop_back();
  entry.named = false;
}

}  // namespace pelmora::html_detail
