#include "cli/UploadCommandSupport.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/Application.h"
#include "app/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::optional<std::string> PasswordForRun(bool fromStdin) {
  if (fromStdin) {
    std::string line;
    std::getline(std::cin, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return Utf8ToCp1252(line);
  }
  if (const char* password = std::getenv(kFtpPasswordVariable); password != nullptr)
    return Utf8ToCp1252(password);
  return std::nullopt;
}

ScopedInterruptCancel::ScopedInterruptCancel(ProgramFlags& flags) {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask_);
  watcher_ = std::thread([this, &flags, interrupt] {
    int signal = 0;
    while (sigwait(&interrupt, &signal) == 0 && !done_.load()) flags.Cancel();
  });
}

ScopedInterruptCancel::~ScopedInterruptCancel() {
  done_.store(true);
  pthread_kill(watcher_.native_handle(), SIGINT);  // wakes the watcher, which sees done_
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace pelmora::cli
