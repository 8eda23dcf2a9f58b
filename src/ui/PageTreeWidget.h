#pragma once
// The tree of downloaded pages, as the keyword page and the page choosers of
// the keyword windows show it: one item per node of the project's page index,
// the page titles drawn in grey after the names, folders that cannot be
// chosen, and a click on a collapsed folder that opens it alone.

#include <QTreeWidget>
#include <optional>
#include <vector>

#include "keywords/PageTree.h"

namespace pelmora {

class TPageTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TPageTreeWidget(QWidget* parent = nullptr);

  // Rebuilds the items from the index (which must outlive the widget's use
  // of it, as the project's page index does).
  void Load(const PageIndex& index);
  const PageTree* Tree() const { return tree_ ? &*tree_ : nullptr; }

  // SelectPageInTree: the whole tree collapsed, the page's node selected and
  // shown; the selection stays when the path is not in the tree. No choice is
  // reported. True when the page was found.
  bool SelectPage(const std::string& path);
  // Selects a node without reporting a choice.
  void SelectNode(int node);
  std::optional<int> SelectedNode() const;

  void SetDrawTitles(bool on);
  bool DrawTitles() const { return drawTitles_; }
  // Drawn with the button-face colour instead of the window colour.
  void SetGreyed(bool greyed);
  bool Greyed() const { return greyed_; }

  QTreeWidgetItem* ItemOf(int node) const;
  static int NodeOf(const QTreeWidgetItem* item);
  QString TitleOf(const QTreeWidgetItem* item) const;

 signals:
  // The user chose a node that may be chosen (not a folder).
  void NodeChosen(int node);

 private:
  void CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void Clicked(QTreeWidgetItem* item);

  std::optional<PageTree> tree_;
  const PageIndex* index_ = nullptr;
  std::vector<QTreeWidgetItem*> items_;  // by node index
  bool drawTitles_ = true;
  bool greyed_ = false;
  bool silent_ = false;  // our own selection changes report nothing
  QTreeWidgetItem* expandOnClick_ = nullptr;
};

}  // namespace pelmora
