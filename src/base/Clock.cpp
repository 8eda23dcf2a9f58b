/*
 * Reads the system's local time into a LocalDateTime, and turns a calendar date into a count of
 * days since 1970-01-01.
 */
#include "base/Clock.h"

#include <ctime>

namespace pelmora {

LocalDateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

long DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil.
  const long y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Months are counted from March, so a leap day falls at the end of the counted year.
  const long mp = (month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace pelmora
