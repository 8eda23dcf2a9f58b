#pragma once
// The program's named lock "Quarnel", held from start to end. It marks a
// running copy; a second copy still starts (both then run unlocked beside
// each other).

#include <filesystem>

#include "platform/LockFile.h"

namespace pelmora {

inline constexpr const char* kInstanceLockName = "Quarnel";

class InstanceLock {
 public:
  explicit InstanceLock(std::filesystem::path path = LockFile::DefaultPath(kInstanceLockName))
      : lock_(std::move(path)) {}
  bool Held() const { return lock_.Held(); }
  bool AnotherCopyRuns() const { return lock_.OtherHolderExists(); }

 private:
  LockFile lock_;
};

}  // namespace pelmora
