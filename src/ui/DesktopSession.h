#pragma once
// The engine behind the windows: the shared engine session plus the steps
// of the desktop program's own start and end. The windows reach the engine
// only through it.

#include <memory>

#include "app/Application.h"
#include "app/ProgressWindow.h"
#include "generation/TypoList.h"
#include "project/ProjectStore.h"
#include "publishing/FtpUpload.h"
#include "session/EngineSession.h"

namespace pelmora {

class DesktopSession {
 public:
  DesktopSession(Frontend& ui, ApplicationOptions options);

  EngineSession& Engine() { return *engine_; }
  Application& App() { return engine_->App(); }
  ProgressWindow& Progress() { return engine_->Progress(); }
  ProjectStore& Projects() { return engine_->Store(); }
  TypoList& Typos() { return engine_->Typos(); }

  // The operations of the step pages, as the main window starts them.
  void DownloadWebsite();
  void CopyWebsiteFromFolder();
  // The generation takes its typo variants from Typos(), the list in memory.
  void GenerateDoorwayPages();
  void InsertHiddenLink();
  // Starts the upload; false when it did not start (refused, missing FTP
  // data or nothing to upload).
  bool StartUpload();
  FtpUpload& Upload() { return engine_->Upload(); }

  // Start-up of the main window: fills the project list and chooses the
  // project to open ("Projekt" in the name box when there is none).
  void ChooseStartProject();
  // Opens the chosen project and loads the typo list.
  void OpenStartProject();
  // The end of the program: remembers the selected project and runs the end
  // steps.
  void Shutdown();

 private:
  std::unique_ptr<EngineSession> engine_;
};

}  // namespace pelmora
