/*
 * Creates a uniquely named folder under /tmp with mkdtemp, which fills in the X's of a writable
 * pattern, and deletes it with all contents on destruction. Copying is deleted, so only one object
 * removes the folder. ReadFile and WriteFile move whole files as raw bytes, and WriteFile makes
 * the parent folders first.
 */
#pragma once
// A temporary folder for one test, removed at its end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pelmora::testing {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/pelmora-core-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& data) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

}  // namespace pelmora::testing
