/*
 * Keeps the progress window's state and pushes every change to the front end at once through
 * Publish. ProgressShowing wraps one operation. It resets and shows the window when constructed,
 * holds a CancelScope on the shared flags for its lifetime, and hides the bar and the window when
 * destroyed.
 */
#include "app/ProgressWindow.h"

#include <algorithm>

#include "base/ProgramFlags.h"

namespace pelmora {

void ProgressWindow::SetText(std::string text) {
  state_.text = std::move(text);
  Publish();
}

void ProgressWindow::SetMaximum(int maximum) {
  // A negative maximum becomes 0, and the position is pulled down so it stays within 0..maximum.
  state_.maximum = std::max(maximum, 0);
  state_.position = std::min(state_.position, state_.maximum);
  Publish();
}

void ProgressWindow::SetPosition(int position) {
  // The position is clamped, so advancing past the end holds at the maximum: position 9 of 10
  // advanced by 3 shows 10.
  state_.position = std::clamp(position, 0, state_.maximum);
  Publish();
}

void ProgressWindow::Advance(int steps) { SetPosition(state_.position + steps); }

void ProgressWindow::ShowBar(bool visible) {
  state_.barVisible = visible;
  Publish();
}

void ProgressWindow::Show() {
  state_.visible = true;
  state_.cancelEnabled = true;
  Publish();
}

void ProgressWindow::Hide() {
  state_.visible = false;
  Publish();
}

void ProgressWindow::PressCancel() {
  // Repeated clicks during one showing reach the flags only once, until Show enables the button
  // again.
  if (!state_.cancelEnabled) return;
  state_.cancelEnabled = false;
  Publish();
  flags_.Cancel();
}

ProgressShowing::ProgressShowing(ProgressWindow* window, std::string text, int maximum) : window_(window) {
  if (window_ == nullptr) return;
  // The scope is made before the window is shown. As a member, it is destroyed only after the
  // destructor body has hidden the window.
  cancelScope_.emplace(window_->Flags());
  window_->SetText(std::move(text));
  window_->SetMaximum(maximum);
  window_->SetPosition(0);
  window_->ShowBar(true);
  window_->Show();
}

ProgressShowing::~ProgressShowing() {
  // This also runs during unwinding from an exception, so a failed operation still hides the
  // window.
  if (window_ == nullptr) return;
  window_->ShowBar(false);
  window_->Hide();
}

}  // namespace pelmora
