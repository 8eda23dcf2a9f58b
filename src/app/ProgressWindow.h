#pragma once
// The logic of the shared progress window: its text, bar and Cancel button.
// Front ends draw the state they are handed (Frontend::UpdateProgress) and
// call PressCancel when the button is clicked.

#include <string>

#include "base/Frontend.h"

namespace pelmora {

class ProgramFlags;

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

 private:
  void Publish() { frontend_.UpdateProgress(state_); }

  Frontend& frontend_;
  ProgramFlags& flags_;
  ProgressState state_;
};

}  // namespace pelmora
