#pragma once
// A lock file in place of a named system mutex: the lock is an exclusive
// advisory lock (flock) on the file, held while the object lives and freed by
// the kernel when the process ends, so a crash never leaves a stale lock.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

class LockFile {
 public:
  // Tries to take the lock at once, creating the file and its folder when
  // missing. Never blocks.
  explicit LockFile(std::filesystem::path path);
  ~LockFile();
  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // This object holds the lock.
  bool Held() const { return fd_ >= 0; }
  // Another holder (process or object) had the lock when we tried.
  bool OtherHolderExists() const { return otherHolder_; }
  // Why the lock could not be taken when no other holder has it (e.g. the
  // folder is not writable); empty otherwise.
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

  // XdgRuntimeFolder()/Pelmora/<name>.lock
  static std::filesystem::path DefaultPath(std::string_view name);

 private:
  void Release();

  std::filesystem::path path_;
  int fd_ = -1;
  bool otherHolder_ = false;
  std::string error_;
};

}  // namespace pelmora
