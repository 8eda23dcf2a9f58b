#include "acquisition/LinkExtraction.h"

#include <charconv>

#include "acquisition/PageTitle.h"

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/TextHelpers.h"

namespace pelmora {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character a numeric reference names ("#46" or "#x2E", without "&" and
// ";"), when the code page holds it.
std::optional<char> NumericReference(std::string_view body) {
  if (body.size() < 2 || body.front() != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  unsigned long code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF)
    return std::nullopt;
  if (code < 0x80) return static_cast<char>(code);
  const char byte = CodePointToCp1252(static_cast<char32_t>(code));
  if (byte == '?') return std::nullopt;
  return byte;
}

// A link as the browser reads it from the attribute: character references
// decoded in one pass ("&amp;#46;" gives "&#46;"); unknown or unterminated
// ones stay as written, as in "page.php?a=1&copy=2".
std::string DecodeAttributeValue(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};
  std::string result;
  result.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    if (value[i] == '&') {
      const std::size_t semicolon = value.find(';', i + 1);
      if (semicolon != std::string_view::npos && semicolon - i <= 10) {
        const std::string_view body = value.substr(i + 1, semicolon - i - 1);
        std::optional<char> decoded = NumericReference(body);
        for (const auto& [name, character] : kNamed) {
          if (!decoded && body == name) decoded = character;
        }
        if (decoded) {
          result += *decoded;
          i = semicolon + 1;
          continue;
        }
      }
    }
    result += value[i++];
  }
  return result;
}

// Reads one tag from just behind its "<": the name (lower case) and, when
// wanted is not empty, the value of the first attribute of that name. Values
// in quotes run to the closing quote, so a ">" inside them does not end the
// tag. Returns the offset just behind the tag's ">" (the text's end when
// there is none).
struct TagScan {
  std::string name;
  std::optional<std::string_view> value;
  std::size_t end = 0;
};

std::string_view WantedAttribute(std::string_view tagName) {
  if (tagName == "a" || tagName == "area" || tagName == "base") return "href";
  if (tagName == "frame" || tagName == "iframe") return "src";
  return {};
}

TagScan ScanTag(std::string_view text, std::size_t pos) {
  TagScan scan;
  const std::size_t n = text.size();
  const std::size_t nameStart = pos;
  while (pos < n && !IsSpace(text[pos]) && text[pos] != '>' && text[pos] != '/') ++pos;
  scan.name = LowerCase(text.substr(nameStart, pos - nameStart));
  const std::string_view wanted = WantedAttribute(scan.name);
  while (pos < n) {
    const char c = text[pos];
    if (c == '>') {
      scan.end = pos + 1;
      return scan;
    }
    if (IsSpace(c) || c == '/') {
      ++pos;
      continue;
    }
    const std::size_t attributeStart = pos;
    ++pos;  // a name may start with "=" or a quote; it ends at a blank, "/", ">" or "="
    while (pos < n && !IsSpace(text[pos]) && text[pos] != '>' && text[pos] != '/' && text[pos] != '=') ++pos;
    const std::string_view attribute = text.substr(attributeStart, pos - attributeStart);
    std::size_t look = pos;
    while (look < n && IsSpace(text[look])) ++look;
    if (look >= n || text[look] != '=') continue;  // an attribute without a value
    pos = look + 1;
    while (pos < n && IsSpace(text[pos])) ++pos;
    std::string_view value;
    if (pos < n && (text[pos] == '"' || text[pos] == '\'')) {
      const std::size_t close = text.find(text[pos], pos + 1);
      const std::size_t valueEnd = close == std::string_view::npos ? n : close;
      value = text.substr(pos + 1, valueEnd - pos - 1);
      pos = close == std::string_view::npos ? n : close + 1;
    } else {
      const std::size_t valueStart = pos;
      while (pos < n && !IsSpace(text[pos]) && text[pos] != '>') ++pos;
      value = text.substr(valueStart, pos - valueStart);
    }
    if (!wanted.empty() && !scan.value && SameTextNoCase(attribute, wanted)) scan.value = value;
  }
  scan.end = n;
  return scan;
}

}  // namespace

PageLinks ExtractLinks(std::string_view text, const std::function<void()>& onFrame) {
  PageLinks result;
  const std::size_t n = text.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) break;
    if (text.substr(lt, 4) == "<!--") {
      // Links in comments are no links; the comment ends at the first "-->".
      const std::size_t close = text.find("-->", lt + 4);
      if (close == std::string_view::npos) break;
      pos = close + 3;
      continue;
    }
    const char next = lt + 1 < n ? text[lt + 1] : ' ';
    if (next == '/' || next == '!' || next == '?') {
      // An end tag or a declaration: nothing to read up to its ">".
      const std::size_t gt = text.find('>', lt + 1);
      if (gt == std::string_view::npos) break;
      pos = gt + 1;
      continue;
    }
    if (!IsAsciiLetter(next)) {
      pos = lt + 1;  // "a < b": a "<" of the text
      continue;
    }
    TagScan tag = ScanTag(text, lt + 1);
    pos = tag.end;
    if (tag.name == "script" || tag.name == "style") {
      // Raw text up to the end tag: a "<" or a quote in a script is no markup,
      // and a quote read as one would swallow the links behind it.
      const std::size_t close = FindTextNoCase(text.substr(pos), tag.name == "script" ? "</script" : "</style");
      if (close == std::string_view::npos) break;
      pos += close;
      continue;
    }
    if (tag.name == "frame" && onFrame) onFrame();
    if (!tag.value) continue;
    std::string value = DecodeAttributeValue(*tag.value);
    // Line breaks and TABs inside an address are no part of it.
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
    if (tag.name == "base") {
      result.base = std::move(value);
    } else {
      result.links.push_back(std::move(value));
    }
  }
  return result;
}

std::string ExtractTitle(std::string_view text, std::string_view httpCharset) {
  return DecodedPageTitle(text, httpCharset);
}

}  // namespace pelmora
