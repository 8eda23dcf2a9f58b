#pragma once
// The engine objects behind the windows, made in this one place: the
// application, the progress window's logic, the project store and the typo
// list. The windows reach the engine only through it.

#include <memory>

#include "app/Application.h"
#include "app/ProgressWindow.h"
#include "generation/TypoList.h"
#include "project/ProjectStore.h"

namespace pelmora {

class DesktopSession {
 public:
  DesktopSession(Frontend& ui, ApplicationOptions options);

  Application& App() { return *app_; }
  ProgressWindow& Progress() { return progress_; }
  ProjectStore& Projects() { return *projects_; }
  TypoList& Typos() { return typos_; }

  // Start-up of the main window: fills the project list and chooses the
  // project to open ("Projekt" in the name box when there is none).
  void ChooseStartProject();
  // Opens the chosen project and loads the typo list.
  void OpenStartProject();
  // The end of the program: remembers the selected project and runs the end
  // steps.
  void Shutdown();

 private:
  std::unique_ptr<Application> app_;
  ProgressWindow progress_;
  std::unique_ptr<ProjectStore> projects_;
  TypoList typos_;
};

}  // namespace pelmora
