/*
 * Builds what the keyword research sends: the fixed table of services, the endpoints taken from
 * the global settings, request addresses and form fields with their placeholders filled, and the
 * search engine's rating and browser addresses. Each address joins a base URL, with its trailing
 * slashes removed, to a path that starts with "/", and each query value passes through
 * UrlEncodeQueryValue. The table is read only through ResearchServiceAt and ResearchEndpointsFrom,
 * and its index order is the order of the list entries.
 */
#include "keywords/ResearchServices.h"

#include <stdexcept>

#include "base/Frontend.h"
#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "keywords/KeywordList.h"

namespace pelmora {
namespace {

// Indexed by list entry. The last entry has an empty answer pattern and no groups, which makes it
// the entry kSuggestionService names. An entry with empty form fields is asked by GET.
constexpr ResearchService kServices[kResearchServiceCount] = {
    {"Keyword-Datenbank", "/keyword-datenbank.php",
     "keyword=%term%\r\nse=all\r\nwortteile=ja\r\ngesendet=gesendet\r\nresult_ausgeben=1",
     R"(<td align="left">(.+)</td>\s*<td align="right">\s*<!--\d+=-->\s*(\d+)</td>)", 1, 2, 0, 5,
     GlobalSetting::ResearchService0Url},
    {"Keywordsuche", "/keywordsuche.php", "search=%term%\r\nanzahl=50\r\nwortteile=true",
     R"(<tr class="\w+"><td>(.+)</td><td>(\d+)</td><td nowrap>ca\s+([\d.]+)</td><td nowrap>.*</td></tr>)", 1, 2, 3,
     1, GlobalSetting::ResearchService1Url},
    {"Wordtracker", "/?seed=%term%&adult_filter=off", "", R"(<tr><td>(\d+)</td><td><a href=".*">(.+)</a></td></tr>)",
     2, 1, 0, 10, GlobalSetting::ResearchService2Url},
    {"Overture", "/d/searchinventory/suggestion/", "term=%term%\r\nmkt=%country%\r\nlang=%lang%", "", 0, 0, 0, 10,
     GlobalSetting::ResearchService3Url},
};

// "http://host/" and "http://host" both take a path that starts with "/".
std::string WithoutTrailingSlash(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

}  // namespace

const ResearchService& ResearchServiceAt(int index) {
  // Any index outside 0 to kResearchServiceCount - 1 throws std::out_of_range instead of reading
  // past the table.
  if (index < 0 || index >= kResearchServiceCount) throw std::out_of_range("no such research service");
  return kServices[index];
}

ResearchEndpoints ResearchEndpointsFrom(const GlobalSettings& settings) {
  ResearchEndpoints endpoints;
  // Each service's host comes from its own hostSetting, so serviceUrls[i] belongs to
  // ResearchServiceAt(i).
  for (int i = 0; i < kResearchServiceCount; ++i) endpoints.serviceUrls[i] = settings.Text(kServices[i].hostSetting);
  endpoints.searchUrl = settings.Text(GlobalSetting::ResearchSearchUrl);
  endpoints.searchPhrase = settings.Text(GlobalSetting::ResearchSearchPhrase);
  return endpoints;
}

std::string FillResearchPlaceholders(std::string_view text, const ResearchTerms& terms, bool encodeTerm) {
  std::string result = ReplaceFirstText(text, "%country%", terms.countryCode, false);
  // With language "de" and country "de" the inserted value is "de_DE".
  result = ReplaceFirstText(result, "%lang%", terms.languageCode + "_" + UpperCase(terms.countryCode), false);
  return ReplaceFirstText(result, "%term%", encodeTerm ? UrlEncodeQueryValue(terms.term) : terms.term, false);
}

std::string UrlEncodeQueryValue(std::string_view text) {
  std::string encoded = UrlEncodeText(text);
  ReplaceAllText(encoded, "&", "%26");
  return encoded;
}

std::string ResearchRequestUrl(const ResearchService& service, std::string_view baseUrl, const ResearchTerms& terms) {
  // Only the path carries the encoded term; baseUrl goes in unchanged except for its trailing
  // slashes.
  return WithoutTrailingSlash(baseUrl) + FillResearchPlaceholders(service.requestPath, terms, true);
}

std::vector<HttpFormField> ResearchFormFields(const ResearchService& service, const ResearchTerms& terms) {
  std::vector<HttpFormField> fields;
  std::string_view lines = service.formFields;
  // Lines are cut at CR LF, and the last line needs none. With "a=%term%\r\nb" and the term "x y"
  // the fields are {a, "x y"} and {b, ""}. Empty formFields gives no fields.
  while (!lines.empty()) {
    const std::size_t end = lines.find("\r\n");
    const std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
    const std::string filled = FillResearchPlaceholders(line, terms, false);
    // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c".
    const std::size_t equals = filled.find('=');
    if (equals == std::string::npos) {
      fields.push_back({filled, ""});
    } else {
      fields.push_back({filled.substr(0, equals), filled.substr(equals + 1)});
    }
  }
  return fields;
}

std::string RatingSearchUrl(std::string_view searchUrl, std::string_view variation) {
  // The variation is encoded as it is given, without the code page conversion that
  // BrowserSearchUrl applies.
  return WithoutTrailingSlash(searchUrl) + "/search?num=1&hl=en&ie=UTF-8&oe=UTF-8&q=" + UrlEncodeQueryValue(variation);
}

std::string BrowserSearchUrl(std::string_view searchUrl, std::string_view keyword, std::string_view languageCode) {
  return WithoutTrailingSlash(searchUrl) + "/search?hl=" + UrlEncodeQueryValue(languageCode) +
         "&ie=UTF-8&oe=UTF-8&q=" + UrlEncodeQueryValue(Cp1252ToUtf8(keyword));
}

std::size_t OpenSelectedKeywordsInBrowser(const KeywordList& list, Frontend& ui, std::string_view searchUrl,
                                         std::string_view languageCode) {
  const std::vector<std::size_t> selection = list.Selection();
  // Walks the selection backwards, so the last selected keyword opens first; the returned count is
  // the selection's size.
  for (auto it = selection.rbegin(); it != selection.rend(); ++it)
    ui.OpenUrl(BrowserSearchUrl(searchUrl, list.At(*it).keyword, languageCode));
  return selection.size();
}

}  // namespace pelmora
