#pragma once
// A front end for tests: it records every call and answers from a script.
// Unscripted questions get their safe answer (and are still recorded).
//
// Hand-over from worker threads: by default the call runs on the worker under
// a lock, so tests need no event loop. With SetQueueHandOver(true) the call is
// queued and waits until the test's thread runs PumpUiCalls (also done by
// ProcessPendingEvents), as a real user-interface thread would.
// ProcessEventsUntil sleeps between rounds until a hand-over is queued or
// WakeUp is called; PumpUntil is the same with a deadline, for tests.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "base/Frontend.h"

namespace pelmora {

class ScriptedFrontend final : public Frontend {
 public:
  ScriptedFrontend();

  // --- script ---
  void QueueAnswer(ButtonResult button, bool dontShowAgain = false);
  void QueueInput(std::optional<std::string> text);
  void QueuePath(std::optional<std::filesystem::path> path);  // for open, save and folder choosers
  // Runs at every ProcessPendingEvents (e.g. a test pressing Cancel).
  void OnProcessEvents(std::function<void()> action) { onProcessEvents_ = std::move(action); }
  void SetQueueHandOver(bool queued) { queueHandOver_ = queued; }
  // Runs queued hand-overs; the number run.
  int PumpUiCalls();
  // ProcessEventsUntil with a deadline: false when done() was still false
  // after timeout.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Runs call on the calling thread as the user-interface thread, for a test
  // that runs user-interface work on a thread of its own (a small stack, say)
  // while the thread that made this front end only waits for it.
  void RunAsUiThread(const std::function<void()>& call) { RunInPlaceAsUiThread(call); }
  // Waits, without running them, until count hand-overs are queued; false
  // when they were not after timeout.
  bool WaitForQueuedUiCalls(std::size_t count, std::chrono::milliseconds timeout);

  // --- records ---
  std::vector<MessageRequest> messages;
  std::vector<MessageAnswer> answers;   // what each message returned
  std::vector<std::string> inputPrompts;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::string> folderDialogs;
  std::vector<ProgressState> progressUpdates;
  std::vector<std::string> logWindow;   // what the log window shows now
  int logReplacements = 0;
  std::vector<std::string> openedUrls;
  std::string clipboard;
  int processEventsCalls = 0;
  int handOvers = 0;

  // --- Frontend ---
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultValue) override;
  std::optional<std::filesystem::path> ChooseOpenFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                    const std::filesystem::path& initialFolder) override;
  void UpdateProgress(const ProgressState& state) override;
  void AppendLogLines(const std::vector<std::string>& lines) override;
  void ReplaceLogLines(const std::vector<std::string>& allLines) override;
  void ProcessPendingEvents() override;
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void RunOnUiThread(const std::function<void()>& call) override;
  void ProcessEventsUntil(const std::function<bool()>& done) override;
  void WakeUp() override;

 private:
  std::optional<std::filesystem::path> NextPath();
  bool ProcessEventsUntil(const std::function<bool()>& done,
                          std::optional<std::chrono::steady_clock::time_point> deadline);

  std::recursive_mutex mutex_;  // guards records and script; held while a locked hand-over runs
  std::deque<MessageAnswer> scriptedAnswers_;
  std::deque<std::optional<std::string>> scriptedInputs_;
  std::deque<std::optional<std::filesystem::path>> scriptedPaths_;
  std::function<void()> onProcessEvents_;
  bool queueHandOver_ = false;

  struct PendingCall {
    const std::function<void()>* call;
    bool done = false;
    std::exception_ptr error;
  };
  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<PendingCall*> pending_;
  std::uint64_t wakeUps_ = 0;  // counts WakeUp calls; under queueMutex_
};

}  // namespace pelmora
