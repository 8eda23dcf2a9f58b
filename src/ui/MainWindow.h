#pragma once
// The main window, so far with its step pages still empty: the menus that
// reach the small windows, and the log pane.

#include <QMainWindow>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace pelmora {

class DesktopSession;
class QtFrontend;
class TIntroductionForm;
class TProgressForm;

class TQuarnelForm : public QMainWindow {
  Q_OBJECT
 public:
  TQuarnelForm(DesktopSession& session, QtFrontend& ui);
  ~TQuarnelForm() override;

  QPlainTextEdit* LogMemo() const { return logMemo_; }
  QTabWidget* PageControl() const { return pageControl_; }
  TProgressForm* ProgressForm() const { return progressForm_; }
  TIntroductionForm* IntroductionForm() const { return introductionForm_; }
  QAction* Item(const QString& objectName) const;

  // The start timer's tick: the introduction window when it is switched on,
  // then the one-time notice.
  void StartTimerTimer();

  void EinfuehrungAnzeigenItemClick();
  void InfoItemClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();

  DesktopSession& session_;
  QtFrontend& ui_;
  QTabWidget* pageControl_;
  QPlainTextEdit* logMemo_;
  TProgressForm* progressForm_;
  TIntroductionForm* introductionForm_;
};

}  // namespace pelmora
