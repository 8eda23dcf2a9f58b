/*
 * Implements the start-up window rules: the splash window's closing delay, and reading and saving
 * the introduction window's setting through the application's settings.
 */
#include "app/StartupWindows.h"

#include <exception>

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "platform/Translation.h"

namespace pelmora {

std::chrono::milliseconds SplashCloseDelay(std::chrono::milliseconds sinceStart) {
  // A start of exactly 500 ms or more gets no extra delay.
  return sinceStart < std::chrono::milliseconds(500) ? std::chrono::milliseconds(50) : std::chrono::milliseconds(0);
}

bool ShowIntroductionAtStart(Application& app) {
  return app.Settings().Bool(GlobalSetting::IntroductionShow);
}

void StoreIntroductionShow(Application& app, bool show) {
  app.Settings().SetBool(GlobalSetting::IntroductionShow, show);
  try {
    app.Settings().SaveOne(app.OptionsFile(), app.Secrets(), GlobalSetting::IntroductionShow);
  } catch (const std::exception& error) {
    // The exception text is converted from UTF-8 to Windows-1252 for the log. The setting stays
    // changed in memory either way.
    app.Log().LogLine(Tr("Warnung: ") + Utf8ToCp1252(error.what()));
  }
}

}  // namespace pelmora
