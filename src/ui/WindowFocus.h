#pragma once
// Following the focus inside one window. QApplication::focusChanged and the
// focus events only report moves inside the active window; setFocus() on a
// window that is not (yet) active just records the widget that gets the
// focus on activation. Activation is asynchronous, and another window (the
// introduction at start, for one) may hold it for a while, so windows that
// show the focus (the default button) follow their own window's focus child.

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace pelmora {

// Calls `changed` after each change of window->focusWidget(), active or not,
// and when the window is shown, for as long as the returned follower lives.
// Keep it as a member of the window's class: members go before the window's
// children, whose destruction moves the focus as well.
[[nodiscard]] std::unique_ptr<QObject> FollowFocusInWindow(QWidget* window, std::function<void()> changed);

}  // namespace pelmora
