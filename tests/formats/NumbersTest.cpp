/*
 * Tests ParseInteger and ParseDigits, which return nullopt unless the whole text is a number that
 * fits the requested type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/Numbers.h"

namespace pelmora {
namespace {

// At most one leading sign, then digits only. Spaces, points, hex prefixes and trailing letters
// are refused, leading zeros are allowed, and both int limits are exact.
TEST(NumbersTest, ParseIntegerTakesOneSignAndDigitsFillingTheText) {
  const struct {
    std::string_view text;
    std::optional<int> expected;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"-+1", std::nullopt},
      {"--1", std::nullopt},
      {"++1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger<int>(c.text), c.expected) << "\"" << c.text << "\"";
}

// The limits follow the template type. An unsigned target refuses any minus sign, even "-0".
TEST(NumbersTest, ParseIntegerHonoursTheRangeOfItsType) {
  EXPECT_EQ(ParseInteger<std::int64_t>("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ParseInteger<std::int64_t>("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ParseInteger<unsigned>("+7"), 7u);
  EXPECT_EQ(ParseInteger<unsigned>("-7"), std::nullopt);
  EXPECT_EQ(ParseInteger<unsigned>("-0"), std::nullopt);
}

// Only digits count: any sign, wherever it is, and any overflow give nullopt.
TEST(NumbersTest, ParseDigitsTakesNoSign) {
  EXPECT_EQ(ParseDigits<int>("2007"), 2007);
  EXPECT_EQ(ParseDigits<int>("09"), 9);
  EXPECT_EQ(ParseDigits<int>(""), std::nullopt);
  EXPECT_EQ(ParseDigits<int>("+1"), std::nullopt);
  EXPECT_EQ(ParseDigits<int>("-1"), std::nullopt);
  EXPECT_EQ(ParseDigits<int>("1-"), std::nullopt);
  EXPECT_EQ(ParseDigits<int>("99999999999"), std::nullopt);
}

}  // namespace
}  // namespace pelmora
