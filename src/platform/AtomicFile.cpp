/*
 * Writes a whole file by creating a hidden temporary file beside the target with mkstemp, writing
 * all bytes, flushing with fsync, closing it and renaming it over the target. Failures come back
 * as false, with a text and the system's reason in the optional error string. A thread-local
 * counter, raised by each live ScopedWriteFailure, makes every write on that thread fail as a full
 * disk (ENOSPC) before any byte is written. The temporary file is then removed and the target is
 * left as it was.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pelmora {
namespace {

thread_local int injectedFailures = 0;

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

ScopedWriteFailure::ScopedWriteFailure() { ++injectedFailures; }
ScopedWriteFailure::~ScopedWriteFailure() { --injectedFailures; }

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string tempName = ".";
  tempName.append(path.filename().string()).append(".XXXXXX");
  std::string pattern = (folder / tempName).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + folder.string());

  // Keep the permissions of the file being replaced; a new file gets the usual 0644.
  struct stat old {};
  // Only the permission bits (07777) are kept; when the target does not exist yet, stat fails and
  // 0644 is used.
  mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);

  const char* p = data.data();
  std::size_t left = data.size();
  bool ok = injectedFailures == 0;
  if (!ok) errno = ENOSPC;
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // errno is saved before close, which may overwrite it, so the reason reported is that of the
  // first step that failed.
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(pattern.c_str());
    errno = savedErrno;
    return Fail(error, "cannot write " + path.string());
  }
  // Renaming within one folder replaces the target in one step; on failure the temporary file is
  // removed and the rename's errno is restored for the message.
  if (::rename(pattern.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(pattern.c_str());
    errno = savedErrno;
    return Fail(error, "cannot replace " + path.string());
  }
  return true;
}

}  // namespace pelmora
