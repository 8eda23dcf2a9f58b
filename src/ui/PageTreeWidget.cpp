/*
 * Fills a QTreeWidget from a PageIndex by a depth-first walk. Each item's node number and page
 * title go into custom data roles, and items_ maps node numbers to items. A PageTree built from
 * the same index decides which nodes may be chosen and finds the node of a path. Selection changes
 * made by the code set silent_, so CurrentChanged reports only the user's choices. A refused
 * choice is undone, and a collapsed folder refused that way is opened alone by the click that
 * follows.
 */
#include "ui/PageTreeWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "keywords/KeywordPageLayout.h"
#include "ui/QtText.h"

namespace pelmora {

namespace {

// Both roles start at Qt::UserRole, so they do not clash with Qt's own item data.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kTitleRole = Qt::UserRole + 1;

// Draws the node, then its page's title in grey after the name.
class TitleDelegate : public QStyledItemDelegate {
 public:
  explicit TitleDelegate(TPageTreeWidget& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!tree_.DrawTitles()) return;
    const QString title = index.data(kTitleRole).toString();
    if (title.isEmpty()) return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The title starts 4 pixels after the name's drawn width. The position goes to PageTitleX
    // relative to the row's left edge and is shifted back afterwards. With the row at x 20, the
    // text at 38 and a name 60 wide, PageTitleX gets 82, and its result plus 20 is the title's x.
    const QRect textRect = tree_.style()->subElementRect(QStyle::SE_ItemViewItemText, &item, &tree_);
    const int textRight = textRect.left() + option.fontMetrics.horizontalAdvance(index.data().toString()) + 4;
    const int x = PageTitleX(textRight - option.rect.left()) + option.rect.left();
    painter->save();
    painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(QRect(x, option.rect.top(), tree_.viewport()->width() - x, option.rect.height()),
                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, title);
    painter->restore();
  }

 private:
  TPageTreeWidget& tree_;
};

}  // namespace

TPageTreeWidget::TPageTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  header()->setStretchLastSection(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
  setItemDelegate(new TitleDelegate(*this));
  connect(this, &QTreeWidget::currentItemChanged, this, &TPageTreeWidget::CurrentChanged);
  connect(this, &QTreeWidget::itemClicked, this, &TPageTreeWidget::Clicked);
}

void TPageTreeWidget::Load(const PageIndex& index) {
  // Silent while rebuilding, because clear() and adding items change the current item.
  silent_ = true;
  index_ = &index;
  tree_.emplace(index);
  clear();
  // One slot per node plus one. A node number beyond that grows the table below, and slots of
  // unvisited nodes stay null.
  items_.assign(index.NodeCount() + 1, nullptr);
  std::vector<QTreeWidgetItem*> lastAtDepth;
  std::vector<QTreeWidgetItem*> roots;
  // The walk visits parents before children, so a node's parent is the last item seen one level
  // up. Visiting A at depth 0, B at 1, C at 2, then D at 1 attaches D to A, because shrinking
  // lastAtDepth drops the deeper entries.
  index.ForEachDepthFirst([&](int node, int depth) {
    const PageIndex::Node& data = index.NodeAt(node);
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQt(data.text));
    item->setData(0, kNodeRole, node);
    if (!data.title.empty()) item->setData(0, kTitleRole, TitleToQt(data.title));
    if (static_cast<std::size_t>(node) >= items_.size()) items_.resize(static_cast<std::size_t>(node) + 1, nullptr);
    items_[static_cast<std::size_t>(node)] = item;
    lastAtDepth.resize(static_cast<std::size_t>(depth) + 1);
    lastAtDepth[static_cast<std::size_t>(depth)] = item;
    if (depth == 0) {
      roots.push_back(item);
    } else {
      lastAtDepth[static_cast<std::size_t>(depth) - 1]->addChild(item);
    }
  });
  addTopLevelItems(QList<QTreeWidgetItem*>(roots.begin(), roots.end()));
  if (!roots.empty()) roots.front()->setExpanded(true);
  silent_ = false;
}

QTreeWidgetItem* TPageTreeWidget::ItemOf(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= items_.size()) return nullptr;
  return items_[static_cast<std::size_t>(node)];
}

int TPageTreeWidget::NodeOf(const QTreeWidgetItem* item) { return item ? item->data(0, kNodeRole).toInt() : -1; }

QString TPageTreeWidget::TitleOf(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kTitleRole).toString() : QString();
}

bool TPageTreeWidget::SelectPage(const std::string& path) {
  if (!tree_) return false;
  const std::optional<int> node = tree_->SelectPageInTree(path);
  if (!node) return false;
  SelectNode(*node);
  return true;
}

void TPageTreeWidget::SelectNode(int node) {
  QTreeWidgetItem* item = ItemOf(node);
  if (!item) return;
  silent_ = true;
  // Updates are paused so the collapse and re-expansion are drawn once. Only the ancestors are
  // expanded, so the node is visible but its own children stay closed.
  setUpdatesEnabled(false);
  collapseAll();
  for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
  setCurrentItem(item);
  setUpdatesEnabled(true);
  scrollToItem(item);
  silent_ = false;
}

std::optional<int> TPageTreeWidget::SelectedNode() const {
  if (!currentItem()) return std::nullopt;
  return NodeOf(currentItem());
}

void TPageTreeWidget::SetDrawTitles(bool on) {
  if (on == drawTitles_) return;
  drawTitles_ = on;
  viewport()->update();
}

void TPageTreeWidget::SetGreyed(bool greyed) {
  greyed_ = greyed;
  QPalette colours = palette();
  const QPalette normal = QApplication::palette(this);
  // Only the Base role changes, and it is taken from the application palette, so switching back
  // restores the normal background.
  colours.setColor(QPalette::Base, greyed ? normal.color(QPalette::Button) : normal.color(QPalette::Base));
  setPalette(colours);
}

void TPageTreeWidget::CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  if (silent_ || !current || !tree_) return;
  const int node = NodeOf(current);
  // A node the PageTree refuses puts the previous current item back under silent_, so no choice is
  // reported. With no previous item, nothing stays selected.
  if (!tree_->CanChoose(node)) {
    // A folder is refused; a collapsed one is opened alone by the click.
    if (current->childCount() > 0 && !current->isExpanded()) expandOnClick_ = current;
    silent_ = true;
    setCurrentItem(previous);
    if (!previous) clearSelection();
    silent_ = false;
    return;
  }
  emit NodeChosen(node);
}

void TPageTreeWidget::Clicked(QTreeWidgetItem* item) {
  // Only a click on the folder that CurrentChanged has marked acts here. The mark is cleared, so a
  // second click does nothing.
  if (!item || item != expandOnClick_) return;
  expandOnClick_ = nullptr;
  setUpdatesEnabled(false);
  collapseAll();
  for (QTreeWidgetItem* up = item; up; up = up->parent()) up->setExpanded(true);
  setUpdatesEnabled(true);
  // Scrolls to the last child so the opened folder's contents come into view. The folder has
  // children, because CurrentChanged marks only such items.
  scrollToItem(item->child(item->childCount() - 1));
}

}  // namespace pelmora
