#pragma once
// The activity log: every operation reports here. An entry goes to the log
// window (kept here as lines, shown by the front end) and, when writing is on,
// is appended to the daily file "yyyy-mm-dd.log" in the logs folder, in
// Windows-1252 with CR LF line ends and an empty line after each entry.
//
// LogLine runs on the user-interface thread only; worker threads use
// LogLineFromWorker, which hands the entry over and waits.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorName.h"
#include "platform/FileContent.h"
#include "platform/Result.h"
#include "platform/Translation.h"

namespace pelmora {

class Clock;
class Frontend;

struct LogOptions {
  bool NewParagraph = false;  // an empty window line before, unless the last line is empty
  bool Raw = false;           // no time stamp, continuation lines not indented
  bool FileOnly = false;      // the daily file only, not the window; BlankAfter is then ignored
  bool BlankAfter = false;    // an empty window line after the entry
};

// The first window line after the capacity rule cut off older paragraphs.
inline constexpr const char* kLogWindowClearedText =
    TrLater("Info - Die Liste wurde wegen \xDC" "bergr\xF6\xDF" "e bis zu dieser Stelle geleert.");

// The log pane: it is handed every line that goes to the log window. The
// application logs from its start on, before any pane exists, so a listener
// that comes later gets the lines kept so far first.
class LogListener {
 public:
  virtual ~LogListener() = default;
  // Lines added at the end of the window.
  virtual void LinesAppended(const std::vector<std::string>& lines) = 0;
  // The window's whole content: when the listener is set, and when the
  // capacity rule cut off the older paragraphs.
  virtual void LinesReplaced(const std::vector<std::string>& allLines) = 0;
};

class ActivityLog {
 public:
  // logsFolder is asked for every entry (the folder is looked up anew each
  // time); an empty path means no file can be written.
  ActivityLog(Frontend& frontend, const Clock& clock, std::function<std::filesystem::path()> logsFolder);

  void LogLine(std::string_view text, LogOptions options = {});

  // From a worker thread: runs LogLine on the user-interface thread and waits.
  void LogLineFromWorker(std::string_view text, LogOptions options = {});

  // Two entries: "Fehlertyp: %s" and "Fehlertext: %s" (a TAB before every CR
  // of the message).
  void LogError(std::string_view typeName, std::string_view message);
  void LogError(const std::exception& error);

  // Writing the daily file ([global] log_write_file).
  void SetWriteFile(bool on) { writeFile_ = on; }
  bool WriteFile() const { return writeFile_; }

  // The window holds at most this many characters (line breaks counted as
  // two); past it the capacity rule applies.
  void SetWindowCapacity(std::size_t characters) { windowCapacity_ = characters; }

  const std::vector<std::string>& WindowLines() const { return window_; }

  // The one listener (not owned), or nullptr to end the hand-over; a new
  // listener is handed WindowLines() at once. The window keeps its lines
  // within its capacity whether or not a listener exists.
  void SetListener(LogListener* listener);

  // The daily file for the clock's current date.
  std::filesystem::path TodaysFile() const;

  // While one lives, the daily file stays open and the logs folder is looked
  // up once: a run that logs a few lines for each of thousands of files would
  // otherwise open the file and look for its folder for every line, on the
  // one thread all workers wait for. Holds nest; on the user-interface thread.
  class FileHold {
   public:
    explicit FileHold(ActivityLog& log);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

   private:
    ActivityLog& log_;
  };

  // "Logdatei speichern unter...": the window's lines as a CR LF text file.
  Result<void> SaveWindowLines(const std::filesystem::path& target) const;
  // The menu command that saves the detailed daily log: a copy of today's file.
  Result<void> CopyTodaysFile(const std::filesystem::path& target) const;

 private:
  void AppendToFile(const std::string& entry);
  bool TryAppendToWindow(const std::vector<std::string>& lines);
  void AppendToWindow(const std::vector<std::string>& lines);
  void AddEmptyWindowLine();
  std::string TimeStamp() const;
  std::string DailyFileName() const;

  Frontend& frontend_;
  LogListener* listener_ = nullptr;
  const Clock& clock_;
  std::function<std::filesystem::path()> logsFolder_;
  bool writeFile_ = true;
  int fileHolds_ = 0;
  std::optional<std::filesystem::path> heldFolder_;  // looked up at the first entry of a hold
  AppendingFile heldFile_;
  std::size_t windowCapacity_ = 4 * 1024 * 1024;
  std::vector<std::string> window_;
  std::size_t windowSize_ = 0;  // characters, line breaks counted as two
};

}  // namespace pelmora
