/*
 * Resolves the user's home, config, data and runtime folders. Each one comes from its environment
 * variable when that variable holds an absolute path, and otherwise from a default below the home
 * folder. An empty home makes every derived folder empty as well.
 */
#include "platform/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace pelmora {
namespace {

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A relative value such as HOME=foo is treated as if the variable were unset.
  if (value == nullptr || *value != '/') return {};
  return std::filesystem::path(value);
}

std::filesystem::path BelowHome(const char* relative) {
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / relative;
}

}  // namespace

std::filesystem::path HomeFolder() {
  std::filesystem::path home = AbsoluteFromEnvironment("HOME");
  if (!home.empty()) return home;
  // sysconf gives -1 when the system sets no limit, so 16384 bytes are used instead; a buffer that
  // is still too small makes the lookup fail and yields an empty path.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir);
  }
  return {};
}

std::filesystem::path XdgConfigHome() {
  std::filesystem::path folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  return folder.empty() ? BelowHome(".config") : folder;
}

std::filesystem::path XdgDataHome() {
  std::filesystem::path folder = AbsoluteFromEnvironment("XDG_DATA_HOME");
  return folder.empty() ? BelowHome(".local/share") : folder;
}

std::filesystem::path XdgRuntimeFolder() {
  std::filesystem::path folder = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
  // Falls back to the config folder, not to a temporary folder.
  return folder.empty() ? XdgConfigHome() : folder;
}

}  // namespace pelmora
