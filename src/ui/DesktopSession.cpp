#include "ui/DesktopSession.h"

#include "log/AppException.h"

namespace pelmora {

DesktopSession::DesktopSession(Frontend& ui, ApplicationOptions options)
    : engine_(std::make_unique<EngineSession>(ui, std::move(options))) {}

void DesktopSession::ChooseStartProject() {
  ProjectStore& projects = Projects();
  projects.FillProjectList();
  const std::string start = App().ChooseStartProject(projects.ProjectList());
  projects.SelectProjectName(start.empty() ? std::string("Projekt") : start);
}

void DesktopSession::OpenStartProject() {
  Projects().OpenProject();
  try {
    Typos();
  } catch (const std::exception& error) {
    AppException(App().Log(), App().Ui(), App().Flags(), error);
  }
}

void DesktopSession::Shutdown() {
  ProjectStore& projects = Projects();
  if (projects.IsInProjectList(projects.ProjectName())) App().SetSelectedProject(projects.ProjectName());
  App().Shutdown();
}

}  // namespace pelmora
