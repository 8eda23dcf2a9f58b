/*
 * Holds the rows of the research result list and the captions and texts of its four columns. Each
 * change is reported through Changed: with the row's index when one row changed, and with none
 * when rows were replaced or removed or the look changed. While a variation is being edited,
 * removals are only noted. ApplyDeferredRemovals carries them out once editing has ended, so the
 * edited index stays valid meanwhile.
 */
#include "keywords/ResearchResultList.h"

#include <algorithm>
#include <stdexcept>

#include "keywords/KeywordList.h"
#include "keywords/ResearchServices.h"
#include "platform/Translation.h"

namespace pelmora {

std::string ResearchColumnCaption(int column, const ResearchService& service) {
  switch (column) {
    case 0: return Tr("Begriffe");
    case 1: return Tr("Attraktivit\xE4t");
    case 2: return kSearchEngineName;
    case 3: return service.name;
    default: throw std::out_of_range("no such research column");
  }
}

const std::string& ResearchCellText(const ResearchRow& row, int column) {
  switch (column) {
    case 0: return row.variation;
    case 1: return row.rating;
    case 2: return row.results;
    case 3: return row.searches;
    default: throw std::out_of_range("no such research column");
  }
}

void ResearchResultList::Clear() {
  rows_.clear();
  deferredRemovals_.clear();
  editing_.reset();
  Changed(std::nullopt);
}

// The old deferred indexes and any open edit refer to the rows being replaced, so both are
// dropped.
void ResearchResultList::Assign(std::vector<ResearchRow> rows) {
  rows_ = std::move(rows);
  deferredRemovals_.clear();
  editing_.reset();
  Changed(std::nullopt);
}

void ResearchResultList::Add(ResearchRow row) {
  rows_.push_back(std::move(row));
  Changed(rows_.size() - 1);
}

void ResearchResultList::SetChecked(std::size_t index, bool checked) {
  rows_.at(index).checked = checked;
  Changed(index);
}

void ResearchResultList::SetResults(std::size_t index, std::string text) {
  rows_.at(index).results = std::move(text);
  Changed(index);
}

void ResearchResultList::SetRating(std::size_t index, std::string text) {
  rows_.at(index).rating = std::move(text);
  Changed(index);
}

void ResearchResultList::SetGreyed(bool greyed) {
  greyed_ = greyed;
  Changed(std::nullopt);
}

void ResearchResultList::BeginEdit(std::size_t index) {
  // An index beyond the rows starts no edit, and EndEdit then does nothing.
  if (index < rows_.size()) editing_ = index;
}

void ResearchResultList::EndEdit(std::string_view text) {
  if (!editing_) return;
  const std::size_t index = *editing_;
  editing_.reset();
  rows_[index].variation = std::string(text);
  Changed(index);
}

void ResearchResultList::CancelEdit() { editing_.reset(); }

bool ResearchResultList::RemoveOrDefer(std::size_t index) {
  if (index >= rows_.size()) return false;
  if (editing_) {
    // deferredRemovals_ stays sorted and free of duplicates, which the single pass in
    // ApplyDeferredRemovals relies on.
    const auto at = std::lower_bound(deferredRemovals_.begin(), deferredRemovals_.end(), index);
    if (at == deferredRemovals_.end() || *at != index) deferredRemovals_.insert(at, index);
    return false;
  }
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  Changed(std::nullopt);
  return true;
}

// Returns how many removed rows stood before index, so a caller can move a position along: with
// {1, 3} deferred, row 4 becomes row 2.
std::size_t ResearchResultList::ApplyDeferredRemovals(std::size_t index) {
  if (editing_ || deferredRemovals_.empty()) return 0;
  // One pass that keeps every row not marked, so many removals stay linear.
  std::size_t before = 0;
  std::size_t marked = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (marked < deferredRemovals_.size() && deferredRemovals_[marked] == i) {
      ++marked;
      if (i < index) ++before;
      continue;
    }
    if (kept != i) rows_[kept] = std::move(rows_[i]);
    ++kept;
  }
  rows_.resize(kept);
  deferredRemovals_.clear();
  Changed(std::nullopt);
  return before;
}

// Returns the number of checked rows handed over. Each is unchecked afterwards, so a second call
// does not insert it again.
std::size_t ResearchResultList::InsertCheckedInto(KeywordList& keywords, std::string_view page) {
  keywords.ClearSelection();
  std::size_t inserted = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].checked) continue;
    keywords.AddOrUpdateKeyword(rows_[i].variation, page, true, false, {});
    rows_[i].checked = false;
    Changed(i);
    ++inserted;
  }
  return inserted;
}

}  // namespace pelmora
