#pragma once
// Temporary folders for tests, each with a name of its own below the system's
// temporary folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora::testing {

// A new empty folder named after tag ("pelmora-<tag>-XXXXXX"); the caller removes it.
std::filesystem::path MakeTempFolder(std::string_view tag);

// A temporary folder for one test, removed with everything in it at its end.
class TempFolder {
 public:
  explicit TempFolder(std::string_view tag = "test") : path_(MakeTempFolder(tag)) {}
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelmora::testing
