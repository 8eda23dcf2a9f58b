// Any bytes as an INI file: every operation ends normally, and a value just
// written reads back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/KvIniFile.h"

namespace {

// The scratch file, removed when the fuzzer exits. On tmpfs when there is one:
// every write is flushed to disk, which would slow fuzzing a hundredfold.
struct ScratchFile {
  std::filesystem::path path =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("pelmora-fuzz-ini-" + std::to_string(::getpid()) + ".ini");
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch;
  const std::filesystem::path& file = scratch.path;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << input;

  pelmora::TKvIniFile ini(file);
  const std::string fromInput = input.substr(0, 12);
  for (const std::string& section : {std::string("sect"), std::string(), fromInput}) {
    for (const auto& key : ini.ReadSection(section)) {
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadBool(section, key, false);
    }
    (void)ini.ReadSectionValues(section);
  }
  ini.WriteString("sect", "key", "value");
  if (ini.ReadString("sect", "key", "") != "value" || !ini.ValueExists("SECT", "KEY")) std::abort();
  ini.DeleteKey("sect", fromInput);
  ini.EraseSection(fromInput);
  return 0;
}
