#pragma once
// Reading a research service's answer into result rows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/ResearchResultList.h"

namespace pelmora {

struct ResearchService;

// A pattern service's answer: one row per match, in order. The result count
// is the results group's digits when the service has that group, otherwise
// "(bitte warten)".
std::vector<ResearchRow> ParsePatternAnswer(const ResearchService& service, std::string_view answer);

// The suggestion service's answer, walked as an HTML table: each link in a
// table cell starts a row whose variation is the link text and whose search
// count is the text gathered in its table row before it. At most limit rows;
// rows whose variation has four or more blanks are left out.
std::vector<ResearchRow> ParseSuggestionAnswer(std::string_view answer, std::size_t limit);

// The row that stands for the keyword itself when a service had nothing.
ResearchRow KeywordOwnRow(std::string_view term);

// A service that found nothing may want a captcha solved in the browser.
bool AnswerAsksForCaptcha(std::string_view answer);

}  // namespace pelmora
