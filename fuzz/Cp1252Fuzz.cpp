// Any bytes: UTF-8 decoding never fails, and Windows-1252 round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string narrow = pelmora::Utf8ToCp1252(input);
  // Any text narrowed once must come back byte for byte after a trip through UTF-8; a mismatch
  // aborts.
  if (pelmora::Utf8ToCp1252(pelmora::Cp1252ToUtf8(narrow)) != narrow) std::abort();
  // Lowercasing must keep the byte count, also for invalid UTF-8.
  if (pelmora::LowerCase(input).size() != size) std::abort();
  return 0;
}
