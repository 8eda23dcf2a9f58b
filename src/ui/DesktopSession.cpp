#include "ui/DesktopSession.h"

#include "log/AppException.h"
#include "project/ProjectSettingsTable.h"

namespace pelmora {

DesktopSession::DesktopSession(Frontend& ui, ApplicationOptions options)
    : app_(std::make_unique<Application>(ui, std::move(options))), progress_(ui, app_->Flags()) {
  Application& app = *app_;
  projects_ = std::make_unique<ProjectStore>(ProjectEnvironment{
      app.Folders().dataFolder, UiLanguageFromId(app.Language()), app.Ui(), app.Log(), app.DialogFlagStore(),
      app.Secrets(), app.ClockSource(), app.Flags()});
}

void DesktopSession::ChooseStartProject() {
  projects_->FillProjectList();
  const std::string start = app_->ChooseStartProject(projects_->ProjectList());
  projects_->SelectProjectName(start.empty() ? std::string("Projekt") : start);
}

void DesktopSession::OpenStartProject() {
  projects_->OpenProject();
  try {
    typos_ = LoadTypoList(app_->Folders().dataFolder, app_->Log());
  } catch (const std::exception& error) {
    AppException(app_->Log(), app_->Ui(), app_->Flags(), error);
  }
}

void DesktopSession::Shutdown() {
  if (projects_->IsInProjectList(projects_->ProjectName())) app_->SetSelectedProject(projects_->ProjectName());
  app_->Shutdown();
}

}  // namespace pelmora
