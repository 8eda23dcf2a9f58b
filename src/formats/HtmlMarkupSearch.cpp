#include "formats/HtmlMarkupSearch.h"

#include "formats/Cp1252.h"

namespace pelmora {
namespace {

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (LowerChar(text[at + k]) != LowerChar(prefix[k])) return false;
  return true;
}

bool EndsName(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The element whose content is raw text, when one starts at `at`.
std::string_view RawTextElementAt(std::string_view text, std::size_t at) {
  for (std::string_view name : {std::string_view("script"), std::string_view("style")})
    if (StartsWithNoCase(text, at + 1, name) && EndsName(text, at + 1 + name.size())) return name;
  return {};
}

// Offset just past the end tag "</name" of a raw-text element whose start
// tag begins at `at`; npos when it never ends.
std::size_t SkipRawTextElement(std::string_view text, std::size_t at, std::string_view name) {
  std::size_t p = text.find('>', at);
  while (p != std::string_view::npos) {
    p = text.find('<', p);
    if (p == std::string_view::npos) return p;
    if (text.compare(p, 2, "</") == 0 && StartsWithNoCase(text, p + 2, name) && EndsName(text, p + 2 + name.size()))
      return p + 2 + name.size();
    ++p;
  }
  return p;
}

}  // namespace

std::size_t FindMarkupTag(std::string_view text, std::string_view tagText, std::size_t from) {
  if (tagText.empty()) return std::string_view::npos;
  std::size_t p = from;
  while (p < text.size()) {
    p = text.find('<', p);
    if (p == std::string_view::npos) return p;
    if (StartsWithNoCase(text, p, tagText)) return p;
    if (text.compare(p, 4, "<!--") == 0) {
      const std::size_t end = text.find("-->", p + 2);  // "<!-->" ends at once
      if (end == std::string_view::npos) return end;
      p = end + 3;
      continue;
    }
    if (const std::string_view raw = RawTextElementAt(text, p); !raw.empty()) {
      p = SkipRawTextElement(text, p, raw);
      continue;
    }
    ++p;
  }
  return std::string_view::npos;
}

}  // namespace pelmora
