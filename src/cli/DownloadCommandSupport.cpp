#include "cli/DownloadCommandSupport.h"

#include <pthread.h>

#include <ctime>

#include "app/Application.h"
#include "app/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"

namespace pelmora::cli {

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
