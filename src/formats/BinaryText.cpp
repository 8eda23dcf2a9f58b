/*
 * Decides whether text is binary: one template counts NUL and control characters over either byte
 * or code-point text, and the two NoTextReason overloads only supply how each character becomes a
 * code point.
 */
#include "formats/BinaryText.h"

#include "platform/Translation.h"

namespace pelmora {
namespace {

template <typename Text, typename Code>
std::optional<std::string> ReasonOf(const Text& text, Code code) {
  std::size_t nulCount = 0;
  std::size_t controlCount = 0;
  for (const auto c : text) {
    nulCount += code(c) == 0;
    controlCount += IsBinaryControl(code(c));
  }
  if (nulCount > 0) return Tr("Sie enth\xE4lt Null-Bytes (es ist wohl eine Bin\xE4rdatei).");
  // More than half must be controls: 3 of 5 flags the text, 2 of 4 does not; NULs are counted here
  // too but are caught first, and empty text is always text.
  if (!text.empty() && controlCount * 2 > text.size())
    return Tr("Sie besteht \xFC" "berwiegend aus Steuerzeichen (es ist wohl eine Bin\xE4rdatei).");
  return std::nullopt;
}

}  // namespace

bool IsBinaryControl(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F; }

std::optional<std::string> NoTextReason(std::string_view cp1252) {
  return ReasonOf(cp1252, [](char c) { return char32_t{static_cast<unsigned char>(c)}; });
}

std::optional<std::string> NoTextReason(std::u32string_view text) {
  return ReasonOf(text, [](char32_t c) { return c; });
}

}  // namespace pelmora
