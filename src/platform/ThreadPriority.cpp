/*
 * Reads and sets the calling thread's nice value with getpriority and setpriority on its thread
 * id, which Linux applies to that thread alone.
 */
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace pelmora {
namespace {

constexpr int kBelowNormalNice = 10;

bool SetThreadNice(int nice) {
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice) == 0;
}

}  // namespace

int CurrentThreadNiceValue() {
  // A nice value of -1 is a valid result, so errno is cleared first to let a caller tell it from a
  // failure.
  errno = 0;
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

bool LowerThreadPriority() {
  if (CurrentThreadNiceValue() >= kBelowNormalNice) return true;
  return SetThreadNice(kBelowNormalNice);
}

bool NormalThreadPriority() { return CurrentThreadNiceValue() == 0 || SetThreadNice(0); }

}  // namespace pelmora
