#pragma once
// Ctrl+C during a long command: the program-wide Cancel, as the progress
// window's button would press it, so the operation ends normally, saves what
// it did and reports. SIGINT is blocked for the lifetime of the object and
// taken by a watcher thread.

#include <atomic>
#include <csignal>
#include <thread>

namespace pelmora {
class ProgramFlags;
}

namespace pelmora::cli {

class CancelOnInterrupt {
 public:
  explicit CancelOnInterrupt(ProgramFlags& flags);
  ~CancelOnInterrupt();
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  sigset_t previousMask_;
  std::atomic<bool> stop_{false};
  std::thread watcher_;
};

}  // namespace pelmora::cli
