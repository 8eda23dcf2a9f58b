#pragma once
// The global typo list ("Fehlerliste"): ordered pairs of a correct letter
// sequence and the wrong one that replaces it, kept for all projects in
// "mistakes.xml" in the data folder. "mistakes.add" delivers further pairs;
// it is merged in when the list is loaded and then deleted.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

class ActivityLog;
class Frontend;

inline constexpr const char* kTypoListFileName = "mistakes.xml";
inline constexpr const char* kTypoAddFileName = "mistakes.add";

struct TypoPair {
  std::string from;  // correct
  std::string to;    // wrong
};

class TypoList {
 public:
  TypoList() = default;
  // Pairs with unique correct parts, in list order.
  explicit TypoList(std::vector<TypoPair> pairs) : pairs_(std::move(pairs)) {}

  const std::vector<TypoPair>& Pairs() const { return pairs_; }
  std::size_t Count() const { return pairs_.size(); }
  // The wrong sequence for a correct one, when listed.
  std::optional<std::string> Find(std::string_view from) const;
  // Changes the pair with this correct part, or appends one.
  void Set(std::string_view from, std::string_view to);
  // False when the correct part is not listed.
  bool Remove(std::string_view from);
  void Clear() { pairs_.clear(); }
  // The list window's edits by row. SetAt with index == Count() appends;
  // false (nothing changed) when `from` is the correct part of another row.
  bool SetAt(std::size_t index, std::string_view from, std::string_view to);
  void RemoveAt(std::size_t index);

  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

 private:
  std::vector<TypoPair> pairs_;
  bool changed_ = false;
};

// Reads the list from dataFolder, merging and deleting "mistakes.add" first.
// The log lines go to the log file only unless the list window is visible
// (at program start they do not show). A missing file gives an empty list;
// an unreadable one raises the XML library's error.
TypoList LoadTypoList(const std::filesystem::path& dataFolder, ActivityLog& log, bool windowVisible = false);

// Writes the list to "mistakes.xml" as a whole (the old file stays when the
// write fails: std::filesystem::filesystem_error). The list counts as saved.
void SaveTypoList(TypoList& list, const std::filesystem::path& dataFolder, ActivityLog& log);

// An edit of the list window's row; a correct part that another row already
// has is refused with a message box, since the correct parts are the keys.
bool EditTypoPair(TypoList& list, std::size_t index, std::string_view from, std::string_view to, Frontend& ui);

// Closing the list window (and the program): with unsaved changes the user is
// asked whether to save. Yes saves, No discards; false (stay open) on Cancel
// or when the save failed.
bool ConfirmTypoListClose(const TypoList& list, Frontend& ui, const std::function<bool()>& save);

}  // namespace pelmora
