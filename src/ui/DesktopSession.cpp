#include "ui/DesktopSession.h"

#include "acquisition/CopySite.h"
#include "acquisition/WebsiteDownload.h"
#include "generation/GenerationRun.h"
#include "generation/TypoVariants.h"
#include "integration/HiddenLinkInsertion.h"
#include "log/AppException.h"
#include "platform/Translation.h"

namespace pelmora {

DesktopSession::DesktopSession(Frontend& ui, ApplicationOptions options)
    : engine_(std::make_unique<EngineSession>(ui, std::move(options))) {}

void DesktopSession::DownloadWebsite() { (void)WebsiteDownloadClick(engine_->Acquisition(), engine_->Http()); }

void DesktopSession::CopyWebsiteFromFolder() { (void)WebsiteFromDirClick(engine_->Acquisition()); }

void DesktopSession::GenerateDoorwayPages() {
  GenerationOptions options;
  options.logFileContents = engine_->LogFileContents();
  options.progress = &Progress();
  // The list in memory, not the file: edits not saved yet count.
  try {
    options.hooks.MakeTypoVariants = MakeTypoVariantsHook(Typos());
  } catch (const std::exception&) {
    // A list that cannot be read: the standard step reads it again, logs why and goes on without it.
  }
  (void)RunGeneration(Projects(), options);
}

void DesktopSession::InsertHiddenLink() {
  (void)DoorwayEinbindenClick(Projects(), {engine_->LogFileContents(), &Progress()});
}

bool DesktopSession::StartUpload() {
  // Without server or user there is nothing to connect to; the page says so by its empty fields.
  const ProjectSettings& settings = Projects().Current().settings;
  if (settings.Text(Setting::FtpHost).empty() || settings.Text(Setting::FtpUser).empty()) return false;
  return Upload().DoorwayUploadClick() == UploadStart::Started;
}

void DesktopSession::ChooseStartProject() {
  ProjectStore& projects = Projects();
  projects.FillProjectList();
  const std::string start = App().ChooseStartProject(projects.ProjectList());
  projects.SelectProjectName(start.empty() ? std::string(Tr("Projekt")) : start);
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
