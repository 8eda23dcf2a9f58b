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

// Text that declares no encoding is taken for UTF-8 only when it is valid
// UTF-8 and holds more than ASCII.
TEST(Cp1252, TellsUtf8TextFromWindows1252) {
  struct Case {
    const char* bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", false},
      {"plain ASCII", false},
      {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"M\xFCller", false},                   // Windows-1252
      {"M\xC3\xBCller \xFC", false},          // one stray byte
      {"\xC3", false},                        // cut short
      {"\xC0\xAF \xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},                // a surrogate
      {"\xF4\x90\x80\x80 \xF8\x88", false},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8WithNonAscii(c.bytes), c.utf8) << c.bytes;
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
