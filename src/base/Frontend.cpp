/*
 * Decides which thread counts as the user-interface thread. That is the thread that built the
 * Frontend, plus any thread running inside RunInPlaceAsUiThread for that same Frontend, marked by
 * a per-thread pointer. RequireUiThread stops the program when this test fails. SafeAnswerOf picks
 * the answer to a message that nobody can be asked.
 */
#include "base/Frontend.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {
namespace {

// The front end whose hand-over the current thread is running in place.
thread_local const Frontend* inPlaceHandOver = nullptr;

}  // namespace

Frontend::Frontend() : uiThread_(std::this_thread::get_id()) {}

bool Frontend::OnUiThread() const {
  return std::this_thread::get_id() == uiThread_ || inPlaceHandOver == this;
}

void Frontend::RunInPlaceAsUiThread(const std::function<void()>& call) {
  struct Restore {
    const Frontend* previous;
    ~Restore() { inPlaceHandOver = previous; }
  } restore{inPlaceHandOver};
  inPlaceHandOver = this;
  call();
}

void RequireUiThread(const Frontend& ui, const char* where) {
  if (ui.OnUiThread()) return;
  std::fprintf(stderr, "%s: called outside the user-interface thread\n", where);
  std::abort();
}

ButtonResult SafeAnswerOf(const MessageRequest& request) {
  if (request.safeAnswer) return *request.safeAnswer;
  switch (request.buttons) {
    case MessageButtons::Ok: return ButtonResult::Ok;
    case MessageButtons::YesNo: return ButtonResult::No;
    case MessageButtons::YesNoCancel:
    case MessageButtons::OkCancel: return ButtonResult::Cancel;
    case MessageButtons::Custom:
      // The questions put their "Abbrechen" last.
      return request.customCaptions.empty() ? ButtonResult::Cancel
                                            : CustomButton(static_cast<int>(request.customCaptions.size()) - 1);
  }
  return ButtonResult::Cancel;
}

}  // namespace pelmora
