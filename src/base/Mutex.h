#pragma once
// A mutex that clang's thread-safety analysis knows as a capability, and the
// scoped lock that holds it. libstdc++'s std::mutex and std::lock_guard carry
// no annotations, so a GUARDED_BY naming a std::mutex is never checked.

#include <mutex>

#include "base/ThreadAnnotations.h"

namespace pelmora {

class PELMORA_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() PELMORA_ACQUIRE() { mutex_.lock(); }
  void unlock() PELMORA_RELEASE() { mutex_.unlock(); }
  bool try_lock() PELMORA_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

class PELMORA_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) PELMORA_ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() PELMORA_RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  std::lock_guard<std::mutex> lock_;
};

}  // namespace pelmora
