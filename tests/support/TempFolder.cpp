#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>

namespace pelmora::testing {

std::filesystem::path MakeTempFolder(std::string_view tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("pelmora-" + std::string(tag) + "-XXXXXX")).string();
  // mkdtemp picks a name no other test (or test program running beside) has.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for the test");
  return pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace pelmora::testing
