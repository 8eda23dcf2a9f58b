/*
 * Tests for ActivityLog. It stamps each entry with the clock's time, keeps the window's lines in
 * memory and hands them to the frontend or a listener. It also appends each entry to a per-day
 * file in the folder a callback returns. A fixed clock makes the stamps and file names
 * predictable, and a scripted frontend records what the window and message boxes received. Further
 * tests cover how a FileHold limits folder lookups, how a full window is cut, and how errors are
 * shaped by LogError and AppException.
 */
#include "log/ActivityLog.h"

#include <gtest/gtest.h>

#include "base/ProgramFlags.h"
#include "testing/ScriptedFrontend.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "log/AppException.h"
#include "base/Clock.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// Members are built in declaration order, so temp, ui and clock exist before log, which keeps
// references to ui and clock and calls the folder lambda later.
class ActivityLogTest : public ::testing::Test {
 protected:
  TempFolder temp;
  ScriptedFrontend ui;
  // Every stamp below is "14:03:59:" followed by a tab, and the day file is "2007-09-18.log" until
  // a test moves the clock.
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};
  ActivityLog log{ui, clock, [this] { return temp.Path(); }};

  std::string File(const char* name) const { return ReadFile(temp / name); }
};

// Only the first line of an entry gets the stamp; each later line starts with a tab. In the file
// every line ends in CRLF and the entry is closed by an empty line.
TEST_F(ActivityLogTest, MultiLineEntryIsStampedIndentedAndFollowedByAnEmptyFileLine) {
  log.LogLine("a\r\nb");
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\ta", "\tb"}));
  EXPECT_EQ(ui.logWindow, log.WindowLines());
  EXPECT_EQ(File("2007-09-18.log"), "14:03:59:\ta\r\n\tb\r\n\r\n");
}

TEST_F(ActivityLogTest, DoubleLineBreakCountsAsOneAndRawHasNoStamp) {
  // The empty line between x and y disappears, so the window gets two lines, not three.
  log.LogLine("x\r\n\r\ny");
  // Raw lines get neither the stamp nor the continuation tab, but the file still closes the entry
  // with an empty line.
  log.LogLine("<html>\r\n<body>", {.Raw = true});
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\tx", "\ty", "<html>", "<body>"}));
  EXPECT_EQ(File("2007-09-18.log"), "14:03:59:\tx\r\n\ty\r\n\r\n<html>\r\n<body>\r\n\r\n");
}

// NewParagraph adds an empty line only if the window is not empty and its last line is not already
// empty. "third" follows the blank from "second" and adds none; "fourth" follows a text line and
// adds one.
TEST_F(ActivityLogTest, BlankLinesBeforeAndAfterDoNotDouble) {
  log.LogLine("first", {.NewParagraph = true});  // empty window: no blank line before
  log.LogLine("second", {.BlankAfter = true});
  log.LogLine("third", {.NewParagraph = true});
  log.LogLine("fourth", {.NewParagraph = true});
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\tfirst", "14:03:59:\tsecond", "", "14:03:59:\tthird", "",
                                      "14:03:59:\tfourth"}));
}

// In the file each entry is followed by exactly one empty line whatever the flags, so NewParagraph
// and BlankAfter change only the window.
TEST_F(ActivityLogTest, FileOnlySkipsTheWindowAndItsBlankAfter) {
  log.LogLine("window");
  log.LogLine("file only", {.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
  // The blank line before still goes to the window; the one after does not.
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\twindow", ""}));
  EXPECT_EQ(File("2007-09-18.log"), "14:03:59:\twindow\r\n\r\n14:03:59:\tfile only\r\n\r\n");
}

TEST_F(ActivityLogTest, WritingOffLeavesNoFileAndLosesFileOnlyEntries) {
  // With writing off, FileOnly entries are not stored anywhere, and no file or folder is created.
  log.SetWriteFile(false);
  log.LogLine("seen");
  log.LogLine("lost", {.FileOnly = true});
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\tseen"}));
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

// The day file is chosen from the clock when each line is written, not when the log is made.
TEST_F(ActivityLogTest, EntriesAfterMidnightGoToTheNextDaysFile) {
  clock.Set({2007, 12, 31, 23, 59, 59});
  log.LogLine("old year");
  clock.Set({2008, 1, 1, 0, 0, 1});
  log.LogLine("new year");
  EXPECT_EQ(File("2007-12-31.log"), "23:59:59:\told year\r\n\r\n");
  EXPECT_EQ(File("2008-01-01.log"), "00:00:01:\tnew year\r\n\r\n");
}

// Holds nest, and the folder callback runs once for the outermost hold. Each line is still written
// straight away, and the file name still follows the clock within the hold.
TEST_F(ActivityLogTest, HeldFileTakesEveryLineAtOnceAndFollowsTheDate) {
  int lookups = 0;
  ActivityLog held(ui, clock, [&] {
    ++lookups;
    return temp.Path();
  });
  clock.Set({2007, 12, 31, 23, 59, 59});
  {
    ActivityLog::FileHold hold(held);
    ActivityLog::FileHold nested(held);
    held.LogLine("old year");
    EXPECT_EQ(File("2007-12-31.log"), "23:59:59:\told year\r\n\r\n");  // written, not buffered
    clock.Set({2008, 1, 1, 0, 0, 1});
    held.LogLine("new year");
  }
  // Both holds end at the closing brace, and by then the callback has run only once for the two
  // held lines.
  EXPECT_EQ(lookups, 1);
  held.LogLine("after");
  // Without a hold, each line looks up the folder again.
  EXPECT_EQ(lookups, 2);
  EXPECT_EQ(File("2008-01-01.log"), "00:00:01:\tnew year\r\n\r\n00:00:01:\tafter\r\n\r\n");
}

// A folder that does not exist makes the file write fail silently; the window entry is still added
// and nothing is thrown.
TEST_F(ActivityLogTest, FileErrorsAreIgnored) {
  ActivityLog broken(ui, clock, [this] { return temp / "missing" / "folder"; });
  broken.LogLine("still shown");
  EXPECT_EQ(broken.WindowLines(), (Lines{"14:03:59:\tstill shown"}));
}

TEST_F(ActivityLogTest, FullWindowKeepsTheLastParagraphAndSaysSo) {
  const std::string info = std::string("14:03:59:\t") + kLogWindowClearedText;
  // 10 stamp characters plus 7 text characters plus CRLF give 19. Entry 1 and its empty line make
  // 21, entry 2 makes 40 and entry 3 makes 59. Entry 4 would reach 78, past 60.
  log.SetWindowCapacity(60);  // each entry "14:03:59:\tentry N" is 19 characters with its line break
  log.LogLine("entry 1", {.BlankAfter = true});
  log.LogLine("entry 2");
  log.LogLine("entry 3");
  log.LogLine("entry 4");  // does not fit: everything up to the last empty line goes
  // The lines before the last empty line are replaced by one stamped notice. The empty line and
  // the entries after it stay.
  EXPECT_EQ(log.WindowLines(), (Lines{info, "", "14:03:59:\tentry 2", "14:03:59:\tentry 3", "14:03:59:\tentry 4"}));
  EXPECT_EQ(ui.logWindow, log.WindowLines());
  // The frontend gets one whole-window replacement for the cut instead of an append.
  EXPECT_EQ(ui.logReplacements, 1);
}

// A log pane that shows exactly what it is handed.
struct PaneListener : LogListener {
  Lines shown;
  int replacements = 0;
  void LinesAppended(const Lines& lines) override { shown.insert(shown.end(), lines.begin(), lines.end()); }
  void LinesReplaced(const Lines& allLines) override {
    shown = allLines;
    ++replacements;
  }
};

TEST_F(ActivityLogTest, ALateListenerGetsTheEarlierLinesThenEveryLineWithinTheCapacity) {
  log.SetWindowCapacity(60);
  log.LogLine("Programm wird gestartet...", {.BlankAfter = true});  // before any pane exists
  PaneListener pane;
  // The pane is given the lines logged before it was set, so a pane created late still starts in
  // step with the window.
  log.SetListener(&pane);
  EXPECT_EQ(pane.shown, (Lines{"14:03:59:	Programm wird gestartet...", ""}));
  log.LogLine("entry 2", {.NewParagraph = true});
  EXPECT_EQ(pane.shown, log.WindowLines());
  log.LogLine("entry 3");
  log.LogLine("entry 4");  // past the capacity: the pane is handed the cut window
  log.LogLine("entry 5");
  EXPECT_EQ(pane.shown, log.WindowLines());
  EXPECT_EQ(pane.shown.front(), std::string("14:03:59:	") + kLogWindowClearedText);
  // Cuts reach the listener as whole replacements, and at least two are expected here.
  EXPECT_GE(pane.replacements, 2);

  // Once the listener is cleared, the pane gets nothing more and falls behind the window.
  log.SetListener(nullptr);
  log.LogLine("entry 6");
  EXPECT_NE(pane.shown, log.WindowLines());
}

TEST_F(ActivityLogTest, FullWindowWithoutParagraphIsEmptied) {
  // Entry 3 would bring the total to 57, past 40. There is no empty line to cut at, so only the
  // notice and an empty line remain.
  log.SetWindowCapacity(40);
  log.LogLine("entry 1");
  log.LogLine("entry 2");
  log.LogLine("entry 3");
  EXPECT_EQ(log.WindowLines(), (Lines{std::string("14:03:59:\t") + kLogWindowClearedText, ""}));
  // The file keeps every entry.
  EXPECT_NE(File("2007-09-18.log").find("entry 3"), std::string::npos);
}

// Type and text each get their own stamped line. A line break in the message keeps a tab before it
// and indents the following line.
TEST_F(ActivityLogTest, LogErrorIndentsTheMessagesLineBreaks) {
  log.LogError("EXMLError", "line 1\r\nline 2");
  EXPECT_EQ(log.WindowLines(),
            (Lines{"14:03:59:\tFehlertyp: EXMLError", "14:03:59:\tFehlertext: line 1\t", "\tline 2"}));
}

// NamedError supplies the type name that AppException writes after "Fehlertyp:".
class TestFailure : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "TestFailure"; }
  using std::runtime_error::runtime_error;
};

TEST_F(ActivityLogTest, UnexpectedErrorIsLoggedAndShownExceptDuringRemoval) {
  ProgramFlags flags;
  // An unexpected error adds a stamped intro line, its type and its text to the log, and shows one
  // Error message that gives the type and text.
  AppException(log, ui, flags, TestFailure("kaputt"));
  EXPECT_EQ(log.WindowLines(),
            (Lines{"14:03:59:\tEs ist ein Fehler aufgetreten, der nicht abgefangen werden konnte:",
                   "14:03:59:\tFehlertyp: TestFailure", "14:03:59:\tFehlertext: kaputt"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].text, "Es trat ein Fehler vom Typ TestFailure auf:\r\nkaputt");

  // During removal the error is still logged (three more lines, six in all) but no message box is
  // shown.
  flags.RemovalRunning = true;
  AppException(log, ui, flags, "EFoo", "again");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(log.WindowLines().size(), 6u);

  flags.RemovalRunning = false;
  // An error with empty text adds nothing to the log and shows nothing.
  AppException(log, ui, flags, "EFoo", "");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(log.WindowLines().size(), 6u);
}

TEST_F(ActivityLogTest, SavingTheWindowAndCopyingTodaysFile) {
  log.LogLine("window", {.BlankAfter = true});
  log.LogLine("file only", {.FileOnly = true});
  // Only the window's lines are saved, in CRLF form, so the FileOnly entry is missing from
  // saved.log.
  ASSERT_TRUE(log.SaveWindowLines(temp / "saved.log"));
  EXPECT_EQ(File("saved.log"), "14:03:59:\twindow\r\n\r\n");
  ASSERT_TRUE(log.CopyTodaysFile(temp / "copy.log"));
  EXPECT_EQ(File("copy.log"), File("2007-09-18.log"));
  clock.Set({2007, 9, 19, 0, 0, 0});
  // Moving the clock to the next day points at a day file that does not exist yet, so copying
  // reports false.
  EXPECT_FALSE(log.CopyTodaysFile(temp / "none.log"));  // no entry today yet
}

TEST_F(ActivityLogTest, WorkerLinesReachTheWindowThroughTheUiThread) {
  // With hand-over queued, calls meant for the UI wait until PumpUiCalls runs them on this thread.
  ui.SetQueueHandOver(true);
  std::thread worker([&] { log.LogLineFromWorker("from worker"); });
  while (ui.PumpUiCalls() == 0) std::this_thread::yield();
  worker.join();
  EXPECT_EQ(log.WindowLines(), (Lines{"14:03:59:\tfrom worker"}));
}

}  // namespace
}  // namespace pelmora
