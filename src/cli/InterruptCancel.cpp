/*
 * Blocks SIGINT in the calling thread, and a watcher thread started afterwards takes the signal
 * with sigtimedwait and sets the cancel flag. The destructor stops and joins the watcher before
 * restoring the previous mask.
 */
#include "cli/InterruptCancel.h"

#include <pthread.h>

#include <ctime>

#include "base/ProgramFlags.h"

namespace pelmora::cli {

CancelOnInterrupt::CancelOnInterrupt(ProgramFlags& flags) {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask_);
  watcher_ = std::thread([this, &flags, interrupt] {
    // The 50 ms timeout lets the loop notice stop_ soon after the destructor sets it, even when no
    // signal comes.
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
