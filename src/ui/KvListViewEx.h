#pragma once
// A report list (rows with columns) that sorts itself by a chosen column with
// the engine's comparison of dates, numbers and text, and moves items.

#include <QTreeWidget>
#include <functional>

namespace pelmora {

class TKvListViewEx : public QTreeWidget {
  Q_OBJECT
 public:
  // Replaces the built-in comparison; its result is used as it is.
  using CompareItems = std::function<int(const QTreeWidgetItem& a, const QTreeWidgetItem& b)>;

  explicit TKvListViewEx(QWidget* parent = nullptr);

  bool AutoSort() const { return autoSort_; }
  void SetAutoSort(bool on);
  int ColToSortAfter() const { return colToSortAfter_; }
  void SetColToSortAfter(int column);
  bool SortAscending() const { return ascending_; }
  void SetOnCompareItems(CompareItems compare) { onCompareItems_ = std::move(compare); }

  // Sorts once by the sort column; does nothing while AutoSort is on (the
  // list then keeps itself sorted).
  void Resort();
  // A click on a column head: the current sort column reverses direction.
  void ColumnClick(int column);
  // Moves an item, the target clamped into the list; false when it would
  // stay where it is. An item with the keyboard focus keeps it and is
  // scrolled into view.
  bool MoveItem(int from, int to);
  // Removes the keyboard-focus mark from every item.
  void ClearFocus();
  // An in-place editor is open.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }

  // The built-in comparison of two items for the sort column and direction.
  int CompareBuiltIn(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;

 private:
  void SortNow();
  void ItemsChanged();

  bool autoSort_ = false;
  int colToSortAfter_ = 0;
  bool ascending_ = true;
  bool sorting_ = false;  // our own reordering must not trigger another
  CompareItems onCompareItems_;
};

}  // namespace pelmora
