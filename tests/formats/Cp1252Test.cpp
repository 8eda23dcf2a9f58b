#include "formats/Cp1252.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsTheHighBlockAndLatin1) {
  EXPECT_EQ(Cp1252ToUtf8("\x80 \x84\x93 \xE4\xDF"), "\u20AC \u201E\u201C \u00E4\u00DF");
  EXPECT_EQ(Utf8ToCp1252("\u20AC\u2013\u00FC"), "\x80\x96\xFC");
}

TEST(Cp1252, MissingCharactersAndBrokenUtf8BecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"\u4E2D", "?"},          // not in the code page
      {"\U0001F600x", "?x"},    // four-byte sequence, not in the code page
      {"a\xFF" "b", "a?b"},     // stray byte
      {"\xC3", "?"},            // truncated sequence
      {"\xC0\x80", "??"},       // overlong encoding
      {"\xED\xA0\x80", "???"},  // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected) << c.utf8;
}

TEST(Cp1252, LetterCaseFollowsTheCodePage) {
  EXPECT_EQ(LowerCase("\xC4pfel \x8A\x8C\x8E\x9F XY"), "\xE4pfel \x9A\x9C\x9E\xFF xy");
  EXPECT_EQ(UpperCase("\xE4\xF6\xFC\xDF\xFF"), "\xC4\xD6\xDC\xDF\x9F");
  EXPECT_EQ(UpperCase("\xF7"), "\xF7");  // division sign has no case
  EXPECT_EQ(LowerCase("\xD7"), "\xD7");  // multiplication sign has no case
}

TEST(Cp1252, CaseInsensitiveCompareAndSearch) {
  EXPECT_TRUE(SameTextNoCase("\xC4RGER", "\xE4rger"));
  EXPECT_FALSE(SameTextNoCase("abc", "abcd"));
  EXPECT_LT(CompareTextNoCase("Apfel", "birne"), 0);
  EXPECT_GT(CompareTextNoCase("abc", "AB"), 0);
  EXPECT_EQ(FindTextNoCase("Ein <TITLE>x", "<title>"), 4u);
  EXPECT_EQ(FindTextNoCase("aaa", "A", 1), 1u);
  EXPECT_EQ(FindTextNoCase("abc", "x"), std::string_view::npos);
  EXPECT_EQ(FindTextNoCase("ab", "abc"), std::string_view::npos);
}

}  // namespace
}  // namespace pelmora
