/*
 * Turns a research service's answer into ResearchRow values in one of two ways. A service with an
 * answer pattern is read match by match, using the service's group numbers. The suggestion
 * service's HTML is parsed instead and walked by SuggestionWalk, which pairs each result link with
 * the text gathered before it in its table row.
 */
#include "keywords/ResearchAnswer.h"

#include <algorithm>
#include <utility>

#include "formats/HtmlParser.h"
#include "formats/TextHelpers.h"
#include "keywords/ResearchServices.h"
#include "platform/Regex.h"

namespace pelmora {
namespace {

// The answer patterns are written for these modes: case-sensitive, "." within
// one line, lazy quantifiers, "^" and "$" at line breaks.
constexpr RegexOptions kAnswerPatternModes{true, false, false, true};

// "1.230.000 Treffer" gives "1230000"; a text without digits gives an empty string.
std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string NbspAsBlank(std::string_view text) {
  std::string result(text);
  ReplaceAllText(result, "&nbsp;", " ");
  return result;
}

// Depth first, children in order, without recursion: pages can nest deeply.
class SuggestionWalk {
 public:
  explicit SuggestionWalk(std::size_t limit) : limit_(limit) {}

  std::vector<ResearchRow> Run(const TKvTagInfo& root) {
    struct Visit {
      const TKvTagInfo* node;
      bool inResultLink;
    };
    // inResultLink marks the direct children of a result link. Only their own text is added to the
    // row's variation; deeper descendants add nothing.
    std::vector<Visit> stack{{&root, false}};
    while (!stack.empty()) {
      const Visit visit = stack.back();
      stack.pop_back();
      const TKvTagInfo& node = *visit.node;
      bool childrenInLink = false;
      std::string ownText;
      if (node.Kind == tkA) {
        ownText = node.Text;
        const bool isResult = node.Parent != nullptr && node.Parent->Name == "td";
        if (isResult) {
          // Not pushing the children is what skips them. The limit is counted before
          // ParseSuggestionAnswer drops long variations, so fewer rows than limit can come back.
          if (rows_.size() >= limit_) continue;  // skipped with its children
          ResearchRow row;
          row.searches = accumulator_;
          rows_.push_back(std::move(row));
          childrenInLink = true;
          // A link that holds only text keeps it in its own Text rather than
          // in a text child; it is the variation all the same.
          if (node.Children.empty()) AppendToVariation(NbspAsBlank(node.Text));
        }
      } else {
        ownText = NbspAsBlank(node.Text);
        if (node.Name == "tr") {
          // Each table row starts a fresh gathering, so a link's search count holds text from its
          // own row only. Text of a result link's children is gathered here too, and so reaches
          // any later link in the same row.
          accumulator_.clear();
        } else {
          accumulator_ += TrimControl(ownText);
        }
      }
      if (visit.inResultLink) AppendToVariation(ownText);
      for (auto child = node.Children.rbegin(); child != node.Children.rend(); ++child)
        stack.push_back({child->get(), childrenInLink});
    }
    return std::move(rows_);
  }

 private:
  void AppendToVariation(std::string_view text) {
    if (!rows_.empty()) rows_.back().variation += TrimControl(text);
  }

  std::size_t limit_;
  std::string accumulator_;
  std::vector<ResearchRow> rows_;
};

}  // namespace

std::vector<ResearchRow> ParsePatternAnswer(const ResearchService& service, std::string_view answer) {
  std::vector<ResearchRow> rows;
  const Regex pattern(service.answerPattern, kAnswerPatternModes);
  pattern.ForEachMatch(answer, [&](const RegexMatch& match) {
    ResearchRow row;
    row.variation = std::string(match.Group(static_cast<std::size_t>(service.variationGroup)));
    // A results group of 0 or less means the service has none, and results keeps its default.
    if (service.resultsGroup > 0) row.results = DigitsOf(match.Group(static_cast<std::size_t>(service.resultsGroup)));
    row.searches = std::string(match.Group(static_cast<std::size_t>(service.searchesGroup)));
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

std::vector<ResearchRow> ParseSuggestionAnswer(std::string_view answer, std::size_t limit) {
  const std::unique_ptr<TKvTagInfo> tree = ParseHtml(answer);
  std::vector<ResearchRow> rows = SuggestionWalk(limit).Run(*tree);
  std::erase_if(rows, [](const ResearchRow& row) { return CountChar(row.variation, ' ') >= 4; });
  return rows;
}

ResearchRow KeywordOwnRow(std::string_view term) {
  ResearchRow row;
  row.variation = std::string(term);
  return row;
}

bool AnswerAsksForCaptcha(std::string_view answer) { return answer.find("captcha") != std::string_view::npos; }

}  // namespace pelmora
