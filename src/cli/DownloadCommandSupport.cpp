#include "cli/DownloadCommandSupport.h"

#include <pthread.h>

#include <ctime>

#include "app/Application.h"
#include "app/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"

namespace pelmora::cli {

std::unique_ptr<ProjectStore> OpenProjectForAcquisition(CommandContext& context,
                                                        const std::string& utf8Name) {
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty()) {
    context.PrintError("Der Projektname darf nicht leer sein.");
    return nullptr;
  }
  if (auto problem = ProjectNameProblem(name)) {
    context.PrintError(*problem);
    return nullptr;
  }
  Application& app = context.App();
  auto store = std::make_unique<ProjectStore>(
      ProjectEnvironment{app.Folders().dataFolder, UiLanguageFromId(app.Language()), app.Ui(), app.Log(),
                         app.DialogFlagStore(), app.Secrets(), app.ClockSource(), app.Flags()});
  store->FillProjectList();
  if (!store->IsInProjectList(name)) {
    context.PrintError("Das Projekt \"" + name + "\" existiert nicht.");
    return nullptr;
  }
  store->SelectProjectName(name);
  if (!store->OpenProject()) return nullptr;
  return store;
}

AcquisitionSession::AcquisitionSession(CommandContext& context, std::unique_ptr<ProjectStore> store)
    : store_(std::move(store)),
      progress_(context.App().Ui(), context.App().Flags()),
      context_{*store_, context.App().Flags(), context.App().Settings(), progress_, {}} {}

CancelOnInterrupt::CancelOnInterrupt(ProgramFlags& flags) {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask_);
  watcher_ = std::thread([this, &flags, interrupt] {
    const timespec wait{0, 50'000'000};
    while (!stop_) {
      if (sigtimedwait(&interrupt, nullptr, &wait) == SIGINT) flags.Cancel();
    }
  });
}

CancelOnInterrupt::~CancelOnInterrupt() {
  stop_ = true;
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace pelmora::cli
