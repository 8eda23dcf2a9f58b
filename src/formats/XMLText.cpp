/*
 * Decodes XML character references, removes the control bytes XML 1.0 forbids, and folds
 * whitespace, each in its own pass over Windows-1252 text. DecodeXMLEntities calls MatchReference
 * at every '&'. MatchReference tries the named table first, then the two-digit hex form, then the
 * three-digit decimal form. DecodeXMLEntities also drops any decoded byte that XML forbids.
 */
#include "formats/XMLText.h"

#include <array>
#include <utility>

namespace pelmora {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::array<std::pair<std::string_view, char>, 6> kNamed = {{
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&apos;", '\''},
    {"&quot;", '"'},
    {"&nbsp;", ' '},
}};

// Length of the reference at the start of rest and its character, or 0.
std::size_t MatchReference(std::string_view rest, char& decoded) {
  for (const auto& [name, c] : kNamed) {
    if (rest.starts_with(name)) {
      decoded = c;
      return name.size();
    }
  }
  if (rest.size() >= 6 && rest.starts_with("&#x") && rest[5] == ';') {
    const int high = HexValue(rest[3]);
    const int low = HexValue(rest[4]);
    if (high >= 0 && low >= 0) {
      decoded = static_cast<char>(high * 16 + low);
      return 6;
    }
  }
  if (rest.size() >= 6 && rest[1] == '#' && IsDigit(rest[2]) && IsDigit(rest[3]) && IsDigit(rest[4]) &&
      rest[5] == ';') {
    // Three digits allow values up to 999, so the result is taken modulo 256: &#300; gives 300 %
    // 256 = 44, a comma.
    decoded = static_cast<char>(((rest[2] - '0') * 100 + (rest[3] - '0') * 10 + (rest[4] - '0')) % 256);
    return 6;
  }
  return 0;
}

}  // namespace

std::string DecodeXMLEntities(std::string_view text) {
  std::size_t amp = text.find('&');
  // With no '&' in the text there is nothing to decode, so the text is copied unchanged.
  if (amp == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, amp));
  // Every reference is at least four characters long and yields at most one character, so the
  // output never grows past the input size.
  out.reserve(text.size());
  for (std::size_t i = amp; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    char decoded = 0;
    if (const std::size_t length = MatchReference(text.substr(i), decoded)) {
      if (!IsXMLForbiddenByte(decoded)) out += decoded;
      // The whole reference is consumed even when its byte is dropped, so &#x00; disappears
      // completely.
      i += length;
    } else {
      // An '&' that starts no known reference is copied as it is, and the scan goes on at the next
      // character, so "&&amp;" becomes "&&".
      out += text[i++];
    }
  }
  return out;
}

std::string WithoutXMLForbidden(std::string_view text) {
  std::string out(text);
  DropXMLForbidden(out);
  return out;
}

void DropXMLForbidden(std::string& text) {
  std::erase_if(text, IsXMLForbiddenByte);
}

std::string NormalizeXMLSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // A single leading space is kept, and trailing whitespace folds to one space: "a\r\n b"
    // becomes "a b".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

}  // namespace pelmora
