/*
 * Builds the desktop program around a DesktopSession and runs its start-up in a fixed order:
 * choose the start project, show the optional splash, build the main window, open the project,
 * then show the window and arm a one-shot timer. The destructor runs the session's end steps only
 * when Start got as far as building the main window.
 */
#include "ui/DesktopProgram.h"

#include <QCoreApplication>
#include <QThread>

#include "app/StartupWindows.h"
#include "ui/ContextHelp.h"
#include "ui/DesktopSession.h"
#include "ui/MainWindow.h"
#include "ui/QtFrontend.h"
#include "ui/StartForm.h"

namespace pelmora {

DesktopProgram::DesktopProgram(QtFrontend& ui, ApplicationOptions options) : ui_(ui) {
  // A caller that gives no start time gets the moment of construction, so the splash delay counts
  // from here.
  if (!options.startTime) options.startTime = std::chrono::steady_clock::now();
  startTime_ = *options.startTime;
  session_ = std::make_unique<DesktopSession>(ui_, std::move(options));
}

DesktopProgram::~DesktopProgram() {
  // Without a main window, Start never got far enough, so no end steps run.
  if (mainWindow_) session_->Shutdown();
  mainWindow_.reset();
}

void DesktopProgram::Start() {
  Application& app = session_->App();
  session_->ChooseStartProject();
  std::unique_ptr<TStartForm> splash;
  if (app.Settings().Bool(GlobalSetting::SplashScreen)) {
    splash = std::make_unique<TStartForm>();
    splash->show();
    // Lets the splash paint before building the main window keeps the thread busy.
    QCoreApplication::processEvents();
    splashShown_ = true;
  }
  mainWindow_ = std::make_unique<TQuarnelForm>(*session_, ui_);
  // The program runs on without help; it says so once.
  mainWindow_->ContextHelp()->ReportMissingAtStart(ui_);
  session_->OpenStartProject();
  mainWindow_->ShowProjectName();
  app.FinishStartup();
  if (splash) {
    const auto sinceStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime_);
    // Blocks the GUI thread for the delay SplashCloseDelay derives from the time already spent
    // since start.
    QThread::msleep(static_cast<unsigned long>(SplashCloseDelay(sinceStart).count()));
    splash.reset();
  }
  mainWindow_->show();
  startTimer_.setSingleShot(true);
  startTimer_.setInterval(10);
  // With the main window as the connection's context, the call is dropped if the window is
  // destroyed before the timer fires.
  QObject::connect(&startTimer_, &QTimer::timeout, mainWindow_.get(), [this] { mainWindow_->StartTimerTimer(); });
  startTimer_.start();
}

}  // namespace pelmora
