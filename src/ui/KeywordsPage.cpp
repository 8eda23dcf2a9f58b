/*
 * Shows the keywords tab: a splitter with the engine's keyword list on the left, the page tree on
 * the right, and insert and remove buttons below. A KeywordListMirror keeps the list view equal to
 * the engine's KeywordList and signals every selection change, which KeywordListChange turns into
 * the tree's look, the remove button's state and the tree node to select; choosing a node assigns
 * that page to the selected keywords. The popup menu and the shortcuts call engine functions
 * directly, and the multiple-add and variations windows are created on first use and kept. Resizes
 * and splitter drags pass through ApplyResizeRule and SplitterMoved, which set the tree's width
 * and the list's first column.
 */
#include "ui/KeywordsPage.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <functional>

#include "app/GlobalSettings.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordBrowseLoop.h"
#include "keywords/KeywordExchange.h"
#include "keywords/KeywordList.h"
#include "keywords/KeywordPageLayout.h"
#include "keywords/MetaKeywordHarvest.h"
#include "keywords/PageTree.h"
#include "keywords/ResearchServices.h"
#include "keywords/TemplatePlaceholders.h"
#include "ui/AddKeywordsForm.h"
#include "ui/DesktopSession.h"
#include "ui/KeywordListMirror.h"
#include "ui/KeywordVariationsForm.h"
#include "ui/KvListViewEx.h"
#include "ui/PageTreeWidget.h"
#include "ui/QtText.h"
#include "ui/TplPlaceholderForms.h"

namespace pelmora {

namespace {

// Builds a push button with a translated caption and a Latin-1 object name.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(TrQt(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TKeywordsPage::TKeywordsPage(DesktopSession& session, Frontend& ui, QWidget* parent)
    : QWidget(parent), session_(session), ui_(ui), keywords_(session.Engine().Keywords()) {
  setObjectName(QStringLiteral("TabSheet_Keywords"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kKeywordPageMargin, 8, kKeywordPageMargin, 8);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  // Neither side can be dragged to zero width; kPageTreeMinimumWidth bounds the tree side as well.
  splitter_->setChildrenCollapsible(false);

  auto* listSide = new QWidget(splitter_);
  auto* listLayout = new QVBoxLayout(listSide);
  listLayout->setContentsMargins(0, 0, 0, 0);
  countLabel_ = new QLabel(listSide);
  countLabel_->setObjectName(QStringLiteral("KeywordListCount"));
  list_ = new TKvListViewEx(listSide);
  list_->setObjectName(QStringLiteral("KeywordList"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({TrQt("Wortkombination"), TrQt("Zugeordnete Datei")});
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->header()->setStretchLastSection(true);
  // A selected row keeps a visible mark when the list loses the focus: the
  // button-face colour instead of the highlight.
  QPalette colours = list_->palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Button));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   colours.color(QPalette::Active, QPalette::ButtonText));
  list_->setPalette(colours);
  countLabel_->setBuddy(list_);
  listLayout->addWidget(countLabel_);
  listLayout->addWidget(list_, 1);

  auto* treeSide = new QWidget(splitter_);
  auto* treeLayout = new QVBoxLayout(treeSide);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLabel_ = new QLabel(TrQt("Jeweils am &besten passende Seite:"), treeSide);
  treeLabel_->setObjectName(QStringLiteral("TreeViewLabel"));
  // The label must not hold the tree side wide: it is hidden when it does not fit.
  treeLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  tree_ = new TPageTreeWidget(treeSide);
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setMinimumWidth(kPageTreeMinimumWidth);
  treeLabel_->setBuddy(tree_);
  treeLayout->addWidget(treeLabel_);
  treeLayout->addWidget(tree_, 1);
  splitter_->addWidget(listSide);
  splitter_->addWidget(treeSide);
  // Only the list side has stretch, so when the splitter grows the extra width goes to the list
  // until ApplyResizeRule sets the sizes explicitly.
  splitter_->setStretchFactor(0, 1);
  layout->addWidget(splitter_, 1);

  auto* buttons = new QHBoxLayout;
  auto* insertLabel = new QLabel(TrQt("Einfügen:"), this);
  auto* neu = Button(this, "KeywordNew", TrLater("&Schlagwort"));
  auto* neu2 = Button(this, "KeywordNew2", TrLater("&Mehrere..."));
  auto* variationen = Button(this, "KeywordVariationen", TrLater("&Variationen..."));
  loeschen_ = Button(this, "KeywordLoeschen", TrLater("&Entfernen"));
  buttons->addWidget(insertLabel);
  buttons->addWidget(neu);
  buttons->addWidget(neu2);
  buttons->addWidget(variationen);
  buttons->addStretch(1);
  buttons->addWidget(loeschen_);
  layout->addLayout(buttons);

  connect(neu, &QPushButton::clicked, this, [this] { KeywordNewClick(); });
  connect(neu2, &QPushButton::clicked, this, [this] { KeywordNew2Click(); });
  connect(variationen, &QPushButton::clicked, this, [this] { KeywordVariationenClick(); });
  connect(loeschen_, &QPushButton::clicked, this, [this] { KeywordLoeschenClick(); });

  mirror_ = new KeywordListMirror(keywords_, *list_);
  connect(mirror_, &KeywordListMirror::SelectionShown, this, [this] { KeywordListChange(); });
  // The count label follows the view's model, so it updates after every row insertion, removal and
  // reset that the mirror makes.
  connect(list_->model(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(); });
  connect(list_->model(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateCount(); });
  connect(list_->model(), &QAbstractItemModel::modelReset, this, [this] { UpdateCount(); });
  // The engine sorts its list; the view follows its reset instead of sorting its rows itself.
  disconnect(list_->header(), &QHeaderView::sectionClicked, list_, &TKvListViewEx::ColumnClick);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { keywords_.ClickColumnHeader(column); });
  connect(tree_, &TPageTreeWidget::NodeChosen, this, [this](int node) { TreeViewChange(node); });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });
  // Key presses on the list also reach eventFilter, which handles Delete there.
  list_->installEventFilter(this);

  BuildPopupMenu();
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The request gives a position in viewport coordinates, so it is mapped from the viewport to
    // the screen.
    popup_->popup(list_->viewport()->mapToGlobal(at));
  });

  // The browse-all keys work from anywhere in the window: every key event
  // of the program passes here first.
  qApp->installEventFilter(this);

  // Loads the current project's keywords and tree at once, and records the project's name so that
  // showEvent can tell whether another project was opened since.
  ProjectOpened();
}

TKeywordsPage::~TKeywordsPage() {
  // The children go after this body: the list must stop telling the page and
  // stop listening to the engine before its labels are gone.
  disconnect(list_->model(), nullptr, this, nullptr);
  delete mirror_;
}

TAddKeywordsForm* TKeywordsPage::AddKeywordsForm() const { return addForm_; }
TKeywordVariationsForm* TKeywordsPage::VariationsForm() const { return variationsForm_; }

void TKeywordsPage::BuildPopupMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("KeywordList_PopupMenu"));
  // Each entry gives the action's object name, which KeywordListPopupMenuPopup uses to find it
  // again, its caption, an optional shortcut, whether a separator follows, and its command.
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    bool separatorAfter;
    std::function<void()> command;
  };
  const Item items[] = {
      {"KeywordList_NachOben", TrLater("Rangfolge: Nach oben"), {}, false, [this] { keywords_.MoveSelectedUp(); }},
      {"KeywordList_NachUnten", TrLater("Rangfolge: Nach unten"), {}, false, [this] { keywords_.MoveSelectedDown(); }},
      {"KeywordList_Sortieren", TrLater("Alphabetisch sortieren"), {}, true, [this] { keywords_.SortAlphabetically(); }},
      {"KeywordList_GoogleSearch", TrLater("In Google nach diesem Begriff suchen..."), QKeySequence(Qt::CTRL | Qt::Key_G), true,
       [this] {
         // The browse environment is read from the engine at each use, so changed settings apply
         // to the next search.
         const KeywordBrowseEnvironment env = session_.Engine().KeywordBrowse();
         OpenSelectedKeywordsInBrowser(keywords_, ui_, env.searchUrl, env.languageCode);
       }},
      {"keywordsMetaTagsderAuswertenItem", TrLater("\"keywords\"-Meta-Tags der Website auswerten"), {}, true,
       [this] { HarvestMetaKeywords(keywords_, session_.Engine().BestPage()); }},
      {"ExportKeywordsItem", TrLater("Alle Begriffe in CSV-Datei exportieren..."), {}, false,
       [this] { ExportKeywordsWithDialog(keywords_, ui_); }},
      {"ImportKeywordsItem", TrLater("Aus CSV-Datei importieren..."), {}, false,
       [this] { ImportKeywordsWithDialog(keywords_, ui_, ImportMode::Add); }},
      {"ReplImportKeywordsItem", TrLater("Vorhandene durch CSV-Datei ersetzen..."), {}, true,
       [this] { ImportKeywordsWithDialog(keywords_, ui_, ImportMode::Replace); }},
      {"TplPlaceholderEditItem", TrLater("Vorlagen-Platzhalter bearbeiten..."), QKeySequence(Qt::CTRL | Qt::Key_P), false,
       [this] { OpenPlaceholderEditor(); }},
      {"TplPlaceholderImportItem", TrLater("Vorlagen-Platzhalter importieren..."), {}, false,
       [this] { ImportPlaceholdersWithDialog(keywords_, ui_, session_.App().DialogFlagStore()); }},
      {"TplPlaceholderCheckItem", TrLater("Fehlende Vorlagen-Platzhalter finden..."), {}, false,
       [this] { OpenPlaceholderCheck(); }},
      {"AlleVorlagenPlatzhalterentfernen1", TrLater("Alle Vorlagen-Platzhalter entfernen..."), {}, false,
       [this] { RemoveAllPlaceholdersWithQuestion(keywords_, ui_); }},
  };
  for (const Item& item : items) {
    QAction* action = popup_->addAction(TrQt(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty()) {
      action->setShortcut(item.shortcut);
      // Active while the list has the focus.
      action->setShortcutContext(Qt::WidgetShortcut);
      // Adding the action to the list makes its shortcut work without the menu being open; because
      // the popup holds the same QAction, both share one command and one enabled state.
      list_->addAction(action);
    }
    connect(action, &QAction::triggered, this, item.command);
    if (item.separatorAfter) popup_->addSeparator();
  }
  connect(popup_, &QMenu::aboutToShow, this, [this] { KeywordListPopupMenuPopup(); });

  // Moving by keyboard, while the list has the focus.
  auto* up = new QAction(list_);
  up->setObjectName(QStringLiteral("KeywordList_KeyUp"));
  up->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  up->setShortcutContext(Qt::WidgetShortcut);
  connect(up, &QAction::triggered, this, [this] { keywords_.MoveSelectedUp(); });
  auto* down = new QAction(list_);
  down->setObjectName(QStringLiteral("KeywordList_KeyDown"));
  down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  down->setShortcutContext(Qt::WidgetShortcut);
  connect(down, &QAction::triggered, this, [this] { keywords_.MoveSelectedDown(); });
  list_->addAction(up);
  list_->addAction(down);
}

void TKeywordsPage::KeywordListPopupMenuPopup() {
  // The three actions are found by the object names set in BuildPopupMenu, and their enabling is
  // recomputed from the selected count before each opening.
  const KeywordPopupEnabling on = KeywordPopupEnablingFor(keywords_.SelectedCount());
  popup_->findChild<QAction*>(QStringLiteral("KeywordList_NachOben"))->setEnabled(on.moveUp);
  popup_->findChild<QAction*>(QStringLiteral("KeywordList_NachUnten"))->setEnabled(on.moveDown);
  popup_->findChild<QAction*>(QStringLiteral("KeywordList_GoogleSearch"))->setEnabled(on.googleSearch);
}

void TKeywordsPage::ProjectOpened() {
  // The name is recorded before reloading, so showEvent and ProjectShown compare against the
  // project now being loaded.
  shownProject_ = session_.Projects().Current().name;
  keywords_.Reload();
  ReloadTree();
}

void TKeywordsPage::ProjectShown() {
  // Reloads only when the current project differs from the one shown last.
  if (session_.Projects().Current().name != shownProject_) ProjectOpened();
}

void TKeywordsPage::ReloadTree() {
  tree_->Load(session_.Projects().Current().pageIndex);
  // After a new tree is loaded, KeywordListChange sets the tree's greyed state, its titles and its
  // selected node to match the keyword selection.
  KeywordListChange();
}

void TKeywordsPage::UpdateCount() { countLabel_->setText(ToQt(keywords_.CountText())); }

void TKeywordsPage::KeywordListChange() {
  const std::size_t selected = keywords_.SelectedCount();
  const bool folderExists = session_.Projects().ProjectFolderExists();
  // The look depends on the selected count, on whether the project folder exists and on the global
  // setting for tree titles.
  const PageTreeLook look =
      PageTreeLookFor(selected, folderExists, session_.App().Settings().Bool(GlobalSetting::NoTreeviewTitles));
  tree_->SetGreyed(look.greyed);
  tree_->SetDrawTitles(look.drawTitles);
  loeschen_->setEnabled(selected > 0);
  // With no tree loaded, only the look and the remove button are updated.
  if (!tree_->Tree()) return;
  // Without a project folder there is nothing to choose: the root shows.
  if (!folderExists) {
    if (const auto root = tree_->Tree()->Root()) tree_->SelectNode(*root);
    return;
  }
  // The node matching the keyword selection is selected when there is one; otherwise the tree's
  // selection stays as it is.
  if (const auto node = NodeForKeywordSelection(keywords_, *tree_->Tree())) tree_->SelectNode(*node);
}

void TKeywordsPage::TreeViewChange(int node) {
  if (!tree_->Tree()) return;
  // Nothing is assigned while no tree is loaded.
  AssignPageToSelected(keywords_, *tree_->Tree(), node, session_.Projects().ProjectFolderExists());
}

void TKeywordsPage::KeywordNewClick() { keywords_.NewKeyword(); }

void TKeywordsPage::KeywordNew2Click() {
  // Each form is created once, parented to the page, and kept for later clicks, so its entries
  // survive between openings.
  if (!addForm_) addForm_ = new TAddKeywordsForm(session_, ui_, this);
  addForm_->ShowNonModal();
  session_.App().Flags().CancelRequested = false;
}

void TKeywordsPage::KeywordVariationenClick() {
  if (!variationsForm_) variationsForm_ = new TKeywordVariationsForm(session_, ui_, this);
  variationsForm_->ShowNonModal();
}

void TKeywordsPage::KeywordLoeschenClick() { keywords_.RemoveSelected(); }

void TKeywordsPage::BrowseAllKeywords(bool fromSelected) {
  pelmora::BrowseAllKeywords(keywords_, session_.Engine().KeywordBrowse(),
                             fromSelected ? KeywordBrowseStart::SelectedKeyword : KeywordBrowseStart::FirstKeyword);
}

void TKeywordsPage::OpenPlaceholderEditor() {
  std::optional<PlaceholderEditor> editor = PlaceholderEditor::Open(keywords_);
  // When Open returns nothing, no form is shown; otherwise the editor moves into a non-modal form
  // parented to the page.
  if (!editor) return;
  auto* form = new TTplPlaceholderForm(keywords_, std::move(*editor), ui_, this);
  form->show();
}

void TKeywordsPage::OpenPlaceholderCheck() {
  std::vector<MissingPlaceholder> rows = FindMissingPlaceholders(keywords_);
  // With nothing missing, an information message takes the place of the check form, which
  // otherwise runs modal on the stack.
  if (rows.empty()) {
    MessageRequest box;
    box.kind = MessageKind::Information;
    box.text = Tr("Es wurden keine fehlenden Platzhalter-Eintr\xE4ge gefunden.");
    ui_.ShowMessage(box);
    return;
  }
  TTplPlaceholderCheckForm form(keywords_, std::move(rows), this);
  form.exec();
}

void TKeywordsPage::ApplyResizeRule() {
  // KeywordPageTreeWidth gives the tree's width for the page's width, and the list gets the rest
  // of the splitter's space: with a space of 900 and a tree of 300, the sizes become 600 and 300.
  const int tree = KeywordPageTreeWidth(width());
  const QList<int> sizes = splitter_->sizes();
  const int space = sizes.value(0) + sizes.value(1);
  // Before the splitter has laid out its sides, the sizes sum to 0 and nothing is set.
  if (space <= 0) return;
  // acceptedTreeWidth_ is set first, so SplitterMoved takes the new width as accepted and does not
  // undo it.
  acceptedTreeWidth_ = tree;
  splitter_->setSizes({space - tree, tree});
  SplitterMoved();
}

void TKeywordsPage::SplitterMoved() {
  const QList<int> sizes = splitter_->sizes();
  const int space = sizes.value(0) + sizes.value(1);
  const int tree = sizes.value(1);
  // A width equal to the last accepted one passes without a test; any other width must pass
  // KeywordSplitterMoveAccepted.
  if (tree != acceptedTreeWidth_ && !KeywordSplitterMoveAccepted(tree, space)) {
    // A drag that would squeeze the list goes back to the last accepted place.
    splitter_->setSizes({space - acceptedTreeWidth_, acceptedTreeWidth_});
  } else {
    acceptedTreeWidth_ = tree;
  }
  // The columns follow the list's new width.
  const int listWidth = list_->viewport()->width();
  // Column 0 takes 55 percent of the viewport but at least 60 pixels: 400 gives 220, and 100 gives
  // 60; column 1 stretches as the last section.
  list_->setColumnWidth(0, std::max(60, listWidth * 55 / 100));
  // The label sits at the tree's left edge and goes when it does not fit.
  const int treeLeft = tree_->mapTo(this, QPoint(0, 0)).x();
  treeLabel_->setVisible(PageTreeLabelFits(treeLeft, treeLabel_->sizeHint().width(), width()));
}

void TKeywordsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every resize recomputes the tree width from the page width, replacing any width the user
  // dragged.
  ApplyResizeRule();
}

void TKeywordsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // On showing, another project reloads everything, while the same project reloads only the tree;
  // the width rule is applied again in both cases.
  if (session_.Projects().Current().name != shownProject_) {
    ProjectOpened();
  } else {
    ReloadTree();  // a download may have changed the pages
  }
  ApplyResizeRule();
}

bool TKeywordsPage::BrowseAllKey(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const bool shifted = modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  // Only G with Ctrl+Alt, or Ctrl+Alt+Shift, counts; the keypad flag is ignored. The Shift form
  // browses from the selected keyword, the other from the first keyword.
  if (key->key() != Qt::Key_G || (modifiers != (Qt::ControlModifier | Qt::AltModifier) && !shifted)) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys in other windows pass on untouched.
  if (!widget || widget->window() != window()) return false;
  // Recognised on release; the press goes nowhere else either.
  if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) BrowseAllKeywords(shifted);
  return true;
}

bool TKeywordsPage::eventFilter(QObject* watched, QEvent* event) {
  if (BrowseAllKey(watched, event)) return true;
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
        !list_->Editing()) {
      KeywordLoeschenClick();
      return true;
    }
  }
  // All other events go on to the base filter and are not stopped here.
  return QWidget::eventFilter(watched, event);
}

}  // namespace pelmora
