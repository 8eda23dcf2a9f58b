// Linked into every test program: the per-user folders (XDG) point into a
// temporary folder of the program's own, so that no test writes below the
// real user's home (the instance lock, the registry file, the application-data
// folder with its logs, the trash). Set before main, removed at exit.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TemporaryUserFolders {
 public:
  TemporaryUserFolders() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pelmora-home-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR"}) {
      const std::filesystem::path folder = root_ / variable;
      std::error_code ignored;
      std::filesystem::create_directories(folder, ignored);
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);  // as a runtime folder must be
      ::setenv(variable, folder.c_str(), 1);
    }
  }
  ~TemporaryUserFolders() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  TemporaryUserFolders(const TemporaryUserFolders&) = delete;
  TemporaryUserFolders& operator=(const TemporaryUserFolders&) = delete;

 private:
  std::filesystem::path root_;
};

const TemporaryUserFolders kUserFolders;

}  // namespace
