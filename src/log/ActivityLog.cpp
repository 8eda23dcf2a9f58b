/*
 * Turns each log entry into time-stamped text, appends it to the daily file when writing is on,
 * and keeps the log window as a vector of lines whose size is tracked with two characters per line
 * break. LogLine is the one entry point. It formats the text, hands it to AppendToFile and then to
 * AppendToWindow, which passes appended or replaced lines on to the front end and the listener.
 * FileHold raises a counter that AppendToFile reads, so that many entries share one open file and
 * one folder lookup.
 */
#include "log/ActivityLog.h"

#include <cstdio>

#include "base/Frontend.h"
#include "formats/TextHelpers.h"
#include "base/Clock.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr std::size_t kLineBreakSize = 2;  // the window counts CR LF

// Splits at each CR LF and always keeps the text after the last break as a line, so "a\r\nb" gives
// {"a","b"}, "a\r\n" gives {"a",""} and an empty entry gives one empty line.
std::vector<std::string> SplitLines(const std::string& entry) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = entry.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(entry.substr(start));
      return lines;
    }
    lines.push_back(entry.substr(start, end - start));
    start = end + 2;
  }
}

std::size_t SizeOf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // Each line counts its characters plus two for its break, so {"ab",""} sizes to 6; windowSize_
  // must always equal this sum over window_.
  for (const auto& line : lines) size += line.size() + kLineBreakSize;
  return size;
}

// A which of 0 gives the tens digit and any other value the units digit, so hour 9 becomes "09" in
// TimeStamp.
char TwoDigits(int value, int which) { return static_cast<char>('0' + (which == 0 ? value / 10 % 10 : value % 10)); }

}  // namespace

ActivityLog::ActivityLog(Frontend& frontend, const Clock& clock, std::function<std::filesystem::path()> logsFolder)
    : frontend_(frontend), clock_(clock), logsFolder_(std::move(logsFolder)) {}

std::string ActivityLog::TimeStamp() const {
  const LocalDateTime now = clock_.Now();
  return {TwoDigits(now.hour, 0),   TwoDigits(now.hour, 1),   ':', TwoDigits(now.minute, 0),
          TwoDigits(now.minute, 1), ':',  TwoDigits(now.second, 0), TwoDigits(now.second, 1)};
}

std::string ActivityLog::DailyFileName() const {
  const LocalDateTime now = clock_.Now();
  char name[32];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d.log", now.year, now.month, now.day);
  return name;
}

std::filesystem::path ActivityLog::TodaysFile() const {
  // The path is empty when no folder callback was given or the callback returns an empty path;
  // callers then write nothing.
  const std::filesystem::path folder = logsFolder_ ? logsFolder_() : std::filesystem::path();
  if (folder.empty()) return {};
  return folder / DailyFileName();
}

ActivityLog::FileHold::FileHold(ActivityLog& log) : log_(log) {
  RequireUiThread(log_.frontend_, "ActivityLog::FileHold");
  ++log_.fileHolds_;
}

ActivityLog::FileHold::~FileHold() {
  // Only the last of nested holds closes the file and forgets the folder, so the next hold looks
  // the folder up again.
  if (--log_.fileHolds_ > 0) return;
  log_.heldFile_.Close();
  log_.heldFolder_.reset();
}

void ActivityLog::LogLine(std::string_view text, LogOptions options) {
  RequireUiThread(frontend_, "ActivityLog::LogLine");
  try {
    // The paragraph break goes in before the entry, and only after a non-empty last line, so
    // breaks never pile up.
    if (options.NewParagraph && !window_.empty() && !window_.back().empty()) AddEmptyWindowLine();

    std::string entry(text);
    // Doubled CR LF pairs shrink to one, so the entry's own empty lines do not act as the
    // paragraph breaks that the capacity rule cuts at.
    ReplaceAllText(entry, "\r\n\r\n", "\r\n");
    if (!options.Raw) {
      // Continuation lines get a tab and the first line gets a stamp, so "a\r\nb" logged at
      // 09:05:03 becomes "09:05:03:\ta\r\n\tb".
      ReplaceAllText(entry, "\r\n", "\r\n\t");
      entry = TimeStamp() + ":\t" + entry;
    }
    // The file is written before FileOnly is checked, so file-only entries still reach it.
    if (writeFile_) AppendToFile(entry);
    if (options.FileOnly) return;

    AppendToWindow(SplitLines(entry));
    if (options.BlankAfter) AddEmptyWindowLine();
  } catch (...) {
    // Logging never stops the operation that logs.
  }
}

void ActivityLog::LogLineFromWorker(std::string_view text, LogOptions options) {
  const std::string copy(text);
  // copy is captured by reference, so RunOnUiThread must not return before LogLine has run.
  frontend_.RunOnUiThread([this, &copy, options] { LogLine(copy, options); });
}

void ActivityLog::AppendToFile(const std::string& entry) {
  // A log line that cannot reach the file still stands in the window.
  if (fileHolds_ == 0) {
    const std::filesystem::path file = TodaysFile();
    // The result is dropped; the CR LF CR LF ends the entry's last line and writes the empty line
    // that separates entries.
    if (!file.empty()) (void)pelmora::AppendToFile(file, entry + "\r\n\r\n");
    return;
  }
  // The folder is looked up once per hold; an empty result keeps the hold from writing until it
  // ends.
  if (!heldFolder_) heldFolder_ = logsFolder_ ? logsFolder_() : std::filesystem::path();
  // The name follows the date, so a run past midnight goes on in the next day's file.
  if (!heldFolder_->empty()) (void)heldFile_.Append(*heldFolder_ / DailyFileName(), entry + "\r\n\r\n");
}

bool ActivityLog::TryAppendToWindow(const std::vector<std::string>& lines) {
  const std::size_t added = SizeOf(lines);
  // An entry that would pass the capacity is refused whole, and nothing is inserted.
  if (windowSize_ + added > windowCapacity_) return false;
  window_.insert(window_.end(), lines.begin(), lines.end());
  windowSize_ += added;
  return true;
}

void ActivityLog::AppendToWindow(const std::vector<std::string>& lines) {
  if (TryAppendToWindow(lines)) {
    frontend_.AppendLogLines(lines);
    if (listener_) listener_->LinesAppended(lines);
    return;
  }
  // Full: keep only the most recent paragraph (after the last empty line).
  for (std::size_t i = window_.size(); i-- > 0;) {
    if (window_[i].empty()) {
      window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      windowSize_ = SizeOf(window_);
      break;
    }
  }
  // When the new lines still do not fit, the window is emptied instead of keeping them.
  if (!TryAppendToWindow(lines)) {
    window_.clear();
    windowSize_ = 0;
  }
  // A stamped notice and an empty line go in front, and the whole window is handed over anew
  // rather than appended.
  const std::vector<std::string> head{TimeStamp() + ":\t" + Tr(kLogWindowClearedText), std::string()};
  window_.insert(window_.begin(), head.begin(), head.end());
  windowSize_ += SizeOf(head);
  frontend_.ReplaceLogLines(window_);
  if (listener_) listener_->LinesReplaced(window_);
}

void ActivityLog::SetListener(LogListener* listener) {
  listener_ = listener;
  // A new listener first gets all the lines kept so far.
  if (listener_) listener_->LinesReplaced(window_);
}

void ActivityLog::AddEmptyWindowLine() { AppendToWindow({std::string()}); }

void ActivityLog::LogError(std::string_view typeName, std::string_view message) {
  std::string text(message);
  ReplaceAllText(text, "\r", "\t\r");
  LogLine(Tr("Fehlertyp: ") + std::string(typeName));
  LogLine(Tr("Fehlertext: ") + text);
}

void ActivityLog::LogError(const std::exception& error) { LogError(ErrorTypeName(error), error.what()); }

Result<void> ActivityLog::SaveWindowLines(const std::filesystem::path& target) const {
  std::string data;
  // windowSize_ already counts two characters per line, which is exactly what the loop appends, so
  // one allocation suffices.
  data.reserve(windowSize_);
  for (const auto& line : window_) {
    data += line;
    data += "\r\n";
  }
  return WriteFileAtomically(target, data);
}

Result<void> ActivityLog::CopyTodaysFile(const std::filesystem::path& target) const {
  const Result<std::string> data = ReadWholeFile(TodaysFile());
  // Any read failure gives this one message, whatever its cause.
  if (!data) return Failure{"today's log file cannot be read"};
  return WriteFileAtomically(target, *data);
}

}  // namespace pelmora
