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
  // An entry spelt exactly so goes first: on a file system that tells
  // "A.html" from "a.html", the one that went up is not the other one.
  std::vector<std::size_t>& positions = found->second;
  auto chosen = std::find_if(positions.begin(), positions.end(),
                             [&](std::size_t at) { return entries_[at].text == text; });
  if (chosen == positions.end()) chosen = positions.begin();
  entries_[*chosen].removed = true;
  positions.erase(chosen);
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
