#pragma once
// The keyword research services and the search engine: what to send where.
//
// Each service has a fixed request path (and form fields for a post) with the
// placeholders %term%, %country% and %lang%; its host comes from the global
// settings, so that a service that moved can be pointed at its new address.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/GlobalSettings.h"
#include "platform/HttpForm.h"

namespace pelmora {

class Frontend;
class KeywordList;

inline constexpr int kResearchServiceCount = 4;
// The one service whose answer is walked as HTML instead of matched.
inline constexpr int kSuggestionService = 3;

struct ResearchService {
  const char* name;           // its entry in the service list and its column caption
  const char* requestPath;    // path and query after the host, with placeholders
  const char* formFields;     // "name=value" lines (CR LF between them); empty: a GET
  const char* answerPattern;  // empty: the HTML walk
  int variationGroup;         // pattern groups; 0: none
  int searchesGroup;
  int resultsGroup;
  int factor;                 // scales the service's search counts to a common measure
  GlobalSetting hostSetting;
};

// The service of the list entry index (0 to kResearchServiceCount - 1).
const ResearchService& ResearchServiceAt(int index);

// The search engine's name, as the result count column is captioned.
inline constexpr const char* kSearchEngineName = "Google";

// Where the research asks, taken from the global settings.
struct ResearchEndpoints {
  std::array<std::string, kResearchServiceCount> serviceUrls;  // scheme and host
  std::string searchUrl;
  std::string searchPhrase;  // the text before the number of results
};
ResearchEndpoints ResearchEndpointsFrom(const GlobalSettings& settings);

// What the placeholders stand for.
struct ResearchTerms {
  std::string term;  // the keyword as typed
  std::string countryCode = "de";
  std::string languageCode = "de";
};

// Replaces the first "%country%", "%lang%" (language code "_" upper-cased
// country code) and "%term%" in text, each without regard to case. The term
// goes in last, so text typed by the user is never read as a placeholder.
std::string FillResearchPlaceholders(std::string_view text, const ResearchTerms& terms, bool encodeTerm);

// A value for a query string: UrlEncodeText, and "&" as "%26" so that a term
// with "&" cannot cut the query short.
std::string UrlEncodeQueryValue(std::string_view text);

// The service's request address, the term URL-encoded.
std::string ResearchRequestUrl(const ResearchService& service, std::string_view baseUrl, const ResearchTerms& terms);
// The service's form fields with the placeholders filled (the term as typed).
std::vector<HttpFormField> ResearchFormFields(const ResearchService& service, const ResearchTerms& terms);

// The search engine's answer page for one variation, as the rating asks it.
std::string RatingSearchUrl(std::string_view searchUrl, std::string_view variation);
// The result page that shows a keyword in the browser: the keyword is sent
// as UTF-8, the interface language of the results is the project's.
std::string BrowserSearchUrl(std::string_view searchUrl, std::string_view keyword, std::string_view languageCode);

// "In Google nach diesem Begriff suchen...": the result page of every
// selected keyword, last first. Returns how many were opened.
std::size_t OpenSelectedKeywordsInBrowser(const KeywordList& list, Frontend& ui, std::string_view searchUrl,
                                         std::string_view languageCode);

}  // namespace pelmora
