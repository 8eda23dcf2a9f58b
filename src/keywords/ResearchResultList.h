#pragma once
// The result list of the keyword research: one row per variation with its
// rating, the search engine's result count and the service's search count,
// and a check box. The window shows this model; the rating worker changes it
// only through hand-overs to the user-interface thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/Translation.h"

namespace pelmora {

class KeywordList;
struct ResearchService;

inline constexpr const char* kRatingUnknown = TrLater("(unbekannt)");
inline constexpr const char* kResultsWaiting = TrLater("(bitte warten)");
inline constexpr const char* kResultsFailed = TrLater("(Fehler)");
inline constexpr const char* kResultsCancelled = TrLater("(Abgebrochen)");
inline constexpr const char* kSearchesUnknown = "?";

struct ResearchRow {
  std::string variation;
  std::string rating = Tr(kRatingUnknown);
  std::string results = Tr(kResultsWaiting);
  std::string searches = kSearchesUnknown;
  bool checked = false;

  friend bool operator==(const ResearchRow&, const ResearchRow&) = default;
};

inline constexpr int kResearchColumnCount = 4;
// "Begriffe", "Attraktivität", the search engine, the service.
std::string ResearchColumnCaption(int column, const ResearchService& service);
// The text of a row's column.
const std::string& ResearchCellText(const ResearchRow& row, int column);

class ResearchResultList {
 public:
  // Told about every change: the row index, or nothing when the whole list
  // changed (emptied, filled, a row removed).
  using ChangeHandler = std::function<void(std::optional<std::size_t> row)>;

  std::size_t Count() const { return rows_.size(); }
  const ResearchRow& At(std::size_t index) const { return rows_[index]; }
  const std::vector<ResearchRow>& Rows() const { return rows_; }

  void Clear();
  void Assign(std::vector<ResearchRow> rows);
  void Add(ResearchRow row);

  void SetChecked(std::size_t index, bool checked);
  void SetResults(std::size_t index, std::string text);
  void SetRating(std::size_t index, std::string text);

  // Greyed while a research fills it; the window draws it with the
  // button-face colour and holds its repaints.
  bool Greyed() const { return greyed_; }
  void SetGreyed(bool greyed);

  // In-place editing of a row's variation.
  void BeginEdit(std::size_t index);
  void EndEdit(std::string_view text);  // takes the text
  void CancelEdit();
  std::optional<std::size_t> EditingRow() const { return editing_; }

  // Removes a row at once, or, while a row is being edited, remembers it for
  // later. True when it was removed now.
  bool RemoveOrDefer(std::size_t index);
  // Carries out the remembered removals unless a row is still being edited;
  // returns how many removed rows lay before index (the caller's row moved
  // up by that much).
  std::size_t ApplyDeferredRemovals(std::size_t index);

  // Every ticked row, in list order, goes into the keyword list with page,
  // selected, and is unticked; the keyword list's selection is cleared first.
  // Returns the number inserted.
  std::size_t InsertCheckedInto(KeywordList& keywords, std::string_view page);

  void SetChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }

 private:
  void Changed(std::optional<std::size_t> row) {
    if (onChange_) onChange_(row);
  }

  std::vector<ResearchRow> rows_;
  std::vector<std::size_t> deferredRemovals_;  // ascending
  std::optional<std::size_t> editing_;
  bool greyed_ = false;
  ChangeHandler onChange_;
};

}  // namespace pelmora
