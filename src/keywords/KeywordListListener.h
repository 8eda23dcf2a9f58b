#pragma once
// What the keyword list tells the views that show it. The calls come in the
// pairs a Qt item model needs: "about to" before the entries change (the old
// rows are still in place), the second call after; row numbers are 0-based
// and inclusive. Changes that touch many rows at once (sorting, replacing
// the list, reopening it) come as one reset. Every call runs on the thread
// that changed the list, the user-interface thread.
//
// A listener must not change the list from inside a call.

#include <cstddef>

namespace pelmora {

class KeywordListListener {
 public:
  virtual ~KeywordListListener() = default;

  virtual void RowsAboutToBeInserted(std::size_t /*first*/, std::size_t /*last*/) {}
  virtual void RowsInserted(std::size_t /*first*/, std::size_t /*last*/) {}
  virtual void RowsAboutToBeRemoved(std::size_t /*first*/, std::size_t /*last*/) {}
  virtual void RowsRemoved(std::size_t /*first*/, std::size_t /*last*/) {}
  // The text or the page of these rows changed.
  virtual void RowsChanged(std::size_t /*first*/, std::size_t /*last*/) {}
  // One row moves from row to row target; target is its row after the move.
  virtual void RowAboutToBeMoved(std::size_t /*from*/, std::size_t /*to*/) {}
  virtual void RowMoved(std::size_t /*from*/, std::size_t /*to*/) {}
  virtual void AboutToReset() {}
  virtual void Reset() {}
  // Which rows are selected, or the row shown or edited, changed.
  virtual void SelectionChanged() {}
};

}  // namespace pelmora
