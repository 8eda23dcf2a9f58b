#pragma once
// The keyword list of step 2 as a model the list view shows: the project's
// keyword entries in ranking order, which rows are selected, which row is being
// edited, and the commands that change the list. Every change sets the
// project's ProjectModified flag and logs what it did.
//
// The model works on Project::keywords directly. Code that changes that vector
// behind the model's back (opening another project) calls Reload(), which
// drops the selection and the look-up index.
//
// Views follow the list through KeywordListListener: every command, dialog
// and import changes the entries through this class, which tells its
// listeners row by row.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keywords/KeywordListListener.h"
#include "project/Project.h"

namespace pelmora {

class ActivityLog;

// The text of an entry added without one.
inline constexpr const char* kEmptyKeywordText = "(Schlagwort)";

class KeywordList {
 public:
  KeywordList(Project& project, ActivityLog& log);
  KeywordList(const KeywordList&) = delete;
  KeywordList& operator=(const KeywordList&) = delete;

  // Listeners are not owned; one is told nothing after its removal.
  void AddListener(KeywordListListener& listener);
  void RemoveListener(KeywordListListener& listener);

  Project& OwnerProject() { return project_; }
  ActivityLog& Log() const { return log_; }
  // The server index file name: the page of a keyword that has no better one.
  const std::string& IndexFileName() const;

  std::size_t Count() const { return project_.keywords.size(); }
  const KeywordEntry& At(std::size_t index) const { return project_.keywords[index]; }
  const std::vector<KeywordEntry>& Entries() const { return project_.keywords; }
  // "Schlag&wörter (Anzahl: %d):"
  std::string CountText() const;

  // The one way keywords enter the list. An empty keyword becomes
  // "(Schlagwort)"; an entry that matches without regard to case (the last of
  // several) is updated and takes the new spelling, otherwise one is appended.
  // An empty page or groups text means "not given": the entry keeps its own,
  // and an entry without page gets the index file name. Returns its index.
  std::size_t AddOrUpdateKeyword(std::string_view keyword, std::string_view page = {}, bool select = false,
                                 bool edit = false, std::string_view groups = {});

  // Look-ups without regard to case: the last match, or the first match at or
  // after start going round the end of the list.
  std::optional<std::size_t> FindLastNoCase(std::string_view keyword);
  std::optional<std::size_t> FindNoCaseFrom(std::string_view keyword, std::size_t start);
  // The first entry whose text equals keyword exactly.
  std::optional<std::size_t> FindExact(std::string_view keyword) const;

  // Selection.
  bool IsSelected(std::size_t index) const;
  std::vector<std::size_t> Selection() const;  // ascending
  std::size_t SelectedCount() const;
  void Select(std::size_t index);
  void SelectOnly(std::size_t index);
  void ClearSelection();
  // The row last scrolled into view, and the row whose text is being edited.
  std::optional<std::size_t> ShownIndex() const { return shown_; }
  std::optional<std::size_t> EditingIndex() const { return editing_; }
  void EndEditing();

  // "&Schlagwort": deselects all, adds "(Schlagwort)" with the index file name,
  // selects it and starts editing its text.
  std::size_t NewKeyword();
  // "&Entfernen": removes every selected entry, last first, logging each. When
  // exactly one was selected, the entry that followed it becomes selected.
  // Returns the number removed.
  std::size_t RemoveSelected();
  // The in-place edit ended with text: empty removes the selected entries,
  // otherwise the entry takes the text.
  void FinishEditing(std::size_t index, std::string_view text);
  // "Rangfolge": only with exactly one selected entry; false when it did not move.
  bool MoveSelectedUp();
  bool MoveSelectedDown();
  // "Alphabetisch sortieren" with the list view's comparison; selected rows
  // stay selected.
  void SortAlphabetically();
  // Sorts by column 0 (the keyword) or 1 (the page) with the same comparison;
  // equal rows keep their order. Selected rows stay selected.
  void SortByColumn(int column, bool ascending);
  // The header click of the list view: the current sort column again reverses
  // the direction, another column keeps it; then the list is sorted by the
  // clicked column.
  void ClickColumnHeader(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

  // Changes of single entries that the other commands make.
  void SetPage(std::size_t index, std::string_view page);
  void SetGroups(std::size_t index, std::string_view groups);
  std::vector<TemplatePlaceholder>& PlaceholdersOf(std::size_t index);
  // Removes every entry with its placeholders (import that replaces the list).
  void RemoveAll();

  void MarkModified() { project_.modified = true; }
  // Forget the selection and the index after Project::keywords was replaced.
  void Reload();

 private:
  class SelectionScope;
  template <typename Call>
  void Notify(Call call);
  void SetSelected(std::size_t index, bool selected);
  void SetShown(std::optional<std::size_t> index);
  void SetEditing(std::optional<std::size_t> index);
  void ResetWith(const std::vector<std::size_t>& order);
  void ResetState();
  void RemoveRows(std::size_t first, std::size_t last);
  bool MoveSelectedBy(int step);
  void SyncSize();
  void EnsureIndex();
  void InvalidateIndex() { indexValid_ = false; }

  Project& project_;
  ActivityLog& log_;
  std::vector<char> selected_;  // parallel to the entries
  std::optional<std::size_t> shown_;
  std::optional<std::size_t> editing_;
  // Lower-cased keyword -> entry indexes, ascending.
  std::unordered_map<std::string, std::vector<std::size_t>> byLowerText_;
  bool indexValid_ = false;
  std::vector<KeywordListListener*> listeners_;
  // Counts changes of selection, shown or edited row; a public call announces
  // SelectionChanged once when it moved.
  std::uint64_t selectionVersion_ = 0;
  int selectionDepth_ = 0;
  int sortColumn_ = 0;
  bool sortAscending_ = true;
};

}  // namespace pelmora
