/*
 * Implements the whole-file API on POSIX descriptors: reading into a caller's buffer, atomic
 * replacement through a temporary file that is flushed and renamed, plain checked writes, and
 * appends. Each failure becomes a Failure carrying the message, strerror's text and the errno
 * value, all taken by Fail right after the failing call. A thread-local counter, raised by each
 * live ScopedWriteFailure, makes FileReplacement and WriteFileChecked fail with ENOSPC; the append
 * paths call WriteAll directly and are not affected. FileReplacement needs Open, then any number
 * of Write calls, then Commit, and any failure on the way discards the temporary file.
 */
#include "platform/FileContent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace pelmora {
namespace {

thread_local int injectedFailures = 0;

Failure Fail(const std::string& what) {
  // errno is read first, because building the message may change it.
  const int number = errno;
  return Failure{what + ": " + std::strerror(number), number};
}

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // Closes the descriptor it held before taking over other's, which is left at -1 so that other's
  // destructor closes nothing.
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }

  int get() const { return fd_; }
  // Returns close's result so callers can see a failed final write; a second call returns 0.
  int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take fewer bytes than asked; the loop continues with the rest and retries when a
    // signal interrupted the call.
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// WriteAll, or a full disk while a test injects one.
bool WriteAllUnlessInjected(int fd, std::string_view data) {
  if (injectedFailures != 0) {
    errno = ENOSPC;
    return false;
  }
  return WriteAll(fd, data);
}

}  // namespace

ScopedWriteFailure::ScopedWriteFailure() { ++injectedFailures; }
ScopedWriteFailure::~ScopedWriteFailure() { --injectedFailures; }

Result<void> ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  // One open, the caller's buffer, no stream layers.
  text.clear();
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return Fail(std::string(kCannotOpen) + path.string());
  struct stat info {};
  // The size only sizes the reservation: reading goes on to end of file, so a file that grows, or
  // a non-regular file such as a pipe, is still read whole.
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode))
    text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // The failure is built before text.clear, so errno still holds the read error; the partly
      // read text is then dropped.
      const Failure failure = Fail("cannot read " + path.string());
      text.clear();
      return failure;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return {};
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::string text;
  Result<void> read = ReadWholeFile(path, text);
  if (!read) return read.GetFailure();
  return text;
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  // std::exchange empties temp_ before unlink, so Discard can run again harmlessly, as the
  // destructor does after a failed Write or Commit.
  if (!temp_.empty()) ::unlink(std::exchange(temp_, {}).c_str());
}

Result<void> FileReplacement::Open() {
  // A second Open throws away the temporary file of the first.
  Discard();
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file sits in the target's folder, so the rename stays on one file system. For
  // example, "index.html" gets ".index.html.XXXXXX" with the X's made unique.
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail("cannot create a temporary file in " + folder.string());
  // temp_ is set only after mkostemp succeeded, so Discard never unlinks a name that was not
  // created.
  temp_ = std::move(pattern);
  // Keep the permissions of the file being replaced; a new file gets the usual 0644.
  struct stat old {};
  const mode_t mode = (::stat(target_.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
  return {};
}

Result<void> FileReplacement::Write(std::string_view data) {
  if (fd_ < 0) return Failure{"cannot write " + target_.string() + ": not open"};
  if (WriteAllUnlessInjected(fd_, data)) return {};
  const Failure failure = Fail("cannot write " + target_.string());
  // After a failed write the replacement is finished: later Write or Commit calls report "not
  // open".
  Discard();
  return failure;
}

Result<void> FileReplacement::Commit() {
  if (fd_ < 0) return Failure{"cannot write " + target_.string() + ": not open"};
  // A test's full disk strikes at the latest here, before the rename.
  if (injectedFailures != 0) errno = ENOSPC;
  // fsync makes the data durable before the rename, so a crash cannot leave the target pointing at
  // unflushed data. The descriptor is closed here so that a close error also counts as a failure.
  if (injectedFailures != 0 || ::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0) {
    const Failure failure = Fail("cannot write " + target_.string());
    Discard();
    return failure;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const Failure failure = Fail("cannot replace " + target_.string());
    Discard();
    return failure;
  }
  // Clearing temp_ keeps the destructor's Discard from unlinking the name, which now belongs to
  // the target.
  temp_.clear();
  return {};
}

Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  FileReplacement file(path);
  if (Result<void> opened = file.Open(); !opened) return opened;
  if (Result<void> written = file.Write(data); !written) return written;
  return file.Commit();
}

Result<void> WriteFileChecked(const std::filesystem::path& path,
                              std::initializer_list<std::string_view> parts) {
  // The folder is made only when the file cannot be created without it.
  const auto create = [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); };
  FileDescriptor file(create());
  // Only a missing folder (ENOENT) leads to creating the parent folders and one more attempt; any
  // other open error is reported at once.
  if (file.get() < 0 && errno == ENOENT && path.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    file = FileDescriptor(create());
  }
  if (file.get() < 0) return Fail("cannot create " + path.string());
  for (const std::string_view part : parts)
    if (!WriteAllUnlessInjected(file.get(), part)) return Fail("cannot write " + path.string());
  // close can report a deferred write error, so its result is checked too.
  if (file.Close() != 0) return Fail("cannot write " + path.string());
  return {};
}

Result<void> AppendToFile(const std::filesystem::path& path, std::string_view data) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (file.get() < 0) return Fail("cannot open " + path.string());
  if (!WriteAll(file.get(), data) || file.Close() != 0) return Fail("cannot write " + path.string());
  return {};
}

AppendingFile::~AppendingFile() { Close(); }

void AppendingFile::Close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  path_.clear();
}

Result<void> AppendingFile::Append(const std::filesystem::path& path, std::string_view data) {
  // The open descriptor is reused only for the same path; a different path closes it first.
  if (fd_ < 0 || path != path_) {
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) return Fail("cannot open " + path.string());
    path_ = path;
  }
  if (WriteAll(fd_, data)) return {};
  const Failure failure = Fail("cannot write " + path.string());
  // Opened afresh next time: the file may have been replaced meanwhile.
  Close();
  return failure;
}

}  // namespace pelmora
