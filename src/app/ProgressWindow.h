#pragma once
// The logic of the shared progress window: its text, bar and Cancel button.
// Front ends draw the state they are handed (Frontend::UpdateProgress) and
// call PressCancel when the button is clicked.

#include <optional>
#include <string>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"

namespace pelmora {

class ProgressWindow {
 public:
  ProgressWindow(Frontend& frontend, ProgramFlags& flags) : frontend_(frontend), flags_(flags) {}

  void SetText(std::string text);
  void SetMaximum(int maximum);
  void SetPosition(int position);
  void Advance(int steps = 1);
  void ShowBar(bool visible);
  // Showing enables Cancel again.
  void Show();
  void Hide();

  // The Cancel button: taken once per showing (then disabled); runs the
  // program-wide Cancel.
  void PressCancel();

  const ProgressState& State() const { return state_; }
  // The flags its Cancel sets, for the operation shown to clear at start and end.
  ProgramFlags& Flags() { return flags_; }

 private:
  void Publish() { frontend_.UpdateProgress(state_); }

  Frontend& frontend_;
  ProgramFlags& flags_;
  ProgressState state_;
};

// One showing of the window for an operation that counts its steps: text,
// bar from 0 to maximum, shown; hidden again at the end, also after an error.
// Without a window (nullptr) it does nothing, for callers that show none.
class ProgressShowing {
 public:
  // Clears CancelRequested (through the window's flags) now and at the end.
  ProgressShowing(ProgressWindow* window, std::string text, int maximum);
  ~ProgressShowing();
  ProgressShowing(const ProgressShowing&) = delete;
  ProgressShowing& operator=(const ProgressShowing&) = delete;

  void Advance() {
    if (window_ != nullptr) window_->Advance();
  }

 private:
  ProgressWindow* window_;
  std::optional<CancelScope> cancelScope_;
};

}  // namespace pelmora
