/*
 * Orders two cell texts of a list column as a sort's compare function expects. Both texts are
 * lower-cased once, then tried as dates, then as numbers. Only when a reading fails for either
 * text are they compared byte by byte. The helpers in the unnamed namespace return nothing instead
 * of failing, which is what lets each stage fall through to the next.
 */
#include "keywords/ListViewCompare.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"

namespace pelmora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads at most maxDigits digits from pos and leaves pos just after them, so the caller can check
// the next character. When no digit stands at pos it returns nothing and pos is unchanged.
std::optional<int> ReadDigits(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
  const std::size_t start = pos;
  int value = 0;
  while (pos < text.size() && IsDigit(text[pos]) && pos - start < maxDigits) value = value * 10 + (text[pos++] - '0');
  if (pos == start) return std::nullopt;
  return value;
}

// Days since the epoch of a date d.m.yyyy or d.m.yy; two-digit years fall
// into 1930..2029.
std::optional<long> ReadDate(std::string_view text) {
  const std::string trimmed = TrimControl(text);
  std::string_view t = trimmed;
  std::size_t pos = 0;
  const auto day = ReadDigits(t, pos, 2);
  if (!day || pos >= t.size() || t[pos++] != '.') return std::nullopt;
  const auto month = ReadDigits(t, pos, 2);
  if (!month || pos >= t.size() || t[pos++] != '.') return std::nullopt;
  const std::size_t yearStart = pos;
  // At most four digits are read, so a five-digit year leaves pos short of the end and is refused.
  // "1.2.23" gives 23 here and then 2023, while "1.2.45" gives 1945.
  auto year = ReadDigits(t, pos, 4);
  if (!year || pos != t.size()) return std::nullopt;
  const std::size_t yearDigits = pos - yearStart;
  if (yearDigits != 2 && yearDigits != 4) return std::nullopt;
  if (yearDigits == 2) *year += *year < 30 ? 2000 : 1900;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Catches days the month lacks, such as 31.2.2023, which pass all the digit checks.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date).time_since_epoch().count();
}

// The number at the start of the text: the longest leading run of digits,
// ",", "-" and ".", read with either mark as decimal separator.
std::optional<double> ReadNumber(std::string_view text) {
  const std::string trimmed = TrimControl(text);
  std::size_t end = 0;
  while (end < trimmed.size() && (IsDigit(trimmed[end]) || trimmed[end] == ',' || trimmed[end] == '-' ||
                                  trimmed[end] == '.')) {
    ++end;
  }
  // "1,5 kg" yields the run "1,5", which becomes "1.5" for from_chars. A "-" past the first place,
  // as in "1-2", makes the run no number.
  std::string run = trimmed.substr(0, end);
  std::replace(run.begin(), run.end(), ',', '.');
  // One optional sign, digits, at most one separator: anything else ("1.2.3",
  // "--", "-") is not a number.
  std::size_t pos = run.empty() || run[0] != '-' ? 0 : 1;
  bool digits = false;
  bool separator = false;
  for (; pos < run.size(); ++pos) {
    if (IsDigit(run[pos])) {
      digits = true;
    } else if (run[pos] == '.' && !separator) {
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  const char* first = run.data();
  if (auto [ptr, ec] = std::from_chars(first, first + run.size(), value); ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

int CompareListViewTexts(std::string_view a, std::string_view b) {
  const std::string lowerA = LowerCase(a);
  const std::string lowerB = LowerCase(b);
  const auto dateA = ReadDate(lowerA);
  // B is read only when A was a date. A date against a non-date falls to numbers, where a date's
  // run such as "1.2.2023" has two separators and fails, so such a pair ends up compared as text.
  const auto dateB = dateA ? ReadDate(lowerB) : std::nullopt;
  if (dateA && dateB) {
    return static_cast<int>(*dateA - *dateB);
  }
  const auto numberA = ReadNumber(lowerA);
  const auto numberB = numberA ? ReadNumber(lowerB) : std::nullopt;
  if (numberA && numberB) return *numberA < *numberB ? -1 : *numberA > *numberB ? 1 : 0;
  const std::size_t common = std::min(lowerA.size(), lowerB.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (lowerA[i] != lowerB[i]) {
      return static_cast<int>(static_cast<unsigned char>(lowerA[i])) -
             static_cast<int>(static_cast<unsigned char>(lowerB[i]));
    }
  }
  return lowerA.size() < lowerB.size() ? -1 : lowerA.size() > lowerB.size() ? 1 : 0;
}

}  // namespace pelmora
