#include "keywords/ResearchRating.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelmora {
namespace {

TEST(ResearchRatingTest, RatesByResultsAndSearches) {
  struct Case {
    const char* results;
    const char* searches;
    int factor;
    std::optional<std::string> rating;
  };
  const Case cases[] = {
      // S = 300 -> 150; R = 30,000 -> 9,000; Q = 0.167.
      {"30,000", "300", 1, "gut"},
      // R = 3,000,000 -> 12,000,000 whatever S is.
      {"3,000,000", "100000", 10, "sehr schlecht"},
      // The factor scales the searches: 60 x 5 = 300 is the first case again.
      {"30000", "60", 5, "gut"},
      {"1234", "120", 1, "sehr gut"},             // S 30, R 246: Q 1.2
      {"2500000", "5", 1, "sehr schlecht"},       // S 1 -> 0 after damping: Q 0
      {"50,000", "2000", 5, "sehr gut"},          // S 10,000, R 20,000: Q 5
      {"1,000,001", "100000", 1, "schlecht"},     // R 2,000,002 >= 1,800,000
      {"900,000", "100000", 1, "mittel"},         // R not weighted, >= 900,000
      {"250,000", "1000", 1, "schlecht"},         // Q 0.04
      {"199,999", "2000", 1, "mittel"},           // R 159,999: Q 0.125
      {"199,999", "2500", 1, "gut"},              // Q 0.156
      {"12", "?", 1, std::nullopt},               // no search count: not rated
      {"(Fehler)", "300", 1, std::nullopt},       // no digits: R 0, not rated
      {"4", "300", 1, std::nullopt},              // 4 x 2 div 10 = 0
      {"99999999999999999999999", "300", 1, "sehr schlecht"},  // far too large still rates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RateVariation(c.results, c.searches, c.factor), c.rating) << c.results << " / " << c.searches;
  }
}

TEST(ResearchRatingTest, DampingAndWeightBands) {
  EXPECT_EQ(DampedSearches(199), 49);
  EXPECT_EQ(DampedSearches(200), 100);
  EXPECT_EQ(DampedSearches(499), 249);
  EXPECT_EQ(DampedSearches(500), 500);
  EXPECT_EQ(DampedSearches(250000), 100000);
  struct Band {
    std::int64_t r;
    std::int64_t weighted;
  };
  for (const Band& band : {Band{5'000'001, 50'000'010}, Band{5'000'000, 20'000'000}, Band{2'500'001, 10'000'004},
                           Band{2'500'000, 5'000'000}, Band{1'000'001, 2'000'002}, Band{1'000'000, 1'000'000},
                           Band{19'999, 3'999}, Band{20'000, 6'000}, Band{39'999, 11'999}, Band{59'999, 23'999},
                           Band{79'999, 39'999}, Band{99'999, 59'999}, Band{149'999, 104'999},
                           Band{199'999, 159'999}, Band{249'999, 224'999}, Band{250'000, 250'000}}) {
    EXPECT_EQ(WeightedResults(band.r), band.weighted) << band.r;
  }
}

TEST(ResearchRatingTest, ReadingCounts) {
  EXPECT_EQ(DigitsValue("1,230,000"), 1230000);
  EXPECT_EQ(DigitsValue("ca. 1.234 St\xFC" "ck"), 1234);
  EXPECT_EQ(DigitsValue("?"), 0);
  // Known counts need no search request; anything else does.
  for (const char* known : {"1234", "+5", "-3", "2147483647"}) EXPECT_TRUE(IsKnownResultCount(known)) << known;
  for (const char* unknown : {"0", "", "(bitte warten)", "1,230,000", "12 ", "2147483648", "+", "++1", "-"})
    EXPECT_FALSE(IsKnownResultCount(unknown)) << unknown;

  const std::string phrase = "</b> of about <b>";
  EXPECT_EQ(ExtractResultCount("Results <b>1</b> - <b>1</b> of about <b>1,230,000</b> for", phrase), "1,230,000");
  // At most 15 characters after the phrase.
  EXPECT_EQ(ExtractResultCount("</b> of about <b>12345678901234567890", phrase), "123456789012345");
  EXPECT_EQ(ExtractResultCount("</b> of about <b>", phrase), "");
  EXPECT_EQ(ExtractResultCount("Results 1 - 10 of 1,230,000", phrase), std::nullopt);
  EXPECT_EQ(ExtractResultCount("anything", ""), std::nullopt);
  EXPECT_TRUE(IsBadRating("schlecht"));
  EXPECT_TRUE(IsBadRating("sehr schlecht"));
  EXPECT_FALSE(IsBadRating("mittel"));
}

}  // namespace
}  // namespace pelmora
