/*
 * Mirrors a KeywordList into a TKvListViewEx row by row. The list calls the listener methods with
 * inclusive row ranges, and each method patches the view's top-level items while syncing_ is set,
 * so the view's own selection signal is ignored during those writes. ShowSelection copies the
 * engine's selection, its shown row and its editing row into the view. ViewSelectionChanged and
 * EditorClosed carry the user's selection and edits back to the engine, and handingBack_ keeps the
 * engine's resulting SelectionChanged call from being written straight back into the view.
 */
#include "ui/KeywordListMirror.h"

#include <QAbstractItemDelegate>
#include <QItemSelection>

#include "keywords/KeywordList.h"
#include "ui/KvListViewEx.h"
#include "ui/QtText.h"

namespace pelmora {

// The mirror is a QObject child of the view, so Qt deletes it together with the view; its
// destructor unregisters it from the list.
KeywordListMirror::KeywordListMirror(KeywordList& list, TKvListViewEx& view) : QObject(&view), list_(list), view_(view) {
  list_.AddListener(*this);
  connect(&view_, &QTreeWidget::itemSelectionChanged, this, &KeywordListMirror::ViewSelectionChanged);
  // The edit is handed over once the editor has written its text back; the
  // view, connected first, has closed the editor by then, so the row may go.
  connect(view_.itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &KeywordListMirror::EditorClosed);
  // Rebuild fills the view from whatever the list already holds, so a list that already has
  // entries shows them at once.
  Rebuild();
}

KeywordListMirror::~KeywordListMirror() { list_.RemoveListener(*this); }

void KeywordListMirror::Fill(QTreeWidgetItem& item, std::size_t row) const {
  const KeywordEntry& entry = list_.At(row);
  item.setText(0, ToQt(entry.keyword));
  item.setText(1, ToQt(entry.relUrl));
}

QTreeWidgetItem* KeywordListMirror::MakeItem(std::size_t row) const {
  auto* item = new QTreeWidgetItem;
  // Items are made editable so the view's edit triggers can open an editor on them; Fill puts the
  // keyword in column 0 and the relative URL in column 1.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  Fill(*item, row);
  return item;
}

void KeywordListMirror::Rebuild() {
  syncing_ = true;
  view_.clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(list_.Count()));
  // All items are built first and then handed to the view in one addTopLevelItems call.
  for (std::size_t row = 0; row < list_.Count(); ++row) items.append(MakeItem(row));
  view_.addTopLevelItems(items);
  syncing_ = false;
  ShowSelection();
}

void KeywordListMirror::RowsInserted(std::size_t first, std::size_t last) {
  syncing_ = true;
  QList<QTreeWidgetItem*> items;
  // first and last are both inclusive: first 2 and last 4 build three items for rows 2, 3 and 4
  // and insert them before the view's row 2.
  for (std::size_t row = first; row <= last; ++row) items.append(MakeItem(row));
  view_.insertTopLevelItems(static_cast<int>(first), items);
  syncing_ = false;
}

void KeywordListMirror::RowsRemoved(std::size_t first, std::size_t last) {
  syncing_ = true;
  // Items are taken from last down to first, so the indices still to be taken stay valid; first 2
  // and last 4 take rows 4, 3 and 2. The test row-- > first runs before the decrement, so the loop
  // also ends correctly when first is 0.
  for (std::size_t row = last + 1; row-- > first;) delete view_.takeTopLevelItem(static_cast<int>(row));
  syncing_ = false;
}

void KeywordListMirror::RowsChanged(std::size_t first, std::size_t last) {
  syncing_ = true;
  for (std::size_t row = first; row <= last; ++row) {
    // A row the view does not have is skipped rather than created.
    if (QTreeWidgetItem* item = view_.topLevelItem(static_cast<int>(row))) Fill(*item, row);
  }
  syncing_ = false;
}

void KeywordListMirror::RowMoved(std::size_t from, std::size_t to) {
  syncing_ = true;
  QTreeWidgetItem* item = view_.takeTopLevelItem(static_cast<int>(from));
  // to is applied after the item has left the view, so it counts positions in the list without the
  // moved item.
  view_.insertTopLevelItem(static_cast<int>(to), item);
  syncing_ = false;
}

void KeywordListMirror::Reset() { Rebuild(); }

void KeywordListMirror::SelectionChanged() {
  // While handingBack_ is set, the engine's new selection came from the view itself and needs no
  // writing back.
  if (!handingBack_) ShowSelection();
}

void KeywordListMirror::ShowSelection() {
  syncing_ = true;
  QItemSelection selection;
  // Each selected row becomes a range from column 0 to the last column, so whole rows are
  // selected; ClearAndSelect drops the view's previous selection.
  for (std::size_t row : list_.Selection()) {
    const QModelIndex left = view_.model()->index(static_cast<int>(row), 0);
    const QModelIndex right = view_.model()->index(static_cast<int>(row), view_.columnCount() - 1);
    selection.select(left, right);
  }
  view_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // The shown row becomes current with NoUpdate, which leaves the selection just set untouched,
  // and it is scrolled into view; an index at or past Count() is ignored.
  if (const auto shown = list_.ShownIndex(); shown && *shown < list_.Count()) {
    QTreeWidgetItem* item = view_.topLevelItem(static_cast<int>(*shown));
    view_.selectionModel()->setCurrentIndex(view_.indexFromItem(item), QItemSelectionModel::NoUpdate);
    view_.scrollToItem(item);
  }
  if (const auto editing = list_.EditingIndex();
      editing && *editing < list_.Count() && !view_.Editing()) {
    QTreeWidgetItem* item = view_.topLevelItem(static_cast<int>(*editing));
    view_.setFocus();
    view_.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    view_.editItem(item, 0);
  }
  syncing_ = false;
  // SelectionShown is emitted from both directions, so the page reacts to every selection change
  // whichever side made it.
  emit SelectionShown();
}

void KeywordListMirror::ViewSelectionChanged() {
  if (syncing_) return;
  handingBack_ = true;
  const QModelIndexList rows = view_.selectionModel()->selectedRows();
  // The engine's selection is rebuilt from the view: first cleared, then each selected row is
  // added.
  list_.ClearSelection();
  for (const QModelIndex& index : rows) list_.Select(static_cast<std::size_t>(index.row()));
  handingBack_ = false;
  emit SelectionShown();
}

void KeywordListMirror::EditorClosed() {
  QTreeWidgetItem* item = view_.currentItem();
  if (!item) {
    list_.EndEditing();
    return;
  }
  // For an item that is not top-level, indexOfTopLevelItem returns -1, which as size_t is at least
  // Count(), so the return below leaves the list untouched.
  const auto row = static_cast<std::size_t>(view_.indexOfTopLevelItem(item));
  const std::string text = FromQt(item->text(0));
  if (row >= list_.Count()) return;
  // Unchanged text only ends the editing state, without calling FinishEditing.
  if (text == list_.At(row).keyword) {
    list_.EndEditing();
    return;
  }
  // An empty text removes the selected rows; make sure the edited one is among them.
  if (text.empty() && !list_.IsSelected(row)) list_.SelectOnly(row);
  list_.FinishEditing(row, text);
}

}  // namespace pelmora
