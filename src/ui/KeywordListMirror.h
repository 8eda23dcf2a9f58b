#pragma once
// Keeps a list view's rows equal to the engine's keyword list: it follows the
// list's notifications row by row, shows the engine's selection, the row to
// scroll to and the row to edit, and hands the user's selection and edits
// back to the engine. The engine's list stays the only copy of the entries.

#include <QObject>
#include <cstddef>

#include "keywords/KeywordListListener.h"

class QTreeWidgetItem;

namespace pelmora {

class KeywordList;
class TKvListViewEx;

class KeywordListMirror : public QObject, public KeywordListListener {
  Q_OBJECT
 public:
  KeywordListMirror(KeywordList& list, TKvListViewEx& view);
  ~KeywordListMirror() override;

  // Reads every row anew (after the list was replaced behind the engine).
  void Rebuild();

  void RowsInserted(std::size_t first, std::size_t last) override;
  void RowsRemoved(std::size_t first, std::size_t last) override;
  void RowsChanged(std::size_t first, std::size_t last) override;
  void RowMoved(std::size_t from, std::size_t to) override;
  void Reset() override;
  void SelectionChanged() override;

 signals:
  // The selection changed, whoever changed it (KeywordListChange).
  void SelectionShown();

 private:
  QTreeWidgetItem* MakeItem(std::size_t row) const;
  void Fill(QTreeWidgetItem& item, std::size_t row) const;
  void ShowSelection();
  void ViewSelectionChanged();
  void EditorClosed();

  KeywordList& list_;
  TKvListViewEx& view_;
  bool syncing_ = false;      // our own changes of the view are not handed back
  bool handingBack_ = false;  // the view's selection goes to the engine: no echo
};

}  // namespace pelmora
