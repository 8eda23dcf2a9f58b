/*
 * Mirrors a ProgressWindow's ProgressState in a non-modal dialog kept above other windows. The
 * constructor applies the current state, and each later Apply redraws the text, bar, hint and
 * Cancel button and shows or hides the window. Cancel goes back to logic_.PressCancel(), while
 * closeEvent and reject keep the user from closing the dialog.
 */
#include "ui/ProgressForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProgressWindow.h"
#include "ui/QtText.h"

namespace pelmora {

TProgressForm::TProgressForm(ProgressWindow& logic, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      logic_(logic) {
  setObjectName(QStringLiteral("TProgressForm"));
  setWindowTitle(TrQt("Bitte warten..."));
  setModal(false);

  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("Text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setFixedWidth(360);  // one line of fixed width: a long text does not resize the window
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  label1_ = new QLabel(TrQt("Bitte warten... Dies kann einige Zeit dauern."), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  cancelBtn_ = new QPushButton(TrQt("Abbrechen"), this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  cancelBtn_->setAutoDefault(false);
  connect(cancelBtn_, &QPushButton::clicked, this, [this] { logic_.PressCancel(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(label1_);
  layout->addLayout(buttons);
  // The dialog takes the layout's size, so showing the hint in place of the bar resizes it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Apply(logic_.State());
}

void TProgressForm::Apply(const ProgressState& state) {
  text_->setText(ToQt(state.text));
  bar_->setRange(0, state.maximum);
  bar_->setValue(state.position);
  bar_->setVisible(state.barVisible);
  label1_->setVisible(!state.barVisible);
  cancelBtn_->setEnabled(state.cancelEnabled);
  // The dialog is centred and raised only when it turns visible, so repeated updates do not move
  // it.
  if (state.visible && !isVisible()) {
    CentreOnMainWindow();
    show();
    raise();
  } else if (!state.visible && isVisible()) {
    hide();
  }
}

void TProgressForm::CentreOnMainWindow() {
  adjustSize();
  const QWidget* main = parentWidget();
  if (main == nullptr) return;
  const QRect frame = main->frameGeometry();
  // Centre on centre: a main frame centred at 500,400 and an own rect centred at 190,60 move the
  // dialog to 310,340.
  move(frame.center() - rect().center());
}

void TProgressForm::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace pelmora
