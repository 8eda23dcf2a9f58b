/*
 * Rates a keyword variation from two texts of its row. The digits of the search count are scaled
 * by a factor and damped, and the digits of the result count are weighted by size. Their ratio
 * picks one of five translated ratings.
 */
#include "keywords/ResearchRating.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace pelmora {
namespace {

constexpr std::int64_t kDigitsCap = 1'000'000'000'000'000;  // 10^15

}  // namespace

std::int64_t DigitsValue(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    // Capping each step keeps value*10 at most 10^16, inside int64, however many digits follow.
    value = std::min(value * 10 + (c - '0'), kDigitsCap);
  }
  return value;
}

bool IsKnownResultCount(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Only one "+" is taken off, so "++5" fails. "+12" and "-5" pass, while "0", "12 000" and counts
  // beyond int32 fail.
  if (text.empty() || text.front() == '+') return false;
  std::int32_t value = 0;  // from_chars takes a leading "-" itself
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value != 0;
}

std::optional<std::string> ExtractResultCount(std::string_view answer, std::string_view phrase) {
  if (phrase.empty()) return std::nullopt;
  const std::size_t at = answer.find(phrase);
  if (at == std::string_view::npos) return std::nullopt;
  // With "X" as phrase, "X12,300 results<b>" gives the 15 characters "12,300 results<" and then
  // "12,300 results". substr stops at the answer's end.
  std::string_view count = answer.substr(at + phrase.size(), 15);
  return std::string(count.substr(0, count.find('<')));
}

std::int64_t DampedSearches(std::int64_t searches) {
  searches = std::min<std::int64_t>(searches, 100000);
  if (searches < 200) return searches / 4;
  if (searches < 500) return searches / 2;
  return searches;
}

std::int64_t WeightedResults(std::int64_t r) {
  if (r > 5'000'000) return r * 10;
  if (r > 2'500'000) return r * 4;
  if (r > 1'000'000) return r * 2;
  if (r < 20'000) return r * 2 / 10;
  if (r < 40'000) return r * 3 / 10;
  if (r < 60'000) return r * 4 / 10;
  if (r < 80'000) return r * 5 / 10;
  if (r < 100'000) return r * 6 / 10;
  if (r < 150'000) return r * 7 / 10;
  if (r < 200'000) return r * 8 / 10;
  if (r < 250'000) return r * 9 / 10;
  return r;
}

std::optional<std::string> RateVariation(std::string_view results, std::string_view searches, int factor) {
  const std::int64_t s = DigitsValue(searches) * factor;
  if (s <= 0) return std::nullopt;
  const std::int64_t damped = DampedSearches(s);
  const std::int64_t r = WeightedResults(DigitsValue(results));
  if (r == 0) return std::nullopt;
  // Searches "1000" with factor 1 stay 1000, and results "50,000" weigh 20,000, so q =
  // 10*1000/20000 = 0.5. That is above 0.17, giving "sehr gut". Weighted results of 5,000,000 or
  // more rate very bad whatever q is.
  const double q = 10.0 * static_cast<double>(damped) / static_cast<double>(r);
  if (q < 0.01 || r >= 5'000'000) return Tr(kRatingVeryBad);
  if (q < 0.06 || r >= 1'800'000) return Tr(kRatingBad);
  if (q < 0.13 || r >= 900'000) return Tr(kRatingMedium);
  if (q < 0.17) return Tr(kRatingGood);
  return Tr(kRatingVeryGood);
}

bool IsBadRating(std::string_view rating) { return rating == Tr(kRatingBad) || rating == Tr(kRatingVeryBad); }

}  // namespace pelmora
