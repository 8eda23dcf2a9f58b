#include "publishing/NotUploadedList.h"

#include <algorithm>

#include "formats/Cp1252.h"

namespace pelmora {

NotUploadedList::NotUploadedList(const std::vector<std::string>& entries) {
  entries_.reserve(entries.size());
  for (const std::string& entry : entries) Add(entry);
}

void NotUploadedList::Add(std::string entry) {
  index_[LowerCase(entry)].push_back(entries_.size());
  entries_.push_back({std::move(entry), false});
  ++count_;
}

bool NotUploadedList::Remove(std::string_view text) {
  const auto found = index_.find(LowerCase(text));
  if (found == index_.end() || found->second.empty()) return false;
  // Positions are appended in order, so the first one is the first match.
  std::vector<std::size_t>& positions = found->second;
  entries_[positions.front()].removed = true;
  positions.erase(positions.begin());
  if (positions.empty()) index_.erase(found);
  --count_;
  return true;
}

std::string NotUploadedList::Text() const {
  std::string text;
  for (const Entry& entry : entries_) {
    if (entry.removed) continue;
    text += entry.text;
    text += "\r\n";
  }
  return text;
}

}  // namespace pelmora
