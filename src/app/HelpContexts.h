#pragma once
// The help context numbers of the controls a user asks about, by the
// control's name. "Direkthilfe" and Shift+F1 show the popup text of that
// number (popups_<code>.txt); a control without an entry is asked for its
// parent's, and one without any gets 0, the general popup.

#include <span>
#include <string_view>

namespace pelmora {

struct ControlHelpContext {
  std::string_view control;  // the control's object name
  int context;
};

// Every control with a popup of its own.
std::span<const ControlHelpContext> ControlHelpContexts();

// The context of a control name; 0 when it has none of its own.
int HelpContextOfControl(std::string_view control);

}  // namespace pelmora
