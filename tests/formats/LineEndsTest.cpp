#include <gtest/gtest.h>

#include <string_view>

#include "formats/LineEnds.h"

namespace pelmora {
namespace {

TEST(JoinLinesCrLf, EveryLineEndsInCrLf) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\r\n", "a\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},  // already CR LF: unchanged
      {"a\nb", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},            // lone CR ends a line
      {"a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},  // CR count differs from LF count
      {"\n\r\n", "\r\n\r\n"},              // LF at the very start
      {"a\r\nb", "a\r\nb\r\n"},            // last line without a break
      {"a\n\r", "a\r\n\r\n"},              // LF CR is two breaks
      {"a\r\nb\r", "a\r\nb\r\n"},          // lone CR at the very end
      {"\r", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinLinesCrLf(c.text), c.expected) << testing::PrintToString(c.text);
}

// The fetched pages, the copied pages and the pages a best-page search reads
// all go through the same conversion.
TEST(JoinLinesCrLf, FetchedAndSearchedPages) {
  EXPECT_EQ(JoinLinesCrLf("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(JoinLinesCrLf("a\r\n"), "a\r\n");
  EXPECT_EQ(JoinLinesCrLf("\n\n"), "\r\n\r\n");
  EXPECT_EQ(JoinLinesCrLf(""), "");
  EXPECT_EQ(JoinLinesCrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(ClassifyLineBreaks, TellsWhatJoiningWouldChange) {
  EXPECT_EQ(ClassifyLineBreaks(""), LineBreaks::CrLfOnly);
  EXPECT_EQ(ClassifyLineBreaks("a\r\nb\r\n"), LineBreaks::CrLfOnly);
  EXPECT_EQ(ClassifyLineBreaks("a\r\nb"), LineBreaks::CrLfOnlyButLast);
  EXPECT_EQ(ClassifyLineBreaks("a"), LineBreaks::CrLfOnlyButLast);
  EXPECT_EQ(ClassifyLineBreaks("a\r"), LineBreaks::Mixed);
  EXPECT_EQ(ClassifyLineBreaks("a\n"), LineBreaks::Mixed);
  EXPECT_EQ(ClassifyLineBreaks("\n\r\n"), LineBreaks::Mixed);
  EXPECT_EQ(ClassifyLineBreaks("a\r\r\n"), LineBreaks::Mixed);
}

}  // namespace
}  // namespace pelmora
