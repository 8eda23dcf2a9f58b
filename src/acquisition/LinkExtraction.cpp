#include "acquisition/LinkExtraction.h"

#include "acquisition/PageTitle.h"

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/TextHelpers.h"

namespace pelmora {
namespace {

std::string_view AttributeValue(std::string_view rest) {
  if (rest.empty()) return rest;
  if (rest.front() == '"' || rest.front() == '\'') {
    const std::size_t close = rest.find(rest.front(), 1);
    return rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  return rest.substr(0, rest.find(' '));
}

}  // namespace

PageLinks ExtractLinks(std::string_view text, const std::function<void()>& onFrame) {
  std::string flat(text);
  for (char& c : flat) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const std::string lower = LowerCase(flat);

  PageLinks result;
  const std::size_t n = flat.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t lt = flat.find('<', pos);
    if (lt == std::string::npos) break;
    const std::size_t gt = flat.find('>', pos);
    const std::size_t start = lt + 1;
    const std::size_t end = gt == std::string::npos ? n : gt;
    if (end > start) {
      const std::string_view tag = std::string_view(lower).substr(start, end - start);
      const std::size_t blank = tag.find(' ');
      const std::string_view name =
          blank == std::string_view::npos ? std::string_view() : tag.substr(0, blank);
      std::string_view attribute;
      if (name == "a" || name == "base") {
        attribute = " href";
      } else if (name == "frame") {
        attribute = " src";
        if (onFrame) onFrame();
      }
      if (!attribute.empty()) {
        const std::size_t found = tag.find(attribute);
        const std::size_t equals =
            found == std::string_view::npos ? found : tag.find('=', found + attribute.size());
        if (equals != std::string_view::npos) {
          const std::string rest =
              TrimControl(std::string_view(flat).substr(start + equals + 1, end - start - equals - 1));
          std::string value(AttributeValue(rest));
          if (name == "base") {
            result.base = std::move(value);
          } else {
            ReplaceAllText(value, "&amp;", "&");
            result.links.push_back(std::move(value));
          }
        }
      }
    }
    if (gt == std::string::npos) break;
    pos = gt + 1;
  }
  return result;
}

std::string ExtractTitle(std::string_view text, std::string_view httpCharset) {
  return DecodedPageTitle(text, httpCharset);
}

}  // namespace pelmora
