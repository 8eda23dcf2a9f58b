/*
 * Converts between Windows-1252 bytes, code points and UTF-8, and compares and searches text
 * without case. Bytes 0x80-0x9F go through kHighBlock, and the way back goes through a reverse map
 * built from the same table, so both directions stay in step; every other byte equals its code
 * point. The UTF-8 validator and the decoder apply the same lead-byte, overlong, range and
 * surrogate checks. The case functions all read the compile-time tables from the header through
 * Tables().
 */
#include "formats/Cp1252.h"

#include <array>
#include <unordered_map>

namespace pelmora {
namespace {

// Code points of 0x80-0x9F; the unassigned bytes keep their C1 code point.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

const cp1252_detail::CaseTables& Tables() { return cp1252_detail::kCaseTables; }

const std::unordered_map<char32_t, unsigned char>& ReverseHighBlock() {
  // Built once on first use, and function-local statics initialise thread-safely; because each
  // unassigned byte maps to its own C1 code point, those code points map back to their bytes.
  static const auto map = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) m.emplace(kHighBlock[i], static_cast<unsigned char>(0x80 + i));
    return m;
  }();
  return map;
}

// The one- to three-byte forms are enough: every code point Cp1252ToCodePoint returns is below
// 0x10000. Example: byte 0xE4 gives code point 0xE4, written as 0xC3 0xA4.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighBlock[byte - 0x80];
  return byte;
}

char CodePointToCp1252(char32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF are the byte itself; anything else, including C1
  // code points the table does not hold, must be found in the reverse map or becomes '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  const auto& rev = ReverseHighBlock();
  auto it = rev.find(cp);
  return it == rev.end() ? '?' : static_cast<char>(it->second);
}

bool IsUtf8WithNonAscii(std::string_view bytes) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte sets the length and the smallest code point that length may carry; a stray
    // continuation byte or a byte from 0xF8 up falls to the else branch and makes the whole text
    // invalid.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and surrogates: 0xC0 0x80 decodes to 0, below
    // the minimum 0x80, so it is no UTF-8; 0xC3 0xA4 decodes to 0xE4 and sets nonAscii.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    nonAscii = true;
    i += length;
  }
  // True only when at least one multi-byte sequence occurred, so empty or all-ASCII text yields
  // false.
  return nonAscii;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // The extra eighth is room for bytes that grow into two or three UTF-8 bytes.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp1252ToCodePoint(b));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, minimum = 0x10000;
    }
    // An unknown lead leaves len at 0, and a sequence cut off by the end fails the bounds test;
    // both count as invalid without reading past n.
    bool valid = len > 0 && i + len <= n;
    for (int k = 1; valid && k < len; ++k) {
      auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (cont & 0x3F);
    }
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      // One "?" per byte of a broken sequence; resynchronise on the next byte.
      out += '?';
      ++i;
      continue;
    }
    // A well-formed code point the code page lacks, such as a four-byte one, becomes a single '?'
    // through CodePointToCp1252, and all of its bytes are skipped.
    out += CodePointToCp1252(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}


std::string LowerCase(std::string_view text) {
  const auto& t = Tables().lower;
  std::string out(text);
  // Each byte is mapped through the table, so the result keeps the length and bytes without case
  // stay unchanged.
  for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
  return out;
}

std::string UpperCase(std::string_view text) {
  const auto& t = Tables().upper;
  std::string out(text);
  for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
  return out;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  const auto& t = Tables().lower;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int ca = t[static_cast<unsigned char>(a[i])];
    int cb = t[static_cast<unsigned char>(b[i])];
    // Lowered bytes are compared as unsigned values, so 'c' against 'D' gives 99 - 100 = -1; when
    // one text is a prefix of the other, the shorter sorts first.
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  // The size test settles unequal lengths without comparing any bytes.
  return a.size() == b.size() && CompareTextNoCase(a, b) == 0;
}

std::size_t FindTextNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  // An empty needle matches at from itself, as long as from does not lie beyond the end.
  if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
  if (needle.size() > haystack.size()) return std::string_view::npos;
  const auto& t = Tables().lower;
  const unsigned char first = t[static_cast<unsigned char>(needle[0])];
  const std::size_t last = haystack.size() - needle.size();
  // Candidates start only up to last, so haystack[i + k] stays in bounds, and a from past last
  // skips the loop and yields npos; each position whose first byte matches is extended byte by
  // byte.
  for (std::size_t i = from; i <= last; ++i) {
    if (t[static_cast<unsigned char>(haystack[i])] != first) continue;
    std::size_t k = 1;
    while (k < needle.size() &&
           t[static_cast<unsigned char>(haystack[i + k])] == t[static_cast<unsigned char>(needle[k])])
      ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace pelmora
