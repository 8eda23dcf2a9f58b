/*
 * Two dialogs over the keyword list's template placeholders, sharing the grid and button helpers
 * below. TTplPlaceholderForm fills a two-column grid from a PlaceholderEditor's pairs and lets the
 * user add and remove rows. On OK it reads the grid back into the editor and applies it to the
 * list, staying open with an error message if Apply fails. TTplPlaceholderCheckForm shows one row
 * per MissingPlaceholder with the keyword column locked. On OK it copies the edited names and
 * values back into its rows and passes them to ApplyPlaceholderRows.
 */
#include "ui/TplPlaceholderForms.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Frontend.h"
#include "keywords/KeywordList.h"
#include "ui/QtText.h"

namespace pelmora {

namespace {

// Starts with no rows and one column per heading; the last column takes the spare width, and
// clicks select whole rows.
QTableWidget* MakeGrid(QWidget* parent, const QStringList& heads) {
  auto* grid = new QTableWidget(0, static_cast<int>(heads.size()), parent);
  grid->setObjectName(QStringLiteral("List"));
  grid->setHorizontalHeaderLabels(heads);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->setVisible(false);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  return grid;
}

// OK is the default button, so Enter in the dialog accepts it.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(TrQt("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(TrQt("Abbrechen"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  return buttons;
}

// A cell that was never given an item reads as empty text.
QString CellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

TTplPlaceholderForm::TTplPlaceholderForm(KeywordList& list, PlaceholderEditor editor, Frontend& ui, QWidget* parent)
    : QDialog(parent), list_(list), editor_(std::move(editor)), ui_(ui) {
  setObjectName(QStringLiteral("TTplPlaceholderForm"));
  // Modeless and deleted by Qt when closed; a caller that owns the object in another way must
  // clear this attribute again.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(ToQt(editor_.Caption()));
  setMinimumSize(420, 320);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(TrQt("Gewähltes Schlagwort:"), this);
  auto* keyword = new QLabel(ToQt(editor_.Keyword()), this);
  keyword->setObjectName(QStringLiteral("KeywordLabel"));
  QFont bold = keyword->font();
  bold.setBold(true);
  keyword->setFont(bold);
  layout->addWidget(heading);
  layout->addWidget(keyword);
  grid_ = MakeGrid(this, {TrQt("Schlüssel"), TrQt("Wert")});
  for (const TemplatePlaceholder& pair : editor_.Pairs()) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setItem(row, 0, new QTableWidgetItem(ToQt(pair.name)));
    grid_->setItem(row, 1, new QTableWidgetItem(ToQt(pair.value)));
  }
  layout->addWidget(grid_, 1);
  auto* rowButtons = new QHBoxLayout;
  auto* add = new QPushButton(TrQt("&Hinzufügen"), this);
  add->setObjectName(QStringLiteral("AddBtn"));
  auto* remove = new QPushButton(TrQt("Ent&fernen"), this);
  remove->setObjectName(QStringLiteral("RemoveBtn"));
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addStretch(1);
  layout->addLayout(rowButtons);
  QDialogButtonBox* buttons = OkCancel(this);
  layout->addWidget(buttons);
  connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveRow(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TTplPlaceholderForm::AddRow() {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  // Both cells get items at once, so editItem below has an item to open and CellText reads empty
  // strings.
  grid_->setItem(row, 0, new QTableWidgetItem);
  grid_->setItem(row, 1, new QTableWidgetItem);
  grid_->setCurrentCell(row, 0);
  grid_->editItem(grid_->item(row, 0));
}

void TTplPlaceholderForm::RemoveRow() {
  const int row = grid_->currentRow();
  // currentRow is -1 when no row is current, and then nothing is removed.
  if (row >= 0) grid_->removeRow(row);
}

void TTplPlaceholderForm::ReadGrid() {
  std::vector<TemplatePlaceholder>& pairs = editor_.Pairs();
  // The pairs are rebuilt from scratch in grid order, so removed rows vanish from the editor.
  pairs.clear();
  for (int row = 0; row < grid_->rowCount(); ++row) {
    // Only the name is trimmed: a key of "  ort " becomes "ort", while spaces in a value are kept.
    // A row with an empty name but a value still becomes a pair and goes to Apply.
    const std::string name = FromQt(CellText(*grid_, row, 0).trimmed());
    const std::string value = FromQt(CellText(*grid_, row, 1));
    // A row left empty is no pair.
    if (name.empty() && value.empty()) continue;
    pairs.push_back({name, value});
  }
}

void TTplPlaceholderForm::ShowError(const std::string& text) {
  MessageRequest box;
  box.kind = MessageKind::Error;
  box.text = text;
  ui_.ShowMessage(box);
}

bool TTplPlaceholderForm::OKClick() {
  // The grid is read before Apply, so even a refused OK leaves the editor holding what the grid
  // shows. Apply returns an error text, or nothing on success.
  ReadGrid();
  // The keyword is looked for first, then the names are checked.
  if (const auto error = editor_.Apply(list_)) {
    ShowError(*error);
    // No accept here, so the window and the user's entries stay open for correction.
    return false;
  }
  accept();
  return true;
}

TTplPlaceholderCheckForm::TTplPlaceholderCheckForm(KeywordList& list, std::vector<MissingPlaceholder> rows,
                                                   QWidget* parent)
    : QDialog(parent), list_(list), rows_(std::move(rows)) {
  setObjectName(QStringLiteral("TTplPlaceholderCheckForm"));
  setWindowTitle(TrQt("Fehlende Vorlagen-Platzhalter"));
  setModal(true);
  setMinimumSize(520, 340);
  auto* layout = new QVBoxLayout(this);
  grid_ = MakeGrid(this, {TrQt("Schlagwort"), TrQt("Schlüssel"), TrQt("Wert")});
  // Grid rows and rows_ match one to one by index. The dialog offers no adding or removing of
  // rows, and OKClick relies on this when it indexes rows_ by grid row.
  grid_->setRowCount(static_cast<int>(rows_.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const MissingPlaceholder& missing = rows_[static_cast<std::size_t>(row)];
    auto* keyword = new QTableWidgetItem(ToQt(missing.keyword));
    keyword->setFlags(keyword->flags() & ~Qt::ItemIsEditable);  // the fixed column
    keyword->setBackground(palette().button());
    grid_->setItem(row, 0, keyword);
    grid_->setItem(row, 1, new QTableWidgetItem(ToQt(missing.name)));
    grid_->setItem(row, 2, new QTableWidgetItem(ToQt(missing.value)));
  }
  grid_->resizeColumnToContents(0);
  layout->addWidget(grid_, 1);
  QDialogButtonBox* buttons = OkCancel(this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TTplPlaceholderCheckForm::OKClick() {
  for (int row = 0; row < grid_->rowCount(); ++row) {
    MissingPlaceholder& missing = rows_[static_cast<std::size_t>(row)];
    // Name and value both come from the grid, so an edited name replaces the one the check found.
    missing.name = FromQt(CellText(*grid_, row, 1));
    missing.value = FromQt(CellText(*grid_, row, 2));
  }
  ApplyPlaceholderRows(list_, rows_);
  accept();
}

}  // namespace pelmora
