#pragma once
// How attractive a keyword variation is: many searches and few competing
// pages make a good keyword. Pure arithmetic on the texts of a result row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "platform/Translation.h"

namespace pelmora {

inline constexpr const char* kRatingVeryGood = TrLater("sehr gut");
inline constexpr const char* kRatingGood = TrLater("gut");
inline constexpr const char* kRatingMedium = TrLater("mittel");
inline constexpr const char* kRatingBad = TrLater("schlecht");
inline constexpr const char* kRatingVeryBad = TrLater("sehr schlecht");

// The digits of a text read as one number ("1,230,000" gives 1230000; none
// gives 0). Numbers too large for the arithmetic are held at 10^15, which
// rates the same as any larger count.
std::int64_t DigitsValue(std::string_view text);

// A result count that needs no asking: a whole number other than 0, written
// as a plain integer (an optional sign, then digits).
bool IsKnownResultCount(std::string_view text);

// The result count in a search engine answer: up to 15 characters after the
// phrase, cut before the next "<". Nothing when the phrase is missing.
std::optional<std::string> ExtractResultCount(std::string_view answer, std::string_view phrase);

// The search count scaled and damped: S := min(S, 100000), small counts
// divided by 4 (below 200) or 2 (below 500).
std::int64_t DampedSearches(std::int64_t searches);
// The result count weighted by its size band.
std::int64_t WeightedResults(std::int64_t results);

// The rating of a row, or nothing when it cannot be rated (no search count,
// or no result count).
std::optional<std::string> RateVariation(std::string_view results, std::string_view searches, int factor);

// "schlecht" and "sehr schlecht".
bool IsBadRating(std::string_view rating);

}  // namespace pelmora
