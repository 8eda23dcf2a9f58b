#pragma once
// Text helpers of the XML reader, exposed for tests.

#include <string>
#include <string_view>

namespace pelmora {

// Replaces, in one left-to-right pass, &amp; &lt; &gt; &apos; &quot; &nbsp;
// (a space), &#xHH; (exactly two hex digits) and &#DDD; (exactly three
// decimal digits, modulo 256). Anything else after "&" stays as it is. A
// reference to a character XML forbids (&#x00;) gives nothing.
std::string DecodeXMLEntities(std::string_view text);

// A byte that XML 1.0 does not allow in a document: the control characters
// below 0x20 other than TAB, LF and CR (every other Windows-1252 byte maps to
// an allowed character).
constexpr bool IsXMLForbiddenByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}
// The text without such bytes.
std::string WithoutXMLForbidden(std::string_view text);
// Drops such bytes in place.
void DropXMLForbidden(std::string& text);

// CR, LF and TAB become spaces, then runs of spaces become one space; the
// ends are kept.
std::string NormalizeXMLSpace(std::string_view text);

}  // namespace pelmora
