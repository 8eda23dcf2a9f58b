/*
 * Recognises daily log files by their "yyyy-mm-dd.log" names and deletes those dated too far from
 * today. DailyLogFileDay checks the name's shape and whether the date exists, then turns it into a
 * day count. DeleteOldLogFiles lists the folder's log files, measures each one's distance from
 * today in days, and removes those at or beyond the limit after logging them.
 */
#include "app/LogCleanup.h"

#include <cstdlib>
#include <vector>

#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/Numbers.h"
#include "formats/PathHelpers.h"
#include "log/ActivityLog.h"
#include "base/Clock.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

std::optional<int> Digits(std::string_view text) { return ParseDigits<int>(text); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::optional<long> DailyLogFileDay(std::string_view fileName) {
  // The name must be exactly ten date characters plus the extension, and the extension is compared
  // without regard to case, so ".LOG" counts too.
  if (fileName.size() != 14 || !SameTextNoCase(fileName.substr(10), ".log")) return std::nullopt;
  const auto year = Digits(fileName.substr(0, 4));
  const auto month = Digits(fileName.substr(5, 2));
  const auto day = Digits(fileName.substr(8, 2));
  if (!year || !month || !day || *year < 1) return std::nullopt;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*month < 1 || *month > 12) return std::nullopt;
  // February gets a 29th day in leap years. 2024 and 2000 are leap years and 1900 is not, so
  // "1900-02-29.log" is rejected.
  const int monthDays = kDaysInMonth[*month - 1] + (*month == 2 && IsLeapYear(*year) ? 1 : 0);
  if (*day < 1 || *day > monthDays) return std::nullopt;
  return DaysFromCivil(*year, *month, *day);
}

void DeleteOldLogFiles(const std::filesystem::path& logsFolder, long long preserveDays, const LocalDateTime& today,
                       ActivityLog& log) {
  std::vector<std::filesystem::path> files;
  ListFiles(logsFolder, "*.log", files, 1, false);
  const long todayDays = DaysFromCivil(today.year, today.month, today.day);
  for (const auto& file : files) {
    const std::string name = TextFromNativePath(file);
    const auto day = DailyLogFileDay(name);
    // The distance counts both ways, so a file dated in the future is deleted once it is far
    // enough away. With preserveDays 7, a file from 7 days ago is deleted and one from 6 days ago
    // is kept; a preserveDays of 0 or less deletes every dated file.
    if (!day || std::llabs(todayDays - *day) < preserveDays) continue;
    log.LogLine(Tr("Alte Logdatei \"") + name + Tr("\" wird gel\xF6scht..."), {.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
    std::error_code ec;
    // A failed removal is ignored through ec, and the loop goes on with the next file.
    std::filesystem::remove(logsFolder / file, ec);
  }
}

}  // namespace pelmora
