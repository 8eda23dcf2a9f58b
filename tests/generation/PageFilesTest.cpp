#include <gtest/gtest.h>

#include "generation/PageFiles.h"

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
      {"a\r\nb\r\n", "a\r\nb\r\n"},          // already CR LF: unchanged
      {"a\nb", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},              // lone CR ends a line
      {"a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},     // CR count differs from LF count
      {"\n\r\n", "\r\n\r\n"},                // LF at the very start
      {"a\r\nb", "a\r\nb\r\n"},              // last line without a break
      {"a\n\r", "a\r\n\r\n"},                // LF CR is two breaks
  };
  for (const Case& c : cases) EXPECT_EQ(JoinLinesCrLf(c.text), c.expected) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace pelmora
