#include "keywords/KeywordList.h"

#include <algorithm>
#include <numeric>

#include "formats/Cp1252.h"
#include "keywords/ListViewCompare.h"
#include "log/ActivityLog.h"

namespace pelmora {
namespace {

std::string Quoted(std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  line += '"';
  line += text;
  line += '"';
  return line;
}

}  // namespace

KeywordList::KeywordList(Project& project, ActivityLog& log) : project_(project), log_(log) { Reload(); }

const std::string& KeywordList::IndexFileName() const { return project_.settings.Text(Setting::WebsiteIndexFile); }

std::string KeywordList::CountText() const {
  return "Schlag&w\xF6rter (Anzahl: " + std::to_string(Count()) + "):";
}

void KeywordList::Reload() {
  selected_.assign(Count(), 0);
  shown_.reset();
  editing_.reset();
  InvalidateIndex();
}

void KeywordList::SyncSize() {
  if (selected_.size() != Count()) Reload();
}

void KeywordList::EnsureIndex() {
  SyncSize();
  if (indexValid_) return;
  byLowerText_.clear();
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
  return at != indexes.end() ? *at : indexes.front();
}

std::optional<std::size_t> KeywordList::FindExact(std::string_view keyword) const {
  for (std::size_t i = 0; i < Count(); ++i) {
    if (At(i).keyword == keyword) return i;
  }
  return std::nullopt;
}

std::size_t KeywordList::AddOrUpdateKeyword(std::string_view keyword, std::string_view page, bool select, bool edit,
                                            std::string_view groups) {
  const std::string text = keyword.empty() ? std::string(kEmptyKeywordText) : std::string(keyword);
  std::optional<std::size_t> index = FindLastNoCase(text);
  if (index) {
    log_.LogLine(Quoted("Aktualisiere Schlagwort ", text));
  } else {
    index = Count();
    project_.keywords.emplace_back();
    selected_.push_back(0);
    byLowerText_[LowerCase(text)].push_back(*index);
    log_.LogLine(Quoted("Erstelle Schlagwort ", text));
  }
  KeywordEntry& entry = project_.keywords[*index];
  // Found without regard to case, so the index key stays the same.
  entry.keyword = text;
  if (!page.empty()) {
    entry.relUrl = std::string(page);
  } else if (entry.relUrl.empty()) {
    entry.relUrl = IndexFileName();
  }
  if (!groups.empty()) entry.groups = std::string(groups);
  if (select) {
    selected_[*index] = 1;
    shown_ = index;
  }
  if (edit) editing_ = index;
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
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), 1));
}

void KeywordList::Select(std::size_t index) {
  SyncSize();
  if (index < selected_.size()) selected_[index] = 1;
}

void KeywordList::SelectOnly(std::size_t index) {
  ClearSelection();
  Select(index);
  if (index < Count()) shown_ = index;
}

void KeywordList::ClearSelection() {
  SyncSize();
  std::fill(selected_.begin(), selected_.end(), 0);
}

std::size_t KeywordList::NewKeyword() {
  ClearSelection();
  return AddOrUpdateKeyword("", IndexFileName(), true, true);
}

std::size_t KeywordList::RemoveSelected() {
  SyncSize();
  const std::vector<std::size_t> selection = Selection();
  if (selection.empty()) return 0;
  for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
    log_.LogLine(Quoted("L\xF6sche Schlagwort ", At(*it).keyword));
  }
  // One pass keeps removing many rows linear.
  std::vector<KeywordEntry>& entries = project_.keywords;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!selected_[i]) {
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    }
  }
  entries.resize(kept);
  selected_.assign(kept, 0);
  editing_.reset();
  shown_.reset();
  InvalidateIndex();
  if (selection.size() == 1 && selection.front() < kept) {
    selected_[selection.front()] = 1;
    shown_ = selection.front();
  }
  MarkModified();
  return selection.size();
}

void KeywordList::FinishEditing(std::size_t index, std::string_view text) {
  editing_.reset();
  if (index >= Count()) return;
  if (text.empty()) {
    RemoveSelected();
    return;
  }
  if (At(index).keyword == text) return;
  project_.keywords[index].keyword = std::string(text);
  InvalidateIndex();
  MarkModified();
}

bool KeywordList::MoveSelectedBy(int step) {
  SyncSize();
  const std::vector<std::size_t> selection = Selection();
  if (selection.size() != 1) return false;
  const std::size_t from = selection.front();
  const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(from) + step;
  if (target < 0 || static_cast<std::size_t>(target) >= Count()) return false;
  const std::size_t to = static_cast<std::size_t>(target);
  std::swap(project_.keywords[from], project_.keywords[to]);
  std::swap(selected_[from], selected_[to]);
  shown_ = to;
  InvalidateIndex();
  MarkModified();
  return true;
}

bool KeywordList::MoveSelectedUp() { return MoveSelectedBy(-1); }
bool KeywordList::MoveSelectedDown() { return MoveSelectedBy(1); }

void KeywordList::SortAlphabetically() {
  SyncSize();
  std::vector<std::size_t> order(Count());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return CompareListViewTexts(At(a).keyword, At(b).keyword) < 0;
  });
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
  shown_.reset();
  editing_.reset();
  InvalidateIndex();
  MarkModified();
  log_.LogLine("Die Schlagwort-Liste wurde alphabetisch sortiert.", {.NewParagraph = true, .BlankAfter = true});
}

void KeywordList::SetPage(std::size_t index, std::string_view page) {
  project_.keywords.at(index).relUrl = std::string(page);
  MarkModified();
}

void KeywordList::SetGroups(std::size_t index, std::string_view groups) {
  project_.keywords.at(index).groups = std::string(groups);
  MarkModified();
}

std::vector<TemplatePlaceholder>& KeywordList::PlaceholdersOf(std::size_t index) {
  return project_.keywords.at(index).placeholders;
}

void KeywordList::RemoveAll() {
  project_.keywords.clear();
  Reload();
  MarkModified();
}

}  // namespace pelmora
