/*
 * Edits the session's typo list in place through a two-column table that shows every pair plus one
 * empty row for a new pair. Each cell edit hands the row's two texts to EditTypoPair and is
 * followed by a full refill from the list; the busy_ flag keeps the refill's own cell changes from
 * being taken as edits. The Delete key removes the current pair, Neu laden reloads the list
 * through the engine, and Speichern saves it. Closing by button, by Escape or from the title bar
 * goes through the close question, with SaveList as its save step.
 */
#include "ui/MistakesForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "generation/TypoList.h"
#include "ui/DesktopSession.h"
#include "ui/QtText.h"

namespace pelmora {

TMistakesForm::TMistakesForm(DesktopSession& session, Frontend& ui, QWidget* mainWindow)
    : QDialog(mainWindow), session_(session), ui_(ui) {
  setObjectName(QStringLiteral("TMistakesForm"));
  setWindowTitle(TrQt("Fehlerliste bearbeiten"));
  setModal(false);

  editor_ = new QTableWidget(0, 2, this);
  editor_->setObjectName(QStringLiteral("MistakesList"));
  editor_->setHorizontalHeaderLabels({TrQt("Richtig"), TrQt("Fehler")});
  editor_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  editor_->verticalHeader()->setVisible(false);
  editor_->setSelectionBehavior(QAbstractItemView::SelectRows);
  editor_->setSelectionMode(QAbstractItemView::SingleSelection);
  editor_->installEventFilter(this);

  neuLaden_ = new QPushButton(TrQt("Neu laden"), this);
  neuLaden_->setObjectName(QStringLiteral("NeuLaden"));
  speichern_ = new QPushButton(TrQt("Speichern"), this);
  speichern_->setObjectName(QStringLiteral("Speichern"));
  schliessen_ = new QPushButton(TrQt("S&chließen"), this);
  schliessen_->setObjectName(QStringLiteral("Schliessen"));
  // Without auto-default, pressing Enter in the table does not click the focused button or the
  // next button in the dialog.
  for (QPushButton* button : {neuLaden_, speichern_, schliessen_}) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(neuLaden_);
  buttons->addWidget(speichern_);
  buttons->addStretch(1);
  buttons->addWidget(schliessen_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(editor_, 1);
  layout->addLayout(buttons);
  setMinimumSize(360, 400);

  connect(editor_, &QTableWidget::cellChanged, this, [this](int row, int) { CellChanged(row); });
  connect(neuLaden_, &QPushButton::clicked, this, [this] {
    try {
      // A failed reload is logged, and the editor is still refilled with whatever the list holds
      // afterwards.
      session_.Engine().ReloadTypos(isVisible());
    } catch (const std::exception& error) {
      session_.App().Log().LogError(error);
    }
    FillEditor();
  });
  connect(speichern_, &QPushButton::clicked, this, [this] { SaveList(); });
  connect(schliessen_, &QPushButton::clicked, this, [this] { reject(); });
}

void TMistakesForm::ShowNonModal() {
  FillEditor();
  show();
  raise();
  activateWindow();
}

void TMistakesForm::FillEditor() {
  busy_ = true;
  const TypoList& list = session_.Typos();
  // The table has one row more than there are pairs: 3 pairs give 4 rows, and the last one is
  // empty.
  editor_->setRowCount(static_cast<int>(list.Count()) + 1);
  // Items are reused, not replaced: this runs from inside the change signal
  // of the very item that was edited.
  const auto show = [this](int row, int column, const std::string& text) {
    if (QTableWidgetItem* item = editor_->item(row, column)) {
      item->setText(ToQt(text));
    } else {
      editor_->setItem(row, column, new QTableWidgetItem(ToQt(text)));
    }
  };
  int row = 0;
  for (const TypoPair& pair : list.Pairs()) {
    show(row, 0, pair.from);
    show(row, 1, pair.to);
    ++row;
  }
  // After a removal, the trailing row may reuse items that held a pair, so its texts are cleared
  // explicitly.
  show(row, 0, {});
  show(row, 1, {});
  busy_ = false;
}

void TMistakesForm::CellChanged(int row) {
  if (busy_) return;
  const auto text = [this, row](int column) {
    QTableWidgetItem* item = editor_->item(row, column);
    return item ? FromQt(item->text()) : std::string();
  };
  TypoList& list = session_.Typos();
  const auto index = static_cast<std::size_t>(row);
  // The empty last row becomes a pair once it has a correct part.
  if (index >= list.Count() && text(0).empty()) return;
  EditTypoPair(list, index, text(0), text(1), ui_);
  // The table is refilled after every accepted edit, so it shows the list as EditTypoPair left it.
  FillEditor();
}

void TMistakesForm::RemoveCurrentRow() {
  const int row = editor_->currentRow();
  TypoList& list = session_.Typos();
  // When there is no current row (-1) or the current row is the trailing empty row, nothing is
  // removed.
  if (row < 0 || static_cast<std::size_t>(row) >= list.Count()) return;
  list.RemoveAt(static_cast<std::size_t>(row));
  FillEditor();
  // The cursor stays on the same row index, which now shows the next pair or the empty row.
  editor_->setCurrentCell(row, 0);
}

bool TMistakesForm::SaveList() {
  try {
    session_.Engine().SaveTypos();
    return true;
  } catch (const std::exception& error) {
    session_.App().Log().LogError(error);
    return false;
  }
}

bool TMistakesForm::ConfirmClose() {
  return ConfirmTypoListClose(session_.Typos(), ui_, [this] { return SaveList(); });
}

// Both the Schliessen button and the Escape key reach reject, so either one closes the window only
// after the close question agrees.
void TMistakesForm::reject() {
  if (ConfirmClose()) QDialog::reject();
}

void TMistakesForm::closeEvent(QCloseEvent* event) {
  if (ConfirmClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TMistakesForm::eventFilter(QObject* watched, QEvent* event) {
  // The table sees the key only when no cell is being edited.
  if (watched == editor_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveCurrentRow();
    // The key press is consumed here, so the table's own handling of Delete does not also run.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelmora
