#pragma once
// The files of an upload run that no worker has taken yet. Workers take
// entries by position (spread over the sorted list so that they work in
// different folders), so taking must stay cheap for any position: a Fenwick
// tree over the original list finds the n-th remaining entry in O(log n).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class UploadQueue {
 public:
  UploadQueue() = default;
  explicit UploadQueue(std::vector<std::string> entries);

  std::size_t Count() const { return remaining_; }
  bool Empty() const { return remaining_ == 0; }

  // Removes and returns the entry at position index (0-based) among the
  // remaining ones; nothing when index is out of range.
  std::optional<std::string> Take(std::size_t index);

 private:
  std::size_t FindNth(std::size_t index) const;  // index into entries_

  std::vector<std::string> entries_;
  std::vector<std::size_t> tree_;  // Fenwick tree of "still queued" counts, 1-based
  std::size_t remaining_ = 0;
};

}  // namespace pelmora
