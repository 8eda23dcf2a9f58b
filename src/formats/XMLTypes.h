#pragma once
// Plain records shared by the XML reader, writer and document model, and the
// library-wide EmptyIsMissing option. All text is Windows-1252.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct TXMLElementAttr {
  std::string Name;
  std::string Value;
  bool operator==(const TXMLElementAttr&) const = default;
};
using TXMLElementAttrs = std::vector<TXMLElementAttr>;

// A start tag, or a processing instruction (target and pseudo-attributes).
struct TXMLElement {
  std::string Name;
  TXMLElementAttrs Attrs;
};

// Encoding index of a declaration.
enum : std::uint8_t {
  kXMLEncodingUtf8 = 0,
  kXMLEncodingUtf16 = 1,
  kXMLEncodingWindows1252 = 2,
  kXMLEncodingIso8859_1 = 3,
  kXMLEncodingUcs2 = 4,
  kXMLEncodingUcs4 = 5,
  kXMLEncodingOther = 6,  // any other name; written back as "UTF-8"
};

// Name written for an encoding index ("UTF-8" for 6 and anything unknown).
std::string_view XMLEncodingName(std::uint8_t encoding);
// Index of an encoding name, compared exactly; 6 for any other name.
std::uint8_t XMLEncodingIndex(std::string_view name);

struct TXMLDeclaration {
  std::string Version = "1.0";
  std::uint8_t Encoding = kXMLEncodingUtf8;
  bool Standalone = false;
};

struct TXMLDoctype {
  std::string Text;
};

struct TXMLStyleSheet {
  std::string Href;
};

// Library-wide option, off by default. When on, an empty attribute value and
// an empty text child count as missing for every lookup that takes a default.
// The program switches it on once at start-up, before any document is read.
void SetEmptyIsMissing(bool on);
bool EmptyIsMissing();

// Calendar date and time without a time zone (the program stores local time).
using XMLDateTime = std::chrono::local_seconds;

// "yyyy-mm-dd", or "yyyy-mm-dd hh:nn:ss" when dateOnly is false.
std::string FormatXMLDate(bool dateOnly, XMLDateTime when);

// Reads the year from characters 1-4, month 6-7, day 9-10 and, when the text
// is longer than 10 characters, hour 12-13, minute 15-16, second 18-19. The
// separators are not checked. Raises EXMLConvertError
// "<text> ist keine g\xFCltige Datums-/Zeitangabe." on any failure.
XMLDateTime ParseXMLDate(std::string_view text);

}  // namespace pelmora
