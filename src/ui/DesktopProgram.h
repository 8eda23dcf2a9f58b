#pragma once
// The desktop program's start and end, in the order the program runs them:
// splash window, main window, the other windows, the first project, the typo
// list, the splash rule, then the start timer; at the end the end steps.

#include <QTimer>
#include <chrono>
#include <memory>

#include "app/Application.h"

namespace pelmora {

class DesktopSession;
class QtFrontend;
class TQuarnelForm;
class TStartForm;

class DesktopProgram {
 public:
  // options.startTime and commandLineProject come from the caller.
  DesktopProgram(QtFrontend& ui, ApplicationOptions options);
  ~DesktopProgram();

  // Runs the start-up up to the start timer (which fires 10 ms after the
  // message loop runs) and shows the main window.
  void Start();

  DesktopSession& Session() { return *session_; }
  TQuarnelForm& MainWindow() { return *mainWindow_; }
  bool SplashWasShown() const { return splashShown_; }

 private:
  QtFrontend& ui_;
  std::chrono::steady_clock::time_point startTime_;
  std::unique_ptr<DesktopSession> session_;
  std::unique_ptr<TQuarnelForm> mainWindow_;
  QTimer startTimer_;
  bool splashShown_ = false;
};

}  // namespace pelmora
