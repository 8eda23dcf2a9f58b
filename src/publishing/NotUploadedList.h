#pragma once
// The error list of an upload run: starts as every file of the run, loses a
// file when it has gone up, and gains the remote path of a file whose folder
// could not be entered. Entries keep their order; removal matches without
// regard to letter case and takes the first match. Lookups go through an
// index, so a run of thousands of files stays linear.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

class NotUploadedList {
 public:
  NotUploadedList() = default;
  explicit NotUploadedList(const std::vector<std::string>& entries);

  void Add(std::string entry);
  // Removes the first entry spelt exactly as text, else the first equal to it
  // without regard to case; false when none.
  bool Remove(std::string_view text);
  std::size_t Count() const { return count_; }
  // One entry per line, each followed by CR LF.
  std::string Text() const;

 private:
  struct Entry {
    std::string text;
    bool removed = false;
  };
  std::vector<Entry> entries_;
  // lower-case text -> positions in entries_ not yet removed, in order
  std::unordered_map<std::string, std::vector<std::size_t>> index_;
  std::size_t count_ = 0;
};

}  // namespace pelmora
