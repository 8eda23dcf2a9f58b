/*
 * A non-modal keyword dialog whose widgets feed an AddKeywordsModel. After each change,
 * ShowPending rebuilds the visible pending list from the model. The TPageChooser reads the edit's
 * text through a callback and adds a tree panel that grows the window. The Enter button is tracked
 * among OK, Einfügen and Schließen: OK while the edit has focus, else defaultAway_, which each
 * action updates.
 */
#include "ui/AddKeywordsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "keywords/AddKeywords.h"
#include "ui/DesktopSession.h"
#include "ui/PageChooser.h"
#include "ui/QtText.h"
#include "ui/WindowFocus.h"

namespace pelmora {

namespace {

// Makes a window-wide shortcut whose action is owned by owner. Because owner is also the
// connection's context, the command is dropped when owner is destroyed.
QAction* Key(QWidget* owner, QKeySequence key, std::function<void()> command) {
  auto* action = new QAction(owner);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, owner, std::move(command));
  owner->addAction(action);
  return action;
}

}  // namespace

TAddKeywordsForm::TAddKeywordsForm(DesktopSession& session, Frontend& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      session_(session),
      ui_(ui),
      model_(std::make_unique<AddKeywordsModel>(session.Engine().Keywords())) {
  setObjectName(QStringLiteral("TAddKeywordsForm"));
  setWindowTitle(TrQt("Schlagwörter hinzufügen"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  auto* editLabel = new QLabel(TrQt("Neues Schlag&wort:"), this);
  newKeyword_ = new QLineEdit(this);
  newKeyword_->setObjectName(QStringLiteral("NewKeyword"));
  editLabel->setBuddy(newKeyword_);
  ok_ = new QPushButton(TrQt("OK"), this);
  ok_->setObjectName(QStringLiteral("NewKeywOK"));
  auto* datei = new QPushButton(TrQt("Datei..."), this);
  datei->setObjectName(QStringLiteral("DateiBtn"));
  // Datei is kept out of the default-button handling, which only switches OK, Einfügen and
  // Schließen.
  datei->setAutoDefault(false);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(newKeyword_, 1);
  editRow->addWidget(ok_);
  editRow->addWidget(datei);
  kommaTrennung_ = new QCheckBox(TrQt("Mehrere durch &Komma getrennt"), this);
  kommaTrennung_->setObjectName(QStringLiteral("KommaTrennung"));
  kommaTrennung_->setChecked(true);
  layout->addWidget(editLabel);
  layout->addLayout(editRow);
  layout->addWidget(kommaTrennung_);

  auto* listLabel = new QLabel(TrQt("Einzufügende Schlagwörter:"), this);
  pending_ = new QListWidget(this);
  pending_->setObjectName(QStringLiteral("NewKeywordList"));
  pending_->setContextMenuPolicy(Qt::CustomContextMenu);
  listLabel->setBuddy(pending_);
  layout->addWidget(listLabel);
  layout->addWidget(pending_, 1);

  pendingMenu_ = new QMenu(this);
  pendingMenu_->setObjectName(QStringLiteral("NewKeywordList_PopupMenu"));
  QAction* leeren = pendingMenu_->addAction(TrQt("Liste leeren..."));
  leeren->setObjectName(QStringLiteral("ListeLeerenItem"));
  QAction* entfernen = pendingMenu_->addAction(TrQt("Markierten Eintrag entfernen"));
  entfernen->setObjectName(QStringLiteral("EintragEntfernenItem"));
  pendingMenu_->addSeparator();
  QAction* laden = pendingMenu_->addAction(TrQt("Aus Datei laden..."));
  laden->setObjectName(QStringLiteral("AusDateiLadenItem"));
  connect(leeren, &QAction::triggered, this, [this] { ListeLeerenClick(); });
  connect(entfernen, &QAction::triggered, this, [this] { EintragEntfernenClick(); });
  connect(laden, &QAction::triggered, this, [this] { DateiClick(); });
  connect(pending_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pendingMenu_->popup(pending_->viewport()->mapToGlobal(at)); });
  // A row of -1 (an emptied list, as when ShowPending clears it) is not passed to the model.
  connect(pending_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) model_->SelectPending(static_cast<std::size_t>(row));
  });

  // The chooser gets the edit's current text through this callback each time it asks, not a copy
  // taken now.
  chooser_ = new TPageChooser(*model_, session_, ui_, [this] { return FromQt(newKeyword_->text()); }, this);
  layout->addWidget(chooser_);

  einfuegen_ = new QPushButton(TrQt("Jetzt in Schlagwort-Liste &einfügen (F3)"), this);
  einfuegen_->setObjectName(QStringLiteral("EinfuegenBtn"));
  schliessen_ = new QPushButton(TrQt("Fenster s&chließen (F4)"), this);
  schliessen_->setObjectName(QStringLiteral("SchliessenBtn"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(einfuegen_);
  bottom->addStretch(1);
  bottom->addWidget(schliessen_);
  layout->addLayout(bottom);
  // The tree panel sits below the buttons and takes twice the stretch of the pending list.
  layout->addWidget(chooser_->TreePanel(), 2);

  connect(ok_, &QPushButton::clicked, this, [this] { NewKeywOKClick(); });
  connect(datei, &QPushButton::clicked, this, [this] { DateiClick(); });
  connect(einfuegen_, &QPushButton::clicked, this, [this] { EinfuegenClick(); });
  connect(schliessen_, &QPushButton::clicked, this, &QDialog::close);
  connect(kommaTrennung_, &QCheckBox::toggled, this, [this](bool on) { model_->commaSplitting = on; });
  connect(chooser_, &TPageChooser::TreePanelToggled, this, [this](bool shown) {
    // The tree takes the lower part of the window: 117 pixels more.
    resize(width(), shown ? plainHeight_ + 117 : plainHeight_);
  });

  Key(this, QKeySequence(Qt::Key_F3), [this] { EinfuegenClick(); });
  Key(this, QKeySequence(Qt::Key_F4), [this] { close(); });
  Key(this, QKeySequence(Qt::Key_F5), [this] { chooser_->VorschlagenClick(); });

  // The returned object is kept for the dialog's lifetime. FollowFocus runs on focus changes
  // inside this window.
  focusFollower_ = FollowFocusInWindow(this, [this] { FollowFocus(); });
  pending_->installEventFilter(this);
  // Until the first action, Einfügen is the Enter button away from the edit.
  defaultAway_ = einfuegen_;
  MakeDefault(einfuegen_);
  setMinimumSize(420, 420);
  // At least the minimum height: a size hint of 380 gives 420, and one of 500 stays 500.
  plainHeight_ = std::max(420, sizeHint().height());
  resize(460, plainHeight_);
}

TAddKeywordsForm::~TAddKeywordsForm() = default;

void TAddKeywordsForm::ShowNonModal() {
  // The start page is set in the model before the chooser shows it. Focusing the edit then makes
  // OK the default through FollowFocus.
  model_->UseStartPage();
  chooser_->ShowPage();
  show();
  raise();
  activateWindow();
  newKeyword_->setFocus();
}

// The other two lose autoDefault as well, so receiving focus does not make them the Enter button.
void TAddKeywordsForm::MakeDefault(QPushButton* button) {
  for (QPushButton* each : {ok_, einfuegen_, schliessen_}) {
    each->setAutoDefault(each == button);
    each->setDefault(each == button);
  }
}

// "OK" is the default button while the edit has the focus. The window's own
// focus child counts, so that this holds while the window is not yet active.
void TAddKeywordsForm::FollowFocus() { MakeDefault(focusWidget() == newKeyword_ ? ok_ : defaultAway_); }

// Delete in the pending list removes the selected entry, and the key is consumed. All other events
// go on as usual.
bool TAddKeywordsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pending_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    EintragEntfernenClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAddKeywordsForm::ShowPending() {
  pending_->clear();
  for (const std::string& entry : model_->Pending()) pending_->addItem(ToQt(entry));
  // The model's selection is restored only when it is in range: with three entries a selection of
  // 3 leaves no row current.
  if (const auto selected = model_->SelectedPending(); selected && *selected < model_->Pending().size()) {
    pending_->setCurrentRow(static_cast<int>(*selected));
  }
}

void TAddKeywordsForm::NewKeywOKClick() {
  const std::string text = FromQt(newKeyword_->text());
  // An empty edit adds nothing and keeps the focus and default as they are.
  if (text.empty()) return;
  model_->Enter(text);
  ShowPending();
  // After an entry, Enter outside the edit inserts the pending list.
  defaultAway_ = einfuegen_;
  newKeyword_->clear();
  newKeyword_->setFocus();
}

void TAddKeywordsForm::DateiClick() {
  // The list is redrawn and the default moved only when the model reports a successful load.
  if (model_->LoadFromFile(ui_, session_.App().DialogFlagStore())) {
    ShowPending();
    defaultAway_ = einfuegen_;
  }
}

void TAddKeywordsForm::ListeLeerenClick() {
  // ClearPending gets the front end to ask first; the list is redrawn only when it returns true.
  if (model_->ClearPending(ui_)) ShowPending();
}

void TAddKeywordsForm::EintragEntfernenClick() {
  model_->RemoveSelectedPending();
  ShowPending();
}

// After inserting, Enter away from the edit closes the window, while OK stays default if the edit
// still has focus.
void TAddKeywordsForm::EinfuegenClick() {
  model_->Insert();
  ShowPending();
  defaultAway_ = schliessen_;
  MakeDefault(newKeyword_->hasFocus() ? ok_ : schliessen_);
}

}  // namespace pelmora
