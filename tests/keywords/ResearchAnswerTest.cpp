#include "keywords/ResearchAnswer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keywords/ResearchServices.h"

namespace pelmora {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(PELMORA_TEST_DATA_DIR) / "research" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ResearchRow Row(std::string variation, std::string results, std::string searches) {
  ResearchRow row;
  row.variation = std::move(variation);
  row.results = std::move(results);
  row.searches = std::move(searches);
  return row;
}

TEST(ResearchAnswerTest, PatternServicesGiveOneRowPerMatchInOrder) {
  // Service 0: variation and searches; the result count is still to come.
  EXPECT_EQ(ParsePatternAnswer(ResearchServiceAt(0), Fixture("service0.html")),
            (std::vector<ResearchRow>{Row("ferienwohnung ostsee", "(bitte warten)", "60"),
                                      Row("ferienwohnung ostsee hund", "(bitte warten)", "40"),
                                      Row("ferienwohnung ostsee billig", "(bitte warten)", "2000")}));
  // Service 1 brings the result count: "ca 1.234" is 1234.
  EXPECT_EQ(ParsePatternAnswer(ResearchServiceAt(1), Fixture("service1.html")),
            (std::vector<ResearchRow>{Row("hotel berlin", "1234", "120"), Row("hotel berlin mitte", "2500000", "5"),
                                      Row("hotel berlin g\xFCnstig", "0", "900")}));
  // Service 2 has the count before the variation.
  EXPECT_EQ(ParsePatternAnswer(ResearchServiceAt(2), Fixture("service2.html")),
            (std::vector<ResearchRow>{Row("ferienwohnung ostsee", "(bitte warten)", "310"),
                                      Row("ostsee ferienwohnung", "(bitte warten)", "45")}));
}

TEST(ResearchAnswerTest, PatternsKeepToOneLineAndToExactCase) {
  const ResearchService& service = ResearchServiceAt(0);
  // A cell broken over two lines is no match; upper-case markup is none either.
  EXPECT_TRUE(ParsePatternAnswer(service, "<td align=\"left\">a\r\nb</td><td align=\"right\"><!--1=-->5</td>").empty());
  EXPECT_TRUE(ParsePatternAnswer(service, "<TD align=\"left\">a</TD><TD align=\"right\"><!--1=-->5</TD>").empty());
  EXPECT_TRUE(ParsePatternAnswer(service, "").empty());
}

TEST(ResearchAnswerTest, SuggestionAnswerIsWalkedAsATable) {
  // The count gathered in the row before the link; "&nbsp;" is a blank; a
  // variation of four blanks or more is dropped; links outside cells are no rows.
  EXPECT_EQ(ParseSuggestionAnswer(Fixture("service3.html"), 100),
            (std::vector<ResearchRow>{Row("ferienwohnung ostsee", "(bitte warten)", "1,234"),
                                      Row("ostsee urlaub mit hund", "(bitte warten)", "567"),
                                      Row("ostsee", "(bitte warten)", "12")}));
  // The limit counts rows before the long ones are dropped.
  EXPECT_EQ(ParseSuggestionAnswer(Fixture("service3.html"), 3).size(), 2u);
  EXPECT_EQ(ParseSuggestionAnswer(Fixture("service3.html"), 1).size(), 1u);
  // Link text inside an element of the link is appended too.
  EXPECT_EQ(ParseSuggestionAnswer("<table><tr><td>7</td><td><a href=x><b>urlaub</b></a></td></tr></table>", 10),
            (std::vector<ResearchRow>{Row("urlaub", "(bitte warten)", "7")}));
  EXPECT_TRUE(ParseSuggestionAnswer("", 10).empty());
  EXPECT_TRUE(ParseSuggestionAnswer("<td><a>x</a>", 0).empty());
}

TEST(ResearchAnswerTest, DeeplyNestedSuggestionAnswerDoesNotExhaustTheStack) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<div>";
  page += "<table><tr><td>3</td><td><a>tief</a></td></tr></table>";
  EXPECT_EQ(ParseSuggestionAnswer(page, 10), (std::vector<ResearchRow>{Row("tief", "(bitte warten)", "3")}));
}

TEST(ResearchAnswerTest, FallbackRowAndCaptcha) {
  EXPECT_EQ(KeywordOwnRow("hotel"), Row("hotel", "(bitte warten)", "?"));
  EXPECT_EQ(KeywordOwnRow("hotel").rating, "(unbekannt)");
  EXPECT_TRUE(AnswerAsksForCaptcha(Fixture("captcha.html")));
  EXPECT_FALSE(AnswerAsksForCaptcha(Fixture("service0.html")));
}

}  // namespace
}  // namespace pelmora
