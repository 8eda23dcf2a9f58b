#include "platform/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

std::vector<std::string> Groups(const Regex& regex, std::string_view text, std::size_t group) {
  std::vector<std::string> result;
  for (const RegexMatch& match : regex.AllMatches(text)) result.emplace_back(match.Group(group));
  return result;
}

// The modes the answer parsers use: case-sensitive, "." stops at line
// breaks, lazy quantifiers, "^"/"$" at line breaks.
constexpr RegexOptions kAnswerModes{true, false, false, true};

TEST(RegexTest, LazyQuantifiersTakeTheShortestCellAndStopAtLineBreaks) {
  const Regex cells("<td>(.+)</td>", kAnswerModes);
  EXPECT_EQ(Groups(cells, "<td>a</td><td>b</td>", 1), (std::vector<std::string>{"a", "b"}));
  // "." matches neither CR nor LF, so a cell never spans lines.
  EXPECT_EQ(Groups(cells, "<td>a\r\nb</td><td>c</td>", 1), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Groups(cells, "<td>a\rb</td>", 1), std::vector<std::string>{});
  // With lazy quantifiers a "?" makes one greedy again.
  const Regex greedyAgain("<td>(.+?)</td>", kAnswerModes);
  EXPECT_EQ(Groups(greedyAgain, "<td>a</td><td>b</td>", 1), (std::vector<std::string>{"a</td><td>b"}));
  // The default is greedy.
  EXPECT_EQ(Groups(Regex("<td>(.+)</td>"), "<td>a</td><td>b</td>", 1), (std::vector<std::string>{"a</td><td>b"}));
}

TEST(RegexTest, CaseLineAnchorsAndDotOption) {
  EXPECT_TRUE(Regex("captcha", kAnswerModes).AllMatches("CAPTCHA").empty());
  EXPECT_EQ(Regex("captcha", RegexOptions{false, false, true, false}).AllMatches("CAPTCHA").size(), 1u);
  // "^" and "$" at CR LF, LF and CR line ends.
  EXPECT_EQ(Groups(Regex("^(\\w+)$", kAnswerModes), "one\r\ntwo\nthree\rfour", 1),
            (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(Groups(Regex("^(\\w+)$"), "one\r\ntwo", 1), std::vector<std::string>{});
  EXPECT_EQ(Groups(Regex("a.b", RegexOptions{true, true, true, false}), "a\nb", 0), std::vector<std::string>{"a\nb"});
}

TEST(RegexTest, GroupsAndIteration) {
  const Regex regex("(\\d+)(x)?");
  EXPECT_EQ(regex.CaptureCount(), 2u);
  const auto matches = regex.AllMatches("12 34x");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].Group(1), "12");
  EXPECT_EQ(matches[0].Group(2), "");  // did not take part
  EXPECT_EQ(matches[0].GroupOffset(2), std::string_view::npos);
  EXPECT_EQ(matches[0].Group(7), "");  // no such group
  EXPECT_EQ(matches[1].Group(0), "34x");
  EXPECT_EQ(matches[1].GroupOffset(0), 3u);
  // Lazy: "+" takes one digit, "?" takes nothing.
  EXPECT_EQ(Groups(Regex("(\\d+)(x)?", kAnswerModes), "34x", 0), (std::vector<std::string>{"3", "4"}));
  // Empty matches move on by one character and stop at the end.
  EXPECT_EQ(Regex("x*").AllMatches("axxb").size(), 4u);  // "", "xx", "" before b, "" at the end
  EXPECT_EQ(Regex("").AllMatches("\r\n").size(), 2u);    // CR LF is one step
  // 8-bit bytes are plain characters.
  EXPECT_EQ(Groups(Regex("M(\xFC)ller"), "M\xFCller", 1), std::vector<std::string>{"\xFC"});
  // Stopping early.
  int seen = 0;
  regex.ForEachMatch("1 2 3", [&](const RegexMatch&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
}

TEST(RegexTest, BadPatternsAndRunawaySearches) {
  EXPECT_THROW(Regex("(unclosed"), RegexError);
  EXPECT_THROW(Regex("a{2,1}"), RegexError);
  // Catastrophic backtracking ends, reporting the cut.
  const Regex runaway("(a+)+$");
  const std::string text = std::string(5000, 'a') + "b";
  EXPECT_FALSE(runaway.ForEachMatch(text, [](const RegexMatch&) { return true; }));
}

}  // namespace
}  // namespace pelmora
