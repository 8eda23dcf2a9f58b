/*
 * Keeps the project's keyword entries and a parallel per-row selection vector in step, and reports
 * every change to registered listeners as before/after pairs. Public commands open a
 * SelectionScope, change entries and selection through the private setters (each bumps
 * selectionVersion_ only on a real change), and the outermost scope announces SelectionChanged
 * once. A case-insensitive index from lower-cased text to ascending row numbers is rebuilt lazily
 * by EnsureIndex after any reordering or renaming calls InvalidateIndex. SyncSize detects entries
 * changed behind the model's back by a size mismatch and reloads.
 */
#include "keywords/KeywordList.h"

#include <algorithm>
#include <numeric>

#include "formats/Cp1252.h"
#include "keywords/ListViewCompare.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Builds prefix followed by the text in double quotes, for log lines such as the update, create
// and delete messages.
std::string Quoted(std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  line += '"';
  line += text;
  line += '"';
  return line;
}

}  // namespace

// Announces SelectionChanged once, at the end of the outermost public call,
// when the selection, the shown or the edited row changed inside it.
class KeywordList::SelectionScope {
 public:
  // Records the version on entry; the depth counter lets nested scopes (for example ClearSelection
  // inside NewKeyword) leave the announcement to the outermost one.
  explicit SelectionScope(KeywordList& list) : list_(list), before_(list.selectionVersion_) {
    ++list_.selectionDepth_;
  }
  // Compares versions, not contents, so a change that is later undone within the same call still
  // announces SelectionChanged.
  ~SelectionScope() {
    if (--list_.selectionDepth_ == 0 && list_.selectionVersion_ != before_)
      list_.Notify([](KeywordListListener& l) { l.SelectionChanged(); });
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

 private:
  KeywordList& list_;
  std::uint64_t before_;
};

// Reload sizes selected_ to the entries the project already holds, so indexes into both vectors
// agree from the start.
KeywordList::KeywordList(Project& project, ActivityLog& log) : project_(project), log_(log) { Reload(); }

void KeywordList::AddListener(KeywordListListener& listener) {
  // Adding the same listener twice keeps a single registration, so it is told each change once.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void KeywordList::RemoveListener(KeywordListListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

template <typename Call>
void KeywordList::Notify(Call call) {
  if (listeners_.empty()) return;
  // A copy, so a listener that removes itself does not upset the loop.
  const std::vector<KeywordListListener*> listeners = listeners_;
  for (KeywordListListener* listener : listeners) call(*listener);
}

void KeywordList::SetSelected(std::size_t index, bool selected) {
  // Out-of-range indexes and unchanged states are ignored, so the version moves only on a real
  // change.
  if (index >= selected_.size() || (selected_[index] != 0) == selected) return;
  selected_[index] = selected ? 1 : 0;
  ++selectionVersion_;
}

void KeywordList::SetShown(std::optional<std::size_t> index) {
  if (shown_ == index) return;
  shown_ = index;
  ++selectionVersion_;
}

void KeywordList::SetEditing(std::optional<std::size_t> index) {
  if (editing_ == index) return;
  editing_ = index;
  ++selectionVersion_;
}

// Returns a reference into the project settings, so it reflects the current setting on each call.
const std::string& KeywordList::IndexFileName() const { return project_.settings.Text(Setting::WebsiteIndexFile); }

std::string KeywordList::CountText() const {
  // The translated label with the current entry count appended, for example "...(Anzahl: 12):" for
  // twelve entries.
  return Tr("Schlag&w\xF6rter (Anzahl: ") + std::to_string(Count()) + "):";
}

void KeywordList::Reload() {
  SelectionScope scope(*this);
  // The entries have already changed: the reset tells views to read them anew.
  Notify([](KeywordListListener& l) { l.AboutToReset(); });
  ResetState();
  Notify([](KeywordListListener& l) { l.Reset(); });
}

void KeywordList::ResetState() {
  SelectionScope scope(*this);
  // The version is bumped only when some row was selected, so resetting an unselected list does
  // not announce a selection change.
  const bool hadSelection = std::find(selected_.begin(), selected_.end(), 1) != selected_.end();
  selected_.assign(Count(), 0);
  if (hadSelection) ++selectionVersion_;
  SetShown(std::nullopt);
  SetEditing(std::nullopt);
  InvalidateIndex();
}

void KeywordList::SyncSize() {
  // A size mismatch means Project::keywords was changed elsewhere; Reload then drops the selection
  // and index rather than letting stale flags point at other rows.
  if (selected_.size() != Count()) Reload();
}

void KeywordList::EnsureIndex() {
  SyncSize();
  if (indexValid_) return;
  byLowerText_.clear();
  // Rows are visited in order, so each index vector is ascending; FindLastNoCase and the
  // lower_bound in FindNoCaseFrom rely on that.
  for (std::size_t i = 0; i < Count(); ++i) byLowerText_[LowerCase(At(i).keyword)].push_back(i);
  indexValid_ = true;
}

std::optional<std::size_t> KeywordList::FindLastNoCase(std::string_view keyword) {
  EnsureIndex();
  const auto found = byLowerText_.find(LowerCase(keyword));
  if (found == byLowerText_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

std::optional<std::size_t> KeywordList::FindNoCaseFrom(std::string_view keyword, std::size_t start) {
  EnsureIndex();
  const auto found = byLowerText_.find(LowerCase(keyword));
  if (found == byLowerText_.end() || found->second.empty()) return std::nullopt;
  const auto& indexes = found->second;
  const auto at = std::lower_bound(indexes.begin(), indexes.end(), start);
  // Wraps round the end: with matches at {2, 7}, start 5 gives 7 and start 8 gives 2.
  return at != indexes.end() ? *at : indexes.front();
}

std::optional<std::size_t> KeywordList::FindExact(std::string_view keyword) const {
  // A linear, case-sensitive scan that leaves the index alone, which is why this look-up can stay
  // const.
  for (std::size_t i = 0; i < Count(); ++i) {
    if (At(i).keyword == keyword) return i;
  }
  return std::nullopt;
}

std::size_t KeywordList::AddOrUpdateKeyword(std::string_view keyword, std::string_view page, bool select, bool edit,
                                            std::string_view groups) {
  SelectionScope scope(*this);
  // FindLastNoCase also brings the index up to date, which the append branch below relies on when
  // it adds to byLowerText_ directly.
  const std::string text = keyword.empty() ? std::string(kEmptyKeywordText) : std::string(keyword);
  std::optional<std::size_t> index = FindLastNoCase(text);
  if (index) {
    log_.LogLine(Quoted(Tr("Aktualisiere Schlagwort "), text));
    KeywordEntry& entry = project_.keywords[*index];
    // Computed before the entry is overwritten; an entry with an empty page counts as changed
    // because it is about to receive the index file name.
    const bool changed = entry.keyword != text || (!page.empty() && entry.relUrl != page) ||
                         (page.empty() && entry.relUrl.empty()) || (!groups.empty() && entry.groups != groups);
    // Found without regard to case, so the index key stays the same.
    entry.keyword = text;
    if (!page.empty()) {
      entry.relUrl = std::string(page);
    } else if (entry.relUrl.empty()) {
      entry.relUrl = IndexFileName();
    }
    if (!groups.empty()) entry.groups = std::string(groups);
    if (changed) Notify([row = *index](KeywordListListener& l) { l.RowsChanged(row, row); });
  } else {
    index = Count();
    log_.LogLine(Quoted(Tr("Erstelle Schlagwort "), text));
    KeywordEntry entry;
    entry.keyword = text;
    entry.relUrl = page.empty() ? IndexFileName() : std::string(page);
    entry.groups = std::string(groups);
    const std::size_t row = *index;
    Notify([row](KeywordListListener& l) { l.RowsAboutToBeInserted(row, row); });
    project_.keywords.push_back(std::move(entry));
    selected_.push_back(0);
    // The new row is the largest index, so appending keeps the vector ascending and the index
    // stays valid without a rebuild.
    byLowerText_[LowerCase(text)].push_back(row);
    Notify([row](KeywordListListener& l) { l.RowsInserted(row, row); });
  }
  if (select) {
    SetSelected(*index, true);
    SetShown(index);
  }
  if (edit) SetEditing(index);
  MarkModified();
  return *index;
}

bool KeywordList::IsSelected(std::size_t index) const { return index < selected_.size() && selected_[index] != 0; }

std::vector<std::size_t> KeywordList::Selection() const {
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < selected_.size(); ++i) {
    if (selected_[i]) indexes.push_back(i);
  }
  return indexes;
}

std::size_t KeywordList::SelectedCount() const {
  // Counts flags equal to 1, the only value SetSelected stores for a selected row.
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), 1));
}

void KeywordList::Select(std::size_t index) {
  SelectionScope scope(*this);
  SyncSize();
  // SyncSize runs first so the index refers to the entries as they are now.
  SetSelected(index, true);
}

void KeywordList::SelectOnly(std::size_t index) {
  SelectionScope scope(*this);
  SyncSize();
  // Row by row, so selecting the row already selected alone changes nothing.
  for (std::size_t i = 0; i < selected_.size(); ++i) SetSelected(i, i == index);
  if (index < Count()) SetShown(index);
}

void KeywordList::ClearSelection() {
  SelectionScope scope(*this);
  SyncSize();
  for (std::size_t i = 0; i < selected_.size(); ++i) SetSelected(i, false);
}

void KeywordList::EndEditing() {
  SelectionScope scope(*this);
  SetEditing(std::nullopt);
}

std::size_t KeywordList::NewKeyword() {
  SelectionScope scope(*this);
  ClearSelection();
  // ClearSelection runs inside this scope, so deselecting and selecting the new row produce a
  // single SelectionChanged.
  return AddOrUpdateKeyword("", IndexFileName(), true, true);
}

void KeywordList::RemoveRows(std::size_t first, std::size_t last) {
  Notify([first, last](KeywordListListener& l) { l.RowsAboutToBeRemoved(first, last); });
  const auto from = static_cast<std::ptrdiff_t>(first);
  const auto to = static_cast<std::ptrdiff_t>(last) + 1;
  // The range is inclusive, hence last + 1 as the end; selected_ is cut the same way to stay
  // parallel.
  project_.keywords.erase(project_.keywords.begin() + from, project_.keywords.begin() + to);
  selected_.erase(selected_.begin() + from, selected_.begin() + to);
  Notify([first, last](KeywordListListener& l) { l.RowsRemoved(first, last); });
}

std::size_t KeywordList::RemoveSelected() {
  SelectionScope scope(*this);
  SyncSize();
  const std::vector<std::size_t> selection = Selection();
  if (selection.empty()) return 0;
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    // Walks the selection in reverse, so the log lists the last row first.
    log_.LogLine(Quoted(Tr("L\xF6sche Schlagwort "), At(*it).keyword));
  }
  // Runs of selected rows, each removed as one block.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  // Selection is ascending, so consecutive indexes merge: {1, 2, 3, 7} gives runs (1, 3) and (7,
  // 7).
  for (std::size_t index : selection) {
    if (!runs.empty() && runs.back().second + 1 == index) {
      runs.back().second = index;
    } else {
      runs.emplace_back(index, index);
    }
  }
  // Block by block costs a pass per block; past a few blocks one pass and a
  // reset keep removing many rows linear.
  constexpr std::size_t kMostBlocks = 16;
  if (runs.size() <= kMostBlocks) {
    // Runs are removed from the back so that the indexes of earlier runs remain valid.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) RemoveRows(it->first, it->second);
  } else {
    Notify([](KeywordListListener& l) { l.AboutToReset(); });
    std::vector<KeywordEntry>& entries = project_.keywords;
    std::size_t kept = 0;
    // Compacts in one pass, moving each unselected entry down to the next free slot; the selection
    // flags still describe the old rows throughout.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!selected_[i]) {
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
      }
    }
    entries.resize(kept);
    selected_.assign(kept, 0);
    Notify([](KeywordListListener& l) { l.Reset(); });
  }
  ++selectionVersion_;
  SetEditing(std::nullopt);
  SetShown(std::nullopt);
  InvalidateIndex();
  // After the removal the entry that followed the removed one sits at the same index; removing row
  // 4 of 10 selects the former row 5, now row 4.
  if (selection.size() == 1 && selection.front() < Count()) {
    SetSelected(selection.front(), true);
    SetShown(selection.front());
  }
  MarkModified();
  return selection.size();
}

void KeywordList::FinishEditing(std::size_t index, std::string_view text) {
  SelectionScope scope(*this);
  SetEditing(std::nullopt);
  if (index >= Count()) return;
  // With empty text the whole selection is removed, not the row given by index.
  if (text.empty()) {
    RemoveSelected();
    return;
  }
  if (At(index).keyword == text) return;
  project_.keywords[index].keyword = std::string(text);
  // The new text may change the lower-cased key, so the index must be rebuilt on its next use.
  InvalidateIndex();
  MarkModified();
  Notify([index](KeywordListListener& l) { l.RowsChanged(index, index); });
}

bool KeywordList::MoveSelectedBy(int step) {
  SelectionScope scope(*this);
  SyncSize();
  const std::vector<std::size_t> selection = Selection();
  if (selection.size() != 1) return false;
  const std::size_t from = selection.front();
  const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(from) + step;
  // Rejects moves past either end, for example moving row 0 up gives a target of -1.
  if (target < 0 || static_cast<std::size_t>(target) >= Count()) return false;
  const std::size_t to = static_cast<std::size_t>(target);
  Notify([from, to](KeywordListListener& l) { l.RowAboutToBeMoved(from, to); });
  std::swap(project_.keywords[from], project_.keywords[to]);
  // The selection flag travels with the entry; the version is bumped because the selected row's
  // number changed.
  std::swap(selected_[from], selected_[to]);
  Notify([from, to](KeywordListListener& l) { l.RowMoved(from, to); });
  ++selectionVersion_;
  SetShown(to);
  InvalidateIndex();
  MarkModified();
  return true;
}

bool KeywordList::MoveSelectedUp() { return MoveSelectedBy(-1); }
bool KeywordList::MoveSelectedDown() { return MoveSelectedBy(1); }

// Precondition: order holds each old row exactly once; order[k] is the old index of the new row k,
// and its selection flag comes with it.
void KeywordList::ResetWith(const std::vector<std::size_t>& order) {
  Notify([](KeywordListListener& l) { l.AboutToReset(); });
  std::vector<KeywordEntry> sorted;
  std::vector<char> selected;
  sorted.reserve(order.size());
  selected.reserve(order.size());
  for (std::size_t i : order) {
    sorted.push_back(std::move(project_.keywords[i]));
    selected.push_back(selected_[i]);
  }
  project_.keywords = std::move(sorted);
  selected_ = std::move(selected);
  ++selectionVersion_;
  SetShown(std::nullopt);
  SetEditing(std::nullopt);
  InvalidateIndex();
  Notify([](KeywordListListener& l) { l.Reset(); });
}

void KeywordList::SortByColumn(int column, bool ascending) {
  SelectionScope scope(*this);
  SyncSize();
  std::vector<std::size_t> order(Count());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto text = [this, column](std::size_t index) -> const std::string& {
    return column == 1 ? At(index).relUrl : At(index).keyword;
  };
  // stable_sort together with strict comparisons in both directions (result > 0 for descending)
  // keeps equal rows in their current order either way.
  std::stable_sort(order.begin(), order.end(), [&text, ascending](std::size_t a, std::size_t b) {
    const int result = CompareListViewTexts(text(a), text(b));
    return ascending ? result < 0 : result > 0;
  });
  ResetWith(order);
  MarkModified();
}

void KeywordList::ClickColumnHeader(int column) {
  // Only the keyword and the page are columns; anything else sorts the first.
  if (column != 1) column = 0;
  // With column 0 ascending, clicking 0 sorts it descending; clicking 1 next keeps descending and
  // sorts by the page.
  if (column == sortColumn_) sortAscending_ = !sortAscending_;
  sortColumn_ = column;
  SortByColumn(sortColumn_, sortAscending_);
}

void KeywordList::SortAlphabetically() {
  SortByColumn(0, true);
  // The log line is written after the sort, marked to start a new paragraph and be followed by a
  // blank line.
  log_.LogLine(Tr("Die Schlagwort-Liste wurde alphabetisch sortiert."), {.NewParagraph = true, .BlankAfter = true});
}

void KeywordList::SetPage(std::size_t index, std::string_view page) {
  // at() throws std::out_of_range for a bad index; the project is marked modified even when the
  // page is unchanged, but listeners hear only of a real change.
  KeywordEntry& entry = project_.keywords.at(index);
  MarkModified();
  if (entry.relUrl == page) return;
  entry.relUrl = std::string(page);
  Notify([index](KeywordListListener& l) { l.RowsChanged(index, index); });
}

void KeywordList::SetGroups(std::size_t index, std::string_view groups) {
  KeywordEntry& entry = project_.keywords.at(index);
  MarkModified();
  if (entry.groups == groups) return;
  entry.groups = std::string(groups);
  Notify([index](KeywordListListener& l) { l.RowsChanged(index, index); });
}

std::vector<TemplatePlaceholder>& KeywordList::PlaceholdersOf(std::size_t index) {
  // The returned reference points into the vector and is invalidated by any later insertion or
  // removal of entries.
  return project_.keywords.at(index).placeholders;
}

void KeywordList::RemoveAll() {
  SelectionScope scope(*this);
  Notify([](KeywordListListener& l) { l.AboutToReset(); });
  project_.keywords.clear();
  // ResetState runs after the clear, so selected_ becomes empty and the index is invalidated
  // before views receive Reset.
  ResetState();
  Notify([](KeywordListListener& l) { l.Reset(); });
  MarkModified();
}

}  // namespace pelmora
