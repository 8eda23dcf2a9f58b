/*
 * A test front end that records each call in public vectors and answers from per-kind script
 * queues, all under the recursive mutex_. Worker hand-overs take one of two paths. By default they
 * run in place under mutex_. With queueing on, a PendingCall pointer goes onto pending_, and the
 * thread that calls PumpUiCalls runs it, directly or through ProcessPendingEvents. That thread
 * marks it done and signals queueChanged_, which also wakes ProcessEventsUntil. queueMutex_ guards
 * only pending_, wakeUps_ and each call's done flag.
 */
#include "testing/ScriptedFrontend.h"

namespace pelmora {

ScriptedFrontend::ScriptedFrontend() = default;

void ScriptedFrontend::QueueAnswer(ButtonResult button, bool dontShowAgain) {
  std::lock_guard lock(mutex_);
  scriptedAnswers_.push_back({button, dontShowAgain});
}

void ScriptedFrontend::QueueInput(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  scriptedInputs_.push_back(std::move(text));
}

void ScriptedFrontend::QueuePath(std::optional<std::filesystem::path> path) {
  std::lock_guard lock(mutex_);
  scriptedPaths_.push_back(std::move(path));
}

// Without a scripted answer the request gets SafeAnswerOf. A queued answer replaces both fields,
// but dontShowAgain is forced back to false when the request shows no such box. The value recorded
// in answers is the one returned.
MessageAnswer ScriptedFrontend::ShowMessage(const MessageRequest& request) {
  std::lock_guard lock(mutex_);
  messages.push_back(request);
  MessageAnswer answer{SafeAnswerOf(request), false};
  if (!scriptedAnswers_.empty()) {
    answer = scriptedAnswers_.front();
    scriptedAnswers_.pop_front();
  }
  if (!request.dontShowAgainBox) answer.dontShowAgain = false;
  answers.push_back(answer);
  return answer;
}

std::optional<std::string> ScriptedFrontend::InputBox(const std::string& caption, const std::string& prompt,
                                                      const std::string& defaultValue) {
  std::lock_guard lock(mutex_);
  (void)caption;
  inputPrompts.push_back(prompt);
  // With nothing scripted the result is std::nullopt. The default value is never returned in its
  // place.
  if (scriptedInputs_.empty()) return std::nullopt;
  auto text = std::move(scriptedInputs_.front());
  scriptedInputs_.pop_front();
  (void)defaultValue;
  return text;
}

// One queue serves the open, save and folder choosers, so paths must be queued in the order those
// dialogs are asked. Callers hold mutex_.
std::optional<std::filesystem::path> ScriptedFrontend::NextPath() {
  if (scriptedPaths_.empty()) return std::nullopt;
  auto path = std::move(scriptedPaths_.front());
  scriptedPaths_.pop_front();
  return path;
}

std::optional<std::filesystem::path> ScriptedFrontend::ChooseOpenFile(const FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  fileDialogs.push_back(request);
  return NextPath();
}

std::optional<std::filesystem::path> ScriptedFrontend::ChooseSaveFile(const FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  fileDialogs.push_back(request);
  return NextPath();
}

std::optional<std::filesystem::path> ScriptedFrontend::ChooseFolder(const std::string& title,
                                                                    const std::filesystem::path&) {
  std::lock_guard lock(mutex_);
  folderDialogs.push_back(title);
  return NextPath();
}

void ScriptedFrontend::UpdateProgress(const ProgressState& state) {
  std::lock_guard lock(mutex_);
  progressUpdates.push_back(state);
}

void ScriptedFrontend::AppendLogLines(const std::vector<std::string>& lines) {
  std::lock_guard lock(mutex_);
  logWindow.insert(logWindow.end(), lines.begin(), lines.end());
}

void ScriptedFrontend::ReplaceLogLines(const std::vector<std::string>& allLines) {
  std::lock_guard lock(mutex_);
  logWindow = allLines;
  ++logReplacements;
}

// The action is copied under mutex_ and run after the lock is released. Queued hand-overs are
// pumped before it runs.
void ScriptedFrontend::ProcessPendingEvents() {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    ++processEventsCalls;
    action = onProcessEvents_;
  }
  PumpUiCalls();
  if (action) action();
}

void ScriptedFrontend::OpenUrl(const std::string& url) {
  std::lock_guard lock(mutex_);
  openedUrls.push_back(url);
}

void ScriptedFrontend::SetClipboardText(const std::string& text) {
  std::lock_guard lock(mutex_);
  clipboard = text;
}

std::string ScriptedFrontend::ClipboardText() {
  std::lock_guard lock(mutex_);
  return clipboard;
}

// handOvers counts every call, including those already on the user-interface thread, which run at
// once.
void ScriptedFrontend::RunOnUiThread(const std::function<void()>& call) {
  {
    std::lock_guard lock(mutex_);
    ++handOvers;
  }
  if (OnUiThread()) {
    call();
    return;
  }
  if (!queueHandOver_) {
    std::lock_guard lock(mutex_);
    // mutex_ is recursive, so a call run here can itself use the recording methods of this front
    // end.
    RunInPlaceAsUiThread(call);
    return;
  }
  // The PendingCall lives on this worker's stack. Its pointer stays valid because the worker
  // blocks until done is set. An exception from the call is rethrown here, on the worker.
  PendingCall pending{&call, false, nullptr};
  std::unique_lock lock(queueMutex_);
  pending_.push_back(&pending);
  queueChanged_.notify_all();
  queueChanged_.wait(lock, [&] { return pending.done; });
  if (pending.error) std::rethrow_exception(pending.error);
}

void ScriptedFrontend::ProcessEventsUntil(const std::function<bool()>& done) {
  ProcessEventsUntil(done, std::nullopt);
}

bool ScriptedFrontend::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return ProcessEventsUntil(done, std::chrono::steady_clock::now() + timeout);
}

bool ScriptedFrontend::ProcessEventsUntil(const std::function<bool()>& done,
                                          std::optional<std::chrono::steady_clock::time_point> deadline) {
  for (;;) {
    // seen is read before pumping. A WakeUp that arrives during ProcessPendingEvents or done()
    // then changes wakeUps_, so the wait returns at once instead of missing it.
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(queueMutex_);
      seen = wakeUps_;
    }
    ProcessPendingEvents();
    if (done()) return true;
    std::unique_lock lock(queueMutex_);
    const auto woken = [&] { return wakeUps_ != seen || !pending_.empty(); };
    if (!deadline) {
      queueChanged_.wait(lock, woken);
    } else if (!queueChanged_.wait_until(lock, *deadline, woken)) {
      lock.unlock();
      // On timeout, one last check of done() decides the result.
      return done();
    }
  }
}

void ScriptedFrontend::WakeUp() {
  {
    std::lock_guard lock(queueMutex_);
    ++wakeUps_;
  }
  queueChanged_.notify_all();
}

bool ScriptedFrontend::WaitForQueuedUiCalls(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(queueMutex_);
  // Only counts queued calls and never runs them, so a test can see workers blocked at the
  // hand-over.
  return queueChanged_.wait_for(lock, timeout, [&] { return pending_.size() >= count; });
}

// Calls are taken one at a time, and queueMutex_ is released while each runs, so a call may queue
// more or call WakeUp. Those new calls are also run in this loop. done is set under the lock
// because the waiting worker's predicate reads it there.
int ScriptedFrontend::PumpUiCalls() {
  int count = 0;
  for (;;) {
    PendingCall* pending = nullptr;
    {
      std::lock_guard lock(queueMutex_);
      if (pending_.empty()) return count;
      pending = pending_.front();
      pending_.pop_front();
    }
    try {
      (*pending->call)();
    } catch (...) {
      pending->error = std::current_exception();
    }
    {
      std::lock_guard lock(queueMutex_);
      pending->done = true;
    }
    queueChanged_.notify_all();
    ++count;
  }
}

}  // namespace pelmora
