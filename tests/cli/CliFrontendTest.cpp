/*
 * Tests CliFrontend, the front end used when there is no user to ask. Each question gets a fixed
 * answer that is printed to err, quiet mode keeps only errors, and progress is drawn only on a
 * terminal. Across these tests the third constructor argument turns quiet on and the fourth marks
 * err as a terminal. Work handed over from a worker thread runs in place under the front end's
 * lock.
 */
#include "cli/CliFrontend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "base/WorkerThread.h"

namespace pelmora::cli {
namespace {

TEST(CliFrontend, QuestionsGetTheirSafeAnswerAndArePrinted) {
  std::ostringstream out, err;
  CliFrontend ui(out, err, false, false);
  struct Case {
    MessageButtons buttons;
    std::vector<std::string> captions;
    ButtonResult expected;
  };
  // Where a choice exists, the expected answer is the one that does nothing, such as No or Cancel;
  // for custom captions it is index 2, "Abbrechen".
  const Case cases[] = {
      {MessageButtons::Ok, {}, ButtonResult::Ok},
      {MessageButtons::YesNo, {}, ButtonResult::No},
      {MessageButtons::YesNoCancel, {}, ButtonResult::Cancel},
      {MessageButtons::OkCancel, {}, ButtonResult::Cancel},
      {MessageButtons::Custom, {"In Papierkorb", "Endg\xFCltig entfernen", "Abbrechen"}, CustomButton(2)},
  };
  for (const auto& c : cases) {
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = "L\xF6schen?";
    request.buttons = c.buttons;
    request.customCaptions = c.captions;
    EXPECT_EQ(ui.ShowMessage(request).button, c.expected);
  }
  // The Latin-1 question is printed as UTF-8, followed by the chosen caption after an arrow.
  EXPECT_NE(err.str().find("Frage: L\xC3\xB6schen?\n  -> Abbrechen\n"), std::string::npos) << err.str();

  MessageRequest named;
  named.buttons = MessageButtons::YesNo;
  named.safeAnswer = ButtonResult::Yes;  // a caller may name a harmless Yes
  EXPECT_EQ(ui.ShowMessage(named).button, ButtonResult::Yes);
}

TEST(CliFrontend, QuietKeepsErrorsAndDropsTheRest) {
  std::ostringstream out, err;
  CliFrontend ui(out, err, true, true);
  ui.AppendLogLines({"14:03:59:\tzeile"});
  // Progress at 5 of 10 is dropped too, since quiet mode keeps only errors.
  ui.UpdateProgress({true, "Download...", 10, 5, true, true});
  MessageRequest notice;
  notice.text = "Fertig.";
  ui.ShowMessage(notice);
  EXPECT_EQ(err.str(), "");
  MessageRequest error;
  error.kind = MessageKind::Error;
  // The CRLF becomes a plain newline, and "Fehler: " is put in front.
  error.text = "Kaputt.\r\nZweite Zeile";
  ui.ShowMessage(error);
  EXPECT_EQ(err.str(), "Fehler: Kaputt.\nZweite Zeile\n");
  err.str("");
  error.text = "Fehler: Die Datei fehlt.";  // a message that names its kind itself
  ui.ShowMessage(error);
  // A text that already starts with "Fehler: " does not get a second prefix.
  EXPECT_EQ(err.str(), "Fehler: Die Datei fehlt.\n");
}

TEST(CliFrontend, ProgressIsDrawnOnlyOnATerminal) {
  std::ostringstream out, err, terminalErr;
  CliFrontend pipe(out, err, false, false);
  CliFrontend terminal(out, terminalErr, false, true);
  // 5 of 10 is drawn as "[50 %]".
  const ProgressState state{true, "Seite 5", 10, 5, true, true};
  pipe.UpdateProgress(state);
  terminal.UpdateProgress(state);
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(terminalErr.str().find("Seite 5 [50 %]"), std::string::npos);
}

// Without an event loop, hand-overs run on the worker under the front end's
// lock and count as the user-interface thread; a join sleeps until the
// worker's end wakes it.
TEST(CliFrontend, WorkersHandOverInPlaceAndTheJoinSleepsUntilTheirEnd) {
  std::ostringstream out, err;
  CliFrontend ui(out, err, true, false);
  bool handOverCountsAsUi = false;
  std::thread::id handOverThread;
  WorkerThread worker(ui);
  worker.Start([&](std::stop_token) {
    // The pause makes it likely that the main thread is already waiting in Join when the hand-over
    // comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ui.RunOnUiThread([&] {
      handOverCountsAsUi = ui.OnUiThread();
      handOverThread = std::this_thread::get_id();
    });
  });
  worker.Join();
  EXPECT_TRUE(worker.Ended());
  EXPECT_TRUE(handOverCountsAsUi);
  // The hand-over ran on the worker thread, not on the joining one.
  EXPECT_NE(handOverThread, std::this_thread::get_id());
  EXPECT_TRUE(ui.OnUiThread());
}

}  // namespace
}  // namespace pelmora::cli
