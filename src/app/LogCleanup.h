#pragma once
// Deleting old daily log files at the end of the program.

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelmora {

class ActivityLog;
struct LocalDateTime;

// The date of a daily log file name "yyyy-mm-dd.log" as days since
// 1970-01-01; nothing when the name is not a valid date.
std::optional<long> DailyLogFileDay(std::string_view fileName);

// Deletes every "*.log" directly in logsFolder whose name is a date at least
// preserveDays whole days away from today (either way), logging each one
// first. Names that are no date are left alone; errors are ignored.
void DeleteOldLogFiles(const std::filesystem::path& logsFolder, long long preserveDays, const LocalDateTime& today,
                       ActivityLog& log);

}  // namespace pelmora
