/*
 * The list's order is simply the order of its top-level items. SortNow takes all of them out,
 * stable-sorts them with the installed comparison or CompareBuiltIn, and puts them back, restoring
 * the selection, the current item and the scroll position. With AutoSort on, inserted or changed
 * rows start SortNow. The sorting_ flag keeps the list's own reinsertions, from SortNow and from
 * MoveItem, from starting another sort. A click on a column head makes that column the sort column
 * and sorts by it.
 */
#include "ui/KvListViewEx.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "keywords/ListViewCompare.h"
#include "ui/QtText.h"

namespace pelmora {

TKvListViewEx::TKvListViewEx(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, &TKvListViewEx::ColumnClick);
  // addTopLevelItems in SortNow fires both of these signals, and only sorting_ keeps ItemsChanged
  // from sorting again inside a sort.
  connect(model(), &QAbstractItemModel::rowsInserted, this, &TKvListViewEx::ItemsChanged);
  connect(model(), &QAbstractItemModel::dataChanged, this, &TKvListViewEx::ItemsChanged);
}

void TKvListViewEx::SetAutoSort(bool on) {
  // Switching AutoSort on sorts at once. Switching it off leaves the present order in place.
  if (on == autoSort_) return;
  autoSort_ = on;
  if (autoSort_) SortNow();
}

// Both branches sort once: with AutoSort on directly, and with it off through Resort, whose
// condition then holds.
void TKvListViewEx::SetColToSortAfter(int column) {
  colToSortAfter_ = column;
  if (autoSort_)
    SortNow();  // the list keeps itself sorted by the new column
  else
    Resort();
}

void TKvListViewEx::Resort() {
  if (!autoSort_) SortNow();
}

void TKvListViewEx::ColumnClick(int column) {
  // The direction is not reset when the column changes. Sorted by column 2 ascending, a click on 2
  // gives descending, and a following click on 3 stays descending by column 3.
  if (column == colToSortAfter_) ascending_ = !ascending_;
  SetColToSortAfter(column);
}

void TKvListViewEx::ItemsChanged() {
  if (autoSort_ && !sorting_) SortNow();
}

int TKvListViewEx::CompareBuiltIn(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const {
  // A negative sort column falls back to column 0.
  const int column = colToSortAfter_ < 0 ? 0 : colToSortAfter_;
  const int result = CompareListViewTexts(FromQt(a.text(column)), FromQt(b.text(column)));
  // Descending order only flips the sign. Texts that compare equal keep their earlier order,
  // because the sort is stable.
  return ascending_ ? result : -result;
}

void TKvListViewEx::SortNow() {
  // An empty list or a single item is left alone, and so is a call made while a sort is already
  // running.
  if (sorting_ || topLevelItemCount() < 2) return;
  sorting_ = true;
  QTreeWidgetItem* current = currentItem();
  const int scroll = verticalScrollBar()->value();
  QList<QTreeWidgetItem*> items;
  // Taken before the items leave the view, because the selection is set again item by item after
  // they are reinserted.
  QList<QTreeWidgetItem*> selected = selectedItems();
  while (topLevelItemCount() > 0) items.append(takeTopLevelItem(0));
  std::stable_sort(items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    // Any negative result puts a before b. An installed comparison does not get ascending_
    // applied.
    return (onCompareItems_ ? onCompareItems_(*a, *b) : CompareBuiltIn(*a, *b)) < 0;
  });
  addTopLevelItems(items);
  for (QTreeWidgetItem* item : selected) item->setSelected(true);
  // NoUpdate moves the focus mark back without changing the selection that was just restored.
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  verticalScrollBar()->setValue(scroll);
  sorting_ = false;
}

bool TKvListViewEx::MoveItem(int from, int to) {
  const int count = topLevelItemCount();
  if (from < 0 || from >= count) return false;
  // With 5 items, MoveItem(1, 9) moves the item to index 4, while MoveItem(4, 9) clamps to 4 and
  // returns false.
  to = std::clamp(to, 0, count - 1);
  if (to == from) return false;
  sorting_ = true;  // a move is not a change the automatic sort undoes
  QTreeWidgetItem* item = topLevelItem(from);
  const bool hadFocus = currentItem() == item;
  const bool wasSelected = item->isSelected();
  const int scroll = verticalScrollBar()->value();
  QTreeWidgetItem* focused = currentItem();
  takeTopLevelItem(from);
  insertTopLevelItem(to, item);
  // Reinsertion does not carry the selection over, so it is set back from the value saved before
  // the take.
  item->setSelected(wasSelected);
  // The moved item that had the focus stays current and selected and is scrolled to. Otherwise the
  // old current item and scroll position come back, so the view does not jump.
  if (hadFocus) {
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
  } else {
    if (focused) setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
    verticalScrollBar()->setValue(scroll);
  }
  sorting_ = false;
  return true;
}

void TKvListViewEx::ClearFocus() {
  // An invalid index with NoUpdate clears the current item but leaves every selected row selected.
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

}  // namespace pelmora
