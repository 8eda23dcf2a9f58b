#pragma once
// "Bitte warten...": the one progress window of every long operation. It
// draws the state the engine's ProgressWindow hands over and passes the
// Cancel button back to it. It cannot be closed by the user.

#include <QDialog>

#include "base/Frontend.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelmora {

class ProgressWindow;

class TProgressForm : public QDialog {
  Q_OBJECT
 public:
  TProgressForm(ProgressWindow& logic, QWidget* mainWindow);

  void Apply(const ProgressState& state);

  QLabel* Text() const { return text_; }
  QLabel* Label1() const { return label1_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }

 public slots:
  void reject() override {}  // Escape does not close it

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CentreOnMainWindow();

  ProgressWindow& logic_;
  QLabel* text_;
  QLabel* label1_;
  QProgressBar* bar_;
  QPushButton* cancelBtn_;
};

}  // namespace pelmora
