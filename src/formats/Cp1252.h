#pragma once
// Windows-1252 text: the code page of every string in the core.
//
// The core keeps text as Windows-1252 bytes in std::string and converts only
// at the boundaries (UTF-8 files, the terminal, the widget toolkit). Letter
// case follows the code page's own rules, so "Ä" and "ä" pair up, as do the
// few letters of the 0x80-0x9F block (Š/š, Œ/œ, Ž/ž, Ÿ/ÿ).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// Windows-1252 to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control characters of the same number, so every byte
// survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. Characters the code page lacks become "?", and so
// does every byte of a malformed sequence.
std::string Utf8ToCp1252(std::string_view text);

// Unicode code point of a Windows-1252 byte, and the byte of a code point
// ('?' when the code page lacks it).
char32_t Cp1252ToCodePoint(unsigned char byte);
char CodePointToCp1252(char32_t codePoint);

// Valid UTF-8 that is not plain ASCII. Text that declares no encoding is read
// as UTF-8 only then: Windows-1252 text with letters beyond ASCII is hardly
// ever valid UTF-8, and plain ASCII reads the same either way.
bool IsUtf8WithNonAscii(std::string_view bytes);

namespace cp1252_detail {
struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};
constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int i = 0; i < 256; ++i) {
    t.lower[i] = static_cast<unsigned char>(i);
    t.upper[i] = static_cast<unsigned char>(i);
  }
  auto pair = [&t](int up, int low) {
    t.lower[up] = static_cast<unsigned char>(low);
    t.upper[low] = static_cast<unsigned char>(up);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 32);  // 0xD7 is the multiplication sign
  pair(0x8A, 0x9A);                  // Š š
  pair(0x8C, 0x9C);                  // Œ œ
  pair(0x8E, 0x9E);                  // Ž ž
  pair(0x9F, 0xFF);                  // Ÿ ÿ
  return t;
}
// Built at compile time so that the per-character calls inline to a load.
inline constexpr CaseTables kCaseTables = MakeCaseTables();
}  // namespace cp1252_detail

// Letter case by Windows-1252 rules ("ß" and "ÿ"'s upper case "Ÿ" included).
inline char LowerChar(char c) {
  return static_cast<char>(cp1252_detail::kCaseTables.lower[static_cast<unsigned char>(c)]);
}
inline char UpperChar(char c) {
  return static_cast<char>(cp1252_detail::kCaseTables.upper[static_cast<unsigned char>(c)]);
}
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

// Case-insensitive comparison by Windows-1252 rules: <0, 0 or >0 like strcmp,
// comparing the lower-case forms byte by byte.
int CompareTextNoCase(std::string_view a, std::string_view b);
bool SameTextNoCase(std::string_view a, std::string_view b);

// 0-based offset of the first case-insensitive occurrence of needle at or
// after from, or std::string_view::npos.
std::size_t FindTextNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace pelmora
