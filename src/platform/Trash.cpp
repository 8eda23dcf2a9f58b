/*
 * Moves a file or folder into a freedesktop-style trash folder and writes the matching .trashinfo
 * record. MoveToTrash checks the source, creates files/ and info/, and builds the record text. It
 * then reserves an entry name by creating the record exclusively in info/, and only after that
 * moves the item into files/ under the same name. The item is moved by rename or, across file
 * systems, by copy and delete. When the move fails, the reserved record is removed so that no
 * entry is left pointing at nothing.
 */
#include "platform/Trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/XdgFolders.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

Failure Fail(const std::string& what) { return Failure{what}; }

// File managers read Path= as an escaped URI path.
std::string EscapePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  // Each byte outside the letters, digits and "/-_.!~*'()" becomes %XX in upper-case hex, so a
  // space (0x20) becomes "%20" and each byte of a multi-byte UTF-8 character is escaped on its
  // own.
  for (char c : path) {
    // Unsigned, so that byte >> 4 of a high byte such as 0xE9 is 14 and not a negative table
    // index.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::strchr("/-_.!~*'()", c) != nullptr) {
      result += c;
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buffer[32];
  // Local time without a zone suffix; the 19 characters fit the 32-byte buffer.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
  return buffer;
}

// Loops over partial writes and retries writes interrupted by a signal; any other error, or a
// write of zero bytes, gives false.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Claims a free name in info/ by creating its .trashinfo exclusively, so that
// two trashing processes never pick the same name. Returns the name, or "".
std::string ClaimName(const fs::path& infoFolder, const std::string& baseName, const std::string& content) {
  // Tries baseName, then baseName.2, baseName.3 and so on, so a second "report.txt" becomes
  // "report.txt.2".
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string name = attempt == 1 ? baseName : baseName + "." + std::to_string(attempt);
    const fs::path info = infoFolder / (name + ".trashinfo");
    // O_EXCL turns checking for the name and creating it into one step; a taken name fails with
    // EEXIST and the loop tries the next one.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      // Any other open error, such as a missing or read-only info folder, ends the search at once.
      return {};
    }
    const bool written = WriteAll(fd, content);
    // A failed close counts as a failed write, and a partly written record is deleted so that it
    // does not claim the name.
    if (::close(fd) != 0 || !written) {
      ::unlink(info.c_str());
      return {};
    }
    return name;
  }
  return {};
}

}  // namespace

fs::path HomeTrashFolder() {
  const fs::path data = XdgDataHome();
  // Empty when no data folder can be told, which makes MoveToTrash fail with "no trash folder".
  return data.empty() ? data : data / "Trash";
}

Result<void> MoveToTrash(const fs::path& path, const fs::path& trashFolder) {
  std::error_code ec;
  if (trashFolder.empty()) return Fail("no trash folder");
  const fs::path source = fs::absolute(path, ec).lexically_normal();
  // symlink_status makes a dangling symbolic link count as existing, and rename then moves the
  // link itself rather than its target.
  if (ec || !fs::exists(fs::symlink_status(source, ec))) return Fail("not found: " + path.string());
  // A path that normalises to the root, or that ends in a separator, has no file name to use as
  // the trash entry name.
  if (source.filename().empty() || source == source.root_path()) return Fail("cannot trash " + path.string());

  const fs::path files = trashFolder / "files";
  const fs::path info = trashFolder / "info";
  // Checked before the folders are created, so that only a trash created here is restricted to the
  // owner (0700).
  const bool trashExisted = fs::exists(trashFolder, ec);
  fs::create_directories(files, ec);
  if (!ec) fs::create_directories(info, ec);
  if (ec) return Fail("cannot create the trash " + trashFolder.string() + ": " + ec.message());
  if (!trashExisted) fs::permissions(trashFolder, fs::perms::owner_all, ec);

  const std::string content =
      "[Trash Info]\nPath=" + EscapePath(source.native()) + "\nDeletionDate=" + LocalTimeStamp() + "\n";
  // The name is claimed before the item moves, so that the record already exists when the item
  // appears in files/.
  const std::string name = ClaimName(info, source.filename().native(), content);
  if (name.empty()) return Fail("cannot write the trash information in " + info.string());
  const fs::path infoFile = info / (name + ".trashinfo");
  const fs::path target = files / name;

  if (::rename(source.c_str(), target.c_str()) == 0) return {};
  // errno is read straight after rename, before other calls can change it.
  if (errno != EXDEV) {
    const std::string reason = std::strerror(errno);
    fs::remove(infoFile, ec);
    return Fail("cannot move " + source.string() + " to the trash: " + reason);
  }
  // Another file system: copy, and delete the original only once the copy is complete.
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    const std::string reason = ec.message();
    // A partial copy and the record are removed, and the original is left untouched.
    fs::remove_all(target, ec);
    fs::remove(infoFile, ec);
    return Fail("cannot copy " + source.string() + " to the trash: " + reason);
  }
  // The original is deleted only after the whole copy has succeeded.
  fs::remove_all(source, ec);
  if (ec) return Fail("copied to the trash but cannot delete " + source.string() + ": " + ec.message());
  return {};
}

}  // namespace pelmora
