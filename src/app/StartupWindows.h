#pragma once
// The start-up rules that decide about windows: the splash window's closing
// and the introduction window's setting.

#include <chrono>

namespace pelmora {

class Application;

// How long the splash window stays up once start-up is done: a start that
// took less than 500 ms keeps it 50 ms longer, so that it does not just flash.
std::chrono::milliseconds SplashCloseDelay(std::chrono::milliseconds sinceStart);

// Whether the introduction window opens at start-up ([introduction] show).
bool ShowIntroductionAtStart(Application& app);

// Closing the introduction window (its button or Escape): the check box goes
// into the setting in memory and into options.ini. A write error goes to the
// log as a warning; the window closes anyway.
void StoreIntroductionShow(Application& app, bool show);

}  // namespace pelmora
