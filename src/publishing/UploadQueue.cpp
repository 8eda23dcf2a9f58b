#include "publishing/UploadQueue.h"

#include <bit>

namespace pelmora {

UploadQueue::UploadQueue(std::vector<std::string> entries)
    : entries_(std::move(entries)), tree_(entries_.size() + 1, 0), remaining_(entries_.size()) {
  // Linear build: every node counts the entries of its range.
  for (std::size_t i = 1; i < tree_.size(); ++i) {
    tree_[i] += 1;
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < tree_.size()) tree_[parent] += tree_[i];
  }
}

std::size_t UploadQueue::FindNth(std::size_t index) const {
  // Descends the tree for the smallest position whose prefix count is index + 1.
  std::size_t position = 0;
  std::size_t left = index + 1;
  for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
    const std::size_t next = position + step;
    if (next < tree_.size() && tree_[next] < left) {
      position = next;
      left -= tree_[next];
    }
  }
  return position;  // 0-based index of the entry (1-based position + 1)
}

std::optional<std::string> UploadQueue::Take(std::size_t index) {
  if (index >= remaining_) return std::nullopt;
  const std::size_t found = FindNth(index);
  for (std::size_t i = found + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
  --remaining_;
  return std::move(entries_[found]);
}

}  // namespace pelmora
