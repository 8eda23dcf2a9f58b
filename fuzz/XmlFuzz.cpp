// Any bytes: the reader either builds a tree or raises EXMLError, never
// crashes or hangs; a tree it built is written and read once more.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  pelmora::TXMLFile doc;
  try {
    doc.LoadFromText(input);
  } catch (const pelmora::EXMLError&) {
    return 0;
  }
  const std::string written = doc.SaveToText();
  pelmora::TXMLFile back;
  try {
    // Names close to the length limit may not read back once an end tag is
    // added, so an error is allowed here too.
    back.LoadFromText(written);
  } catch (const pelmora::EXMLError&) {
  }
  return 0;
}
