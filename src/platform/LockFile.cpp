/*
 * Takes an exclusive, non-blocking flock on a file and keeps the descriptor open for as long as
 * the lock must hold. The constructor ends in one of three outcomes: holding (fd_ at least 0),
 * held by another process (otherHolder_) or an error text. Moves hand the descriptor over, and
 * destruction releases it.
 */
#include "platform/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/XdgFolders.h"

namespace pelmora {

LockFile::LockFile(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  // A failure to create the folders is ignored here; open then reports the error.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // O_CLOEXEC keeps started child processes from inheriting the descriptor and with it the lock.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = "cannot open " + path_.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return;
  }
  // EWOULDBLOCK means another open descriptor holds the lock; it is not an error.
  if (errno == EWOULDBLOCK) {
    otherHolder_ = true;
  } else {
    error_ = "cannot lock " + path_.string() + ": " + std::strerror(errno);
  }
  ::close(fd);
}

LockFile::~LockFile() { Release(); }

// The moved-from object gets -1, so its destructor releases nothing.
LockFile::LockFile(LockFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      otherHolder_(other.otherHolder_),
      error_(std::move(other.error_)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    // The lock held before is dropped before the other's is taken.
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    otherHolder_ = other.otherHolder_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void LockFile::Release() {
  // Closing drops the lock; the file stays so that no holder races a re-creation.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::filesystem::path LockFile::DefaultPath(std::string_view name) {
  // The lock sits under the runtime folder's "Pelmora" subfolder, named after the given name with
  // ".lock" appended.
  return XdgRuntimeFolder() / "Pelmora" / (std::string(name) + ".lock");
}

}  // namespace pelmora
