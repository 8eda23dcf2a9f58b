/*
 * Reads and writes whole test files in binary mode, so bytes pass through unchanged; writing first
 * creates any missing parent folders.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace pelmora::testing {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields no characters, so the result is empty.
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pelmora::testing
