#include "pages/PageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "formats/PathHelpers.h"
#include "base/Clock.h"

namespace pelmora {

namespace {

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }

  int get() const { return fd_; }
  int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// The line breaks of a text, when they are all CR LF already. That is the
// usual case for pages the run read itself, so they can be written as they
// are, with at most one CR LF added at the end.
enum class LineBreaks { CrLfOnly, CrLfOnlyButLast, Mixed };

LineBreaks ClassifyLineBreaks(std::string_view text) {
  if (text.empty()) return LineBreaks::CrLfOnly;
  // Every CR is followed by an LF, and every LF follows a CR: memchr jumps
  // from one CR to the next, and between two of them there must be no LF but
  // the one right after the first.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;  // where the next stretch without CR starts
  for (;;) {
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
    const char* stretchEnd = cr == nullptr ? end : cr;
    if (std::memchr(from, '\n', static_cast<std::size_t>(stretchEnd - from)) != nullptr) return LineBreaks::Mixed;
    if (cr == nullptr) break;
    if (cr + 1 == end || cr[1] != '\n') return LineBreaks::Mixed;
    from = cr + 2;
  }
  return text.back() == '\n' ? LineBreaks::CrLfOnly : LineBreaks::CrLfOnlyButLast;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string JoinLinesCrLf(std::string_view text) {
  std::string result;
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      return std::string(text);
    case LineBreaks::CrLfOnlyButLast:
      result.reserve(text.size() + 2);
      return result.append(text).append("\r\n");
    case LineBreaks::Mixed:
      break;
  }
  result.reserve(text.size() + text.size() / 32 + 2);
  std::size_t lineStart = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    result.append(text.substr(lineStart, i - lineStart)).append("\r\n");
    if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  if (lineStart < size) result.append(text.substr(lineStart)).append("\r\n");
  return result;
}

void ReadPageText(const std::filesystem::path& path, std::string& text) {
  // Thousands of pages per run: one open, the caller's buffer, no stream layers.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    throw EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht ge\xF6" "ffnet werden.");
  }
  text.clear();
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht gelesen werden.");
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      return;
    case LineBreaks::CrLfOnlyButLast:
      text.append("\r\n");
      return;
    case LineBreaks::Mixed:
      text = JoinLinesCrLf(text);
      return;
  }
}

std::string ReadPageText(const std::filesystem::path& path) {
  std::string text;
  ReadPageText(path, text);
  return text;
}

void WritePageText(const std::filesystem::path& path, std::string_view text) { WritePageText(path, {}, text); }

void WritePageText(const std::filesystem::path& path, std::string_view crLfLines, std::string_view text) {
  // Pages are new files in a folder the run emptied, thousands per run: a
  // plain write, checked, instead of a synced replacement of each one. The
  // folder is made only when the file cannot be created without it.
  const auto cannotCreate = [&] {
    return EGenerationFileError("Die Datei \"" + TextFromNativePath(path) + "\" kann nicht erstellt werden.");
  };
  const auto create = [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); };
  FileDescriptor file(create());
  if (file.get() < 0 && errno == ENOENT && path.has_parent_path()) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    file = FileDescriptor(create());
  }
  if (file.get() < 0) throw cannotCreate();

  std::string joined;
  std::string_view ending;
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      break;
    case LineBreaks::CrLfOnlyButLast:
      ending = "\r\n";
      break;
    case LineBreaks::Mixed:
      joined = JoinLinesCrLf(text);
      text = joined;
      break;
  }
  if (!WriteAll(file.get(), crLfLines) || !WriteAll(file.get(), text) || !WriteAll(file.get(), ending) ||
      file.Close() != 0) {
    throw cannotCreate();
  }
}

std::string RecordTimeStamp(const Clock& clock) {
  const LocalDateTime now = clock.Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return text;
}

}  // namespace pelmora
