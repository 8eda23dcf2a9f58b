/*
 * Two thin wrappers over POSIX calls: mkstemp to reserve a unique empty file, and stat plus chmod
 * to change write permission starting from the file's current mode.
 */
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pelmora {

std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix) {
  std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).native();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return std::filesystem::path(pattern);
}

bool SetWritable(const std::filesystem::path& path, bool writable) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  // Making a file writable adds only the owner's bit; making it read-only clears the owner, group
  // and other write bits.
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return ::chmod(path.c_str(), mode) == 0;
}

}  // namespace pelmora
