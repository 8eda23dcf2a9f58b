#pragma once
// What the download, copy-site and pages commands share: the context of the
// acquisition operations and Ctrl+C handling.

#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/AcquisitionContext.h"
#include "app/ProgressWindow.h"
#include "cli/Command.h"
#include "project/ProjectStore.h"

namespace pelmora {
class ProgramFlags;
}

namespace pelmora::cli {

// The project store, progress window and context of one acquisition command.
class AcquisitionSession {
 public:
  AcquisitionSession(CommandContext& context, std::unique_ptr<ProjectStore> store);
  AcquisitionContext& Context() { return context_; }
  ProjectStore& Store() { return *store_; }

 private:
  std::unique_ptr<ProjectStore> store_;
  ProgressWindow progress_;
  AcquisitionContext context_;
};

}  // namespace pelmora::cli

namespace pelmora::cli {

// Ctrl+C during a long command: the program-wide Cancel, as the progress
// window's button would press it. SIGINT is blocked for the lifetime of the
// object and taken by a watcher thread, so no signal handler and no global
// state are involved.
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
