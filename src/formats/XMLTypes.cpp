/*
 * Maps encoding names to indices, holds the process-wide EmptyIsMissing flag, and converts
 * XMLDateTime to and from "yyyy-mm-dd[ hh:nn:ss]". ParseXMLDate reads fixed character positions
 * through ReadNumber and checks the calendar date with year_month_day. For years 1 to 9999,
 * ParseXMLDate reads back what FormatXMLDate writes.
 */
#include "formats/XMLTypes.h"

#include <array>
#include <atomic>
#include <cstdio>

#include "formats/Numbers.h"
#include "formats/XMLError.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr std::array<std::string_view, 6> kEncodingNames = {
    "UTF-8", "UTF-16", "Windows-1252", "ISO-8859-1", "ISO-10646-UCS-2", "ISO-10646-UCS-4",
};

// Set once at start-up, read everywhere; atomic so that a late reader on
// another thread never sees a torn value.
std::atomic<bool> emptyIsMissing{false};

// Digits only; a missing or non-digit character fails.
bool ReadNumber(std::string_view text, std::size_t from, std::size_t count, int& value) {
  // The bounds are checked first, so a text too short for the field fails instead of being read
  // past its end.
  if (from + count > text.size()) return false;
  const auto number = ParseDigits<int>(text.substr(from, count));
  if (number) value = *number;
  return number.has_value();
}

}  // namespace

std::string_view XMLEncodingName(std::uint8_t encoding) {
  // Index 6 (kXMLEncodingOther) and any larger index fall back to entry 0, UTF-8.
  return encoding < kEncodingNames.size() ? kEncodingNames[encoding] : kEncodingNames[0];
}

std::uint8_t XMLEncodingIndex(std::string_view name) {
  for (std::size_t i = 0; i < kEncodingNames.size(); ++i)
    if (kEncodingNames[i] == name) return static_cast<std::uint8_t>(i);
  return kXMLEncodingOther;
}

// Relaxed ordering is enough because only the flag itself is shared; no other data is published
// along with it.
void SetEmptyIsMissing(bool on) { emptyIsMissing.store(on, std::memory_order_relaxed); }
bool EmptyIsMissing() { return emptyIsMissing.load(std::memory_order_relaxed); }

std::string FormatXMLDate(bool dateOnly, XMLDateTime when) {
  using namespace std::chrono;
  // floor rounds down rather than toward zero, so the time of day stays non-negative for instants
  // before the epoch.
  const auto day = floor<days>(when);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{when - day};
  char buffer[32];
  if (dateOnly)
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
  return buffer;
}

XMLDateTime ParseXMLDate(std::string_view text) {
  using namespace std::chrono;
  const auto fail = [&] {
    return EXMLConvertError(std::string(text) + Tr(" ist keine g\xFCltige Datums-/Zeitangabe."));
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, mo) || !ReadNumber(text, 8, 2, d)) throw fail();
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() rejects impossible days such as day 30 in month 2; year 0 is rejected by the separate
  // check.
  if (y < 1 || !ymd.ok()) throw fail();
  // Exactly 10 characters means midnight. Texts of 11 to 18 characters fail in ReadNumber, and
  // anything after character 19 is ignored.
  if (text.size() > 10) {
    if (!ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, mi) || !ReadNumber(text, 17, 2, s))
      throw fail();
    if (h > 23 || mi > 59 || s > 59) throw fail();
  }
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace pelmora
