/*
 * Builds the non-modal variations window around a KeywVariations research object and an
 * AddKeywordsModel page model, both owned by the form. SuchenClick copies the widget values into
 * the research object through TakeSettings and starts it. The research result list reports each
 * change through its change handler to ShowRows, which either patches one row or rebuilds the
 * tree, and ShowButtons then shows Suchen or Abbrechen according to the research state. Ticks and
 * in-place edits go back to the result list, EinfuegenClick inserts into the engine's keyword
 * list, and closing the window calls the research's CloseClick.
 */
#include "ui/KeywordVariationsForm.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ApplyProxy.h"
#include "app/GlobalSettings.h"
#include "keywords/AddKeywords.h"
#include "keywords/KeywVariations.h"
#include "keywords/KeywordList.h"
#include "keywords/ResearchResultList.h"
#include "keywords/ResearchServices.h"
#include "ui/DesktopSession.h"
#include "ui/PageChooser.h"
#include "ui/QtText.h"

namespace pelmora {

namespace {

// The result list: opening an in-place editor tells the engine which row is
// being edited, so that removals wait for it.
class ResultListView : public QTreeWidget {
 public:
  ResultListView(ResearchResultList& rows, QWidget* parent) : QTreeWidget(parent), rows_(rows) {}

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    const bool started = QTreeWidget::edit(index, trigger, event);
    // Only an editor that actually started in column 0, the keyword column, is reported; the
    // form's closeEditor handler later ends or cancels the edit for the row that EditingRow
    // returns.
    if (started && index.column() == 0) rows_.BeginEdit(static_cast<std::size_t>(index.row()));
    return started;
  }

 private:
  ResearchResultList& rows_;
};

// Adds a shortcut that works anywhere in owner's window. The action is a child of owner and the
// command is connected with owner as its context, so both go when owner is deleted.
void Key(QWidget* owner, QKeySequence key, std::function<void()> command) {
  auto* action = new QAction(owner);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, owner, std::move(command));
  owner->addAction(action);
}

}  // namespace

TKeywordVariationsForm::TKeywordVariationsForm(DesktopSession& session, Frontend& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      session_(session),
      ui_(ui),
      research_(std::make_unique<KeywVariations>(session.Engine().Research())),
      pageModel_(std::make_unique<AddKeywordsModel>(session.Engine().Keywords())) {
  setObjectName(QStringLiteral("TKeywordVariationsForm"));
  setWindowTitle(TrQt("Schlagwort: Variationen finden und einfügen"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);

  auto* grid = new QGridLayout;
  auto* keywordLabel = new QLabel(TrQt("S&chlagwort:"), this);
  schlagwort_ = new QLineEdit(this);
  schlagwort_->setObjectName(QStringLiteral("Schlagwort"));
  keywordLabel->setBuddy(schlagwort_);
  suchen_ = new QPushButton(TrQt("Jetzt &suchen"), this);
  suchen_->setObjectName(QStringLiteral("Suchen"));
  cancel_ = new QPushButton(TrQt("&Abbrechen"), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  cancel_->setAutoDefault(false);
  // Abbrechen starts hidden; after every state change ShowButtons shows exactly one of Suchen and
  // Abbrechen.
  cancel_->hide();
  auto* serviceLabel = new QLabel(TrQt("&Datenbank:"), this);
  dienst_ = new QComboBox(this);
  dienst_->setObjectName(QStringLiteral("DatenbankDienst"));
  // The combo's index equals the research service index, and TakeSettings passes it on as
  // research.service.
  for (int i = 0; i < kResearchServiceCount; ++i) dienst_->addItem(ToQt(ResearchServiceAt(i).name));
  serviceLabel->setBuddy(dienst_);
  auto* limitLabel = new QLabel(TrQt("&Beschränkung:"), this);
  ergebnisse_ = new QSpinBox(this);
  ergebnisse_->setObjectName(QStringLiteral("Ergebnisse"));
  ergebnisse_->setRange(kResultLimitMinimum, kResultLimitMaximum);
  ergebnisse_->setSingleStep(5);
  ergebnisse_->setValue(kResultLimitDefault);
  limitLabel->setBuddy(ergebnisse_);
  auto* limitUnit = new QLabel(TrQt("Ergebnisse"), this);
  schlechteEntfernen_ = new QCheckBox(TrQt("Attraktivität \"schlecht\" sofort entfernen"), this);
  schlechteEntfernen_->setObjectName(QStringLiteral("SchlechteAttraktivitaetEntfernen"));
  schlechteEntfernen_->setChecked(true);
  grid->addWidget(keywordLabel, 0, 0);
  grid->addWidget(schlagwort_, 0, 1, 1, 2);
  grid->addWidget(suchen_, 0, 3);
  // Suchen and Abbrechen share grid cell (0, 3), so the visible one takes the other's place.
  grid->addWidget(cancel_, 0, 3);
  grid->addWidget(serviceLabel, 1, 0);
  grid->addWidget(dienst_, 1, 1, 1, 3);
  grid->addWidget(limitLabel, 2, 0);
  auto* limitRow = new QHBoxLayout;
  limitRow->addWidget(ergebnisse_);
  limitRow->addWidget(limitUnit);
  limitRow->addStretch(1);
  grid->addLayout(limitRow, 2, 1, 1, 3);
  grid->addWidget(schlechteEntfernen_, 3, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  list_ = new ResultListView(research_->List(), this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(kResearchColumnCount);
  QStringList heads;
  for (int column = 0; column < kResearchColumnCount; ++column)
    heads << ToQt(ResearchColumnCaption(column, ResearchServiceAt(0)));
  list_->setHeaderLabels(heads);
  // Editing opens only with the edit key or a click on an already selected row; a double-click
  // does not open an editor.
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(list_, 1);

  // The chooser calls this lambda whenever it needs the keyword, so it always reads the current
  // text of the keyword field.
  chooser_ = new TPageChooser(*pageModel_, session_, ui_, [this] { return FromQt(schlagwort_->text()); }, this);
  layout->addWidget(chooser_);

  auto* einfuegen = new QPushButton(TrQt("Gewählte Begriffe jetzt in Schlagwort-Liste &einfügen (F3)"), this);
  einfuegen->setObjectName(QStringLiteral("EinfuegenBtn"));
  einfuegen->setAutoDefault(false);
  auto* schliessen = new QPushButton(TrQt("Fenster s&chließen (F4)"), this);
  schliessen->setObjectName(QStringLiteral("SchliessenBtn"));
  schliessen->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(einfuegen);
  bottom->addStretch(1);
  bottom->addWidget(schliessen);
  layout->addLayout(bottom);
  // The chooser's tree panel goes below the bottom buttons with stretch 2, against stretch 1 for
  // the result list.
  layout->addWidget(chooser_->TreePanel(), 2);

  // The handler receives a row for a change to a single row and nullopt for a wider change;
  // because the lambda captures this, the destructor clears the handler.
  research_->List().SetChangeHandler([this](std::optional<std::size_t> row) { ShowRows(row); });
  connect(suchen_, &QPushButton::clicked, this, [this] { SuchenClick(); });
  connect(schlagwort_, &QLineEdit::returnPressed, this, [this] { SuchenClick(); });
  connect(ergebnisse_, &QSpinBox::editingFinished, this, [this] {
    // editingFinished also fires when the spin box loses focus; the hasFocus test lets only Enter
    // inside the box start a search.
    if (ergebnisse_->hasFocus()) SuchenClick();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(einfuegen, &QPushButton::clicked, this, [this] { EinfuegenClick(); });
  connect(schliessen, &QPushButton::clicked, this, &QDialog::close);
  connect(dienst_, &QComboBox::currentIndexChanged, this, [this](int service) {
    // Only column 3's caption depends on the service, so only that header is replaced when another
    // service is chosen.
    list_->headerItem()->setText(3, ToQt(ResearchColumnCaption(3, ResearchServiceAt(service))));
  });
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // syncing_ is set while ShowRows writes check states, so those writes are not reported back;
    // only column 0 carries a check box.
    if (syncing_ || column != 0) return;
    const auto row = static_cast<std::size_t>(list_->indexOfTopLevelItem(item));
    // SetChecked is called only when the tick differs from the stored value, so an itemChanged
    // signal caused by a text change in column 0 leaves the list alone.
    if (row < research_->List().Count() && item->checkState(0) == Qt::Checked) {
      if (!research_->List().At(row).checked) research_->List().SetChecked(row, true);
    } else if (row < research_->List().Count() && research_->List().At(row).checked) {
      research_->List().SetChecked(row, false);
    }
  });
  connect(list_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Closing an editor ends the edit that ResultListView began. A revert (Escape) or a
            // missing item cancels it, and the rows are redrawn from the list so the typed text
            // disappears. Otherwise the item's column 0 text goes to EndEdit. If no edit is open,
            // there is nothing to do.
            ResearchResultList& rows = research_->List();
            const auto editing = rows.EditingRow();
            if (!editing) return;
            QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(*editing));
            if (hint == QAbstractItemDelegate::RevertModelCache || !item) {
              rows.CancelEdit();
              ShowRows(std::nullopt);
            } else {
              rows.EndEdit(FromQt(item->text(0)));
            }
          });

  Key(this, QKeySequence(Qt::Key_F3), [this] { EinfuegenClick(); });
  Key(this, QKeySequence(Qt::Key_F4), [this] { close(); });
  Key(this, QKeySequence(Qt::Key_F5), [this] { chooser_->VorschlagenClick(); });
  connect(chooser_, &TPageChooser::TreePanelToggled, this, [this](bool shown) {
    // The tree takes the lower part of the window: 117 pixels more.
    resize(width(), shown ? plainHeight_ + 117 : plainHeight_);
  });
  // Enter searches from the keyword and the limit only (their own signals);
  // no default button, so that one Enter never starts two searches.
  suchen_->setAutoDefault(false);
  setMinimumSize(520, 510);
  // plainHeight_ is the height without the tree panel: the layout's size hint, but at least 510.
  // The TreePanelToggled handler adds 117 pixels to it when the panel shows.
  plainHeight_ = std::max(510, sizeHint().height());
  resize(600, plainHeight_);
}

TKeywordVariationsForm::~TKeywordVariationsForm() {
  research_->List().SetChangeHandler(nullptr);
}

void TKeywordVariationsForm::ShowNonModal() {
  // Each showing resets the page model to its start page and redraws the chooser; a keyword the
  // user typed earlier is kept.
  pageModel_->UseStartPage();
  chooser_->ShowPage();
  // The selected keyword is the one to vary.
  KeywordList& keywords = session_.Engine().Keywords();
  if (schlagwort_->text().isEmpty() && keywords.SelectedCount() > 0) {
    // An empty keyword field takes the keyword of the first entry in the engine's selection.
    schlagwort_->setText(ToQt(keywords.At(keywords.Selection().front()).keyword));
  }
  show();
  raise();
  activateWindow();
  schlagwort_->setFocus();
}

void TKeywordVariationsForm::TakeSettings() {
  // Every value the research needs is copied just before the start: the widget values, the current
  // project's country and language codes, and the HTTP client's user agent and proxy from the
  // global settings. Changes made between searches therefore take effect at the next search.
  KeywVariations& research = *research_;
  research.keyword = FromQt(schlagwort_->text());
  research.service = dienst_->currentIndex();
  research.resultLimit = ergebnisse_->value();
  research.removeBadRatings = schlechteEntfernen_->isChecked();
  research.page = pageModel_->Page();
  const ProjectSettings& settings = session_.Projects().Current().settings;
  research.countryCode = settings.Text(Setting::CountryCode);
  research.languageCode = settings.Text(Setting::LanguageCode);
  HttpClient& client = session_.Engine().Http();
  client.SetUserAgent(session_.App().Settings().Text(GlobalSetting::HttpUserAgent));
  client.SetProxy(ApplyHttpProxy(session_.App().Settings()));
}

bool TKeywordVariationsForm::SuchenClick() {
  // A research that is not idle is left alone, and the false result tells the caller that nothing
  // started.
  if (research_->State() != ResearchState::Idle) return false;
  TakeSettings();
  // The buttons swap before the request, which runs here on the user-interface thread.
  suchen_->hide();
  cancel_->setEnabled(true);
  cancel_->show();
  const bool started = research_->SuchenClick();
  // After the request returns, ShowButtons sets the buttons from the state the research has now,
  // so Suchen comes back if the research is idle again.
  ShowButtons();
  return started;
}

void TKeywordVariationsForm::CancelBtnClick() {
  research_->CancelClick();
  ShowButtons();
}

std::size_t TKeywordVariationsForm::EinfuegenClick() {
  // The page is read again here because the user may choose another page in the chooser after the
  // search.
  research_->page = pageModel_->Page();
  return research_->InsertClick(session_.Engine().Keywords());
}

void TKeywordVariationsForm::WaitUntilIdle() {
  research_->WaitUntilIdle();
  // Once the wait has ended, the buttons are set from the final state.
  ShowButtons();
}

void TKeywordVariationsForm::ShowButtons() {
  // Which button shows follows SearchButtonVisible, and Abbrechen's enabled state comes separately
  // from CancelEnabled.
  const bool idle = research_->SearchButtonVisible();
  suchen_->setVisible(idle);
  cancel_->setVisible(!idle);
  cancel_->setEnabled(research_->CancelEnabled());
}

void TKeywordVariationsForm::FillRow(int row) {
  // row must be a valid index both into the result list and among the view's items; ShowRows calls
  // this only when both hold.
  const ResearchRow& data = research_->List().At(static_cast<std::size_t>(row));
  QTreeWidgetItem* item = list_->topLevelItem(row);
  for (int column = 0; column < kResearchColumnCount; ++column) item->setText(column, ToQt(ResearchCellText(data, column)));
  // Column 0 holds both the keyword text and the tick.
  item->setCheckState(0, data.checked ? Qt::Checked : Qt::Unchecked);
}

void TKeywordVariationsForm::ShowRows(std::optional<std::size_t> row) {
  syncing_ = true;
  const ResearchResultList& rows = research_->List();
  // A single row is patched only when its index is valid and the view already has as many items as
  // the list has rows: with 12 rows and 12 items, row 5 refills only item 5. Every other case,
  // including nullopt, takes the full path.
  if (row && *row < rows.Count() && static_cast<int>(rows.Count()) == list_->topLevelItemCount()) {
    FillRow(static_cast<int>(*row));
  } else {
    // Rebuilt as a whole, but an open editor keeps its row.
    if (!rows.EditingRow()) {
      while (list_->topLevelItemCount() > static_cast<int>(rows.Count())) delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
      while (list_->topLevelItemCount() < static_cast<int>(rows.Count())) {
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
      }
      for (int i = 0; i < list_->topLevelItemCount(); ++i) FillRow(i);
    }
    QPalette colours = list_->palette();
    const QPalette normal = palette();
    // A greyed list gets the form's button colour as its base, otherwise the form's normal base;
    // reading from the form's palette rather than the list's keeps repeated calls from
    // compounding.
    colours.setColor(QPalette::Base, rows.Greyed() ? normal.color(QPalette::Button) : normal.color(QPalette::Base));
    list_->setPalette(colours);
  }
  syncing_ = false;
  // The buttons are refreshed after every list change as well.
  ShowButtons();
}

// Escape goes through close(), so closeEvent's handling runs as it does for the close button.
void TKeywordVariationsForm::reject() { close(); }

void TKeywordVariationsForm::closeEvent(QCloseEvent* event) {
  // Closing cancels as "&Abbrechen" does.
  research_->CloseClick();
  ShowButtons();
  QDialog::closeEvent(event);
}

}  // namespace pelmora
