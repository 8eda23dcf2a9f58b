/*
 * Converts addresses and their parts between the form a page writes, the form a request sends and
 * the name a server or disk uses. UrlEncodeText and UrlDecodeText handle '+' and "%XX" escapes.
 * UrlFolderPart and UrlFileName cut at the same offset from FolderPartLength, so the two joined
 * give the address back. ServerPathOfUrl passes each path part through ServerNameOfUrlPath, which
 * decodes escapes, checks the bytes with IsUtf8 and turns UTF-8 into Windows-1252 only when the
 * conversion round-trips.
 */
#include "formats/UrlHelpers.h"

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// The characters UrlEncodeText copies unescaped; space is tested before this, so it needs no place
// here.
bool StaysPlain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '&' || c == '-' ||
         c == '_';
}

// Offset just past the last '/' before the first '?', or 0 when there is none.
std::size_t FolderPartLength(std::string_view address) {
  // Only the part before '?' is searched, so a '/' in the query never counts: for "a/b/c.htm?x=/y"
  // the head is "a/b/c.htm", the last '/' is at 3 and the result is 4. Without '?' the find gives
  // npos and the whole address is the head.
  const std::size_t query = address.find('?');
  const std::string_view head = address.substr(0, query);
  const std::size_t slash = head.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// -1 for a non-hex character lets ServerNameOfUrlPath keep such a '%' as written instead of
// failing.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    // ASCII bytes need no check. The lead ranges leave out 0x80 to 0xC1 and 0xF5 to 0xFF, so stray
    // continuation bytes and overlong two-byte forms fail here.
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails before any byte past the end is read.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, code points above U+10FFFF and surrogates; for
    // "\xC3\xBC" code is (0x03 << 6) | 0x3C = 0xFC and passes.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string UrlEncodeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  // Three output characters per input byte is the most any byte can take.
  result.reserve(text.size() * 3);
  for (char c : text) {
    if (c == ' ') {
      result += '+';
    } else if (StaysPlain(c)) {
      result += c;
    } else {
      // The cast keeps bytes above 0x7F positive, so byte >> 4 indexes 8 to 15: 0xE9 becomes
      // "%E9".
      const auto byte = static_cast<unsigned char>(c);
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

std::string UrlDecodeText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const bool hasEscapes = text.find('%') != std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      result += ' ';
    } else if (c == '%' && hasEscapes) {
      // For "a%4" the '%' is at 1 and only 2 characters remain counting it, so this throws rather
      // than reading past the end.
      if (text.size() - i < 3) throw EConvertError(Tr("Fehler"));
      // HexToInt of two digits gives 0 to 255, so the byte fits a char; "%41" gives 0x41. The i +=
      // 2 and the loop step together skip all three characters.
      result += static_cast<char>(HexToInt(text.substr(i + 1, 2)));
      i += 2;
    } else {
      result += c;
    }
  }
  return result;
}

std::string UrlFolderPart(std::string_view address) {
  return std::string(address.substr(0, FolderPartLength(address)));
}

std::string UrlFileName(std::string_view address) { return std::string(address.substr(FolderPartLength(address))); }

std::string EnsureTrailingSlash(std::string_view text, bool emptyGivesSlash) {
  if (text.empty()) return emptyGivesSlash ? "/" : "";
  std::string result(text);
  if (result.back() != '/') result += '/';
  return result;
}

std::string ServerNameOfUrlPath(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  bool high = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Requires two characters after '%'; a '%' near the end or one followed by non-hex ("%zz") is
    // kept literally, unlike UrlDecodeText, which throws.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int upper = HexDigitValue(path[i + 1]);
      const int lower = HexDigitValue(path[i + 2]);
      if (upper >= 0 && lower >= 0) {
        const auto byte = static_cast<unsigned char>(upper * 16 + lower);
        high = high || byte >= 0x80;
        bytes += static_cast<char>(byte);
        i += 2;
        continue;
      }
    }
    high = high || static_cast<unsigned char>(path[i]) >= 0x80;
    bytes += path[i];
  }
  // Pure-ASCII results skip the code page entirely; 8-bit bytes that are not valid UTF-8 are given
  // back as they are.
  if (!high || !IsUtf8(bytes)) return bytes;
  std::string name = Utf8ToCp1252(bytes);
  // Converting back and comparing shows whether the code page held every character; if not, the
  // original escaped path is returned, not the decoded bytes.
  if (Cp1252ToUtf8(name) != bytes) return std::string(path);
  return name;
}

std::optional<std::string> ServerPathOfUrl(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  std::size_t start = 0;
  while (true) {
    // Either slash ends a part; the output joins parts with '/' only, so "a\\b" comes out as
    // "a/b". Empty parts stay, so "a//b" stays "a//b".
    const std::size_t end = path.find_first_of("/\\", start);
    const std::string part = ServerNameOfUrlPath(
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // The explicit length 3 makes the NUL one of the searched characters; a plain literal would
    // end at it.
    if (part.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return std::nullopt;
    result += part;
    if (end == std::string_view::npos) return result;
    result += '/';
    start = end + 1;
  }
}

std::string PercentEncodeBlanks(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(address.size());
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Space (0x20), every byte below it and 0x7F are escaped; bytes above 0x7F pass, since as
    // unsigned they exceed 0x20.
    if (byte > 0x20 && byte != 0x7F) {
      result += c;
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

bool IsStaticHtmlUrl(std::string_view nameOrAddress) {
  // A query is not stripped first, so "page.html?x=1" gives false.
  const std::string lower = LowerCase(nameOrAddress);
  return lower.ends_with(".htm") || lower.ends_with(".html");
}

}  // namespace pelmora
