/*
 * Finds the first title tag and decodes the text up to its end tag by the page's effective
 * character set; any missing part gives an empty title.
 */
#include "acquisition/PageTitle.h"

#include "formats/Cp1252.h"
#include "formats/HtmlMarkupSearch.h"
#include "formats/PageCharset.h"

namespace pelmora {
namespace {

bool IsTagNameEnd(char c) { return c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/'; }

}  // namespace

std::string DecodedPageTitle(std::string_view page, std::string_view httpCharset) {
  std::size_t open = FindMarkupTag(page, "<title");
  // Skips tags that only begin with "title", such as "<titlebar>": the character after "<title"
  // must be ">", a blank or "/".
  while (open != std::string_view::npos && !(open + 6 < page.size() && IsTagNameEnd(page[open + 6])))
    open = FindMarkupTag(page, "<title", open + 1);
  if (open == std::string_view::npos) return {};
  const std::size_t start = page.find('>', open);
  // A self-closing "<title/>" holds no text, so the title is empty.
  if (start == std::string_view::npos || page[start - 1] == '/') return {};
  const std::size_t close = FindTextNoCase(page, "</title", start + 1);
  if (close == std::string_view::npos) return {};
  return DecodePageText(page.substr(start + 1, close - start - 1), EffectivePageCharset(page, httpCharset));
}

}  // namespace pelmora
