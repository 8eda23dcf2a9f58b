#pragma once
// The program help on the desktop: help topics in the help window, and the
// context help ("Direkthilfe", Shift+F1) that shows the popup text of the
// control under the pointer, in every window of the program.

#include <QObject>
#include <QPoint>
#include <memory>

#include "app/Help.h"

class QLabel;
class QWidget;

namespace pelmora {

class Frontend;
class THelpForm;

class TContextHelp : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application for context help requests.
  TContextHelp(HelpFiles files, QWidget* mainWindow);
  ~TContextHelp() override;

  const HelpFiles& Files() const { return files_; }

  // The help window at the page of a help context; nothing when the help
  // is missing (that was said once at start).
  void ShowTopic(int context);

  // The popup of the control (or its nearest parent with a context of its
  // own; else the general one) for a click at globalPos.
  void ShowPopup(QWidget* control, QPoint globalPos);

  // Enters the mode in which the next click shows a control's popup.
  void EnterContextHelpMode();

  // Once at start-up: says so when the help is missing.
  void ReportMissingAtStart(Frontend& frontend) { files_.ReportMissingAtStart(frontend); }

  // For tests and screenshots: the window and the popup, when shown once.
  THelpForm* HelpForm() const { return helpForm_; }
  QLabel* Popup() const { return popup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HelpFiles files_;
  QWidget* mainWindow_;
  THelpForm* helpForm_ = nullptr;  // owned by the main window, made on first use
  QLabel* popup_ = nullptr;        // owned by the main window, made on first use
};

// The help context of a control: its own, else its nearest parent's; 0 for none.
int HelpContextOf(const QWidget* control);

}  // namespace pelmora
