/*
 * Carries the global settings into the general-settings dialog's fields and back. Load clamps
 * ranges and turns ports into field text for display. Apply writes the fields into the settings,
 * reconfigures the main HTTP client and the log at once, and saves each key in kWrittenKeys to
 * options.ini one at a time. The ports go through PortFromField and PortForField in both
 * directions.
 */
#include "app/GeneralSettingsForm.h"

#include <algorithm>

#include "app/Application.h"
#include "app/ApplyProxy.h"
#include "app/GlobalSettings.h"
#include "formats/Numbers.h"
#include "platform/HttpClient.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

using enum GlobalSetting;

constexpr int kMaxPort = 65535;

// The keys the dialog writes, in the order options.ini gets them.
constexpr GlobalSetting kWrittenKeys[] = {
    WinxpNoBgImage, SplashScreen,  NoTreeviewTitles, HttpUserAgent, LogWriteFile,
    LogFileContents, LogPreserveDays, UseHttpProxy,  HttpProxyHost, HttpProxyPort,
    UseFtpProxy,    FtpProxyType,  FtpProxyHost,     FtpProxyPort,  FtpProxyUser,
    FtpProxyPwd,
};

}  // namespace

// Text that is not a number, or lies outside 0 to 65535, gives 0. For example "8080" gives 8080
// and "70000" gives 0.
int PortFromField(const std::string& text) {
  const auto port = ParseInteger<int>(text);
  return port && *port >= 0 && *port <= kMaxPort ? *port : 0;
}

// Port 0 shows as an empty field, so an empty field gives 0 and then shows empty again.
std::string PortForField(long long port) { return port == 0 ? std::string() : std::to_string(port); }

GeneralSettingsForm GeneralSettingsForm::Load(const GlobalSettings& settings) {
  GeneralSettingsForm form;
  form.noTreeviewTitles = settings.Bool(NoTreeviewTitles);
  form.splashScreen = settings.Bool(SplashScreen);
  form.httpUserAgent = settings.Text(HttpUserAgent);
  form.logWriteFile = settings.Bool(LogWriteFile);
  form.logFileContents = settings.Bool(LogFileContents);
  // A stored value outside the allowed range shows as the nearest bound.
  form.logPreserveDays = static_cast<int>(
      std::clamp<long long>(settings.Int(LogPreserveDays), kLogPreserveDaysMin, kLogPreserveDaysMax));
  form.useHttpProxy = settings.Bool(UseHttpProxy);
  form.httpProxyHost = settings.Text(HttpProxyHost);
  form.httpProxyPort = PortForField(settings.Int(HttpProxyPort));
  form.useFtpProxy = settings.Bool(UseFtpProxy);
  form.ftpProxyHost = settings.Text(FtpProxyHost);
  form.ftpProxyPort = PortForField(settings.Int(FtpProxyPort));
  const long long kind = settings.Int(FtpProxyType);
  const bool chosen = kind >= 0 && kind < static_cast<long long>(kFtpProxyKindEntries.size());
  // A stored type that is no index of kFtpProxyKindEntries shows kFtpProxyKindShownWhenUnset.
  form.ftpProxyType = chosen ? static_cast<int>(kind) : kFtpProxyKindShownWhenUnset;
  form.ftpProxyUser = settings.Text(FtpProxyUser);
  form.ftpProxyPwd = settings.Text(FtpProxyPwd);
  return form;
}

void GeneralSettingsForm::Apply(Application& app, HttpClient& mainHttp) const {
  GlobalSettings& settings = app.Settings();
  settings.SetBool(NoTreeviewTitles, noTreeviewTitles);
  settings.SetBool(SplashScreen, splashScreen);
  settings.SetText(HttpUserAgent, httpUserAgent);
  settings.SetBool(LogWriteFile, logWriteFile);
  settings.SetBool(LogFileContents, logFileContents);
  // The clamp is applied again on writing, because the field value may come from outside the
  // dialog's range.
  settings.SetInt(LogPreserveDays, std::clamp(logPreserveDays, kLogPreserveDaysMin, kLogPreserveDaysMax));
  settings.SetBool(UseHttpProxy, useHttpProxy);
  settings.SetText(HttpProxyHost, httpProxyHost);
  settings.SetInt(HttpProxyPort, PortFromField(httpProxyPort));
  settings.SetBool(UseFtpProxy, useFtpProxy);
  settings.SetText(FtpProxyHost, ftpProxyHost);
  settings.SetInt(FtpProxyPort, PortFromField(ftpProxyPort));
  const int lastKind = static_cast<int>(kFtpProxyKindEntries.size()) - 1;
  settings.SetInt(FtpProxyType, ftpProxyType >= 0 && ftpProxyType <= lastKind ? ftpProxyType
                                                                            : kFtpProxyKindShownWhenUnset);
  settings.SetText(FtpProxyUser, ftpProxyUser);
  settings.SetText(FtpProxyPwd, ftpProxyPwd);

  // The main client takes the new user agent, proxy and limits right away, so its next request
  // uses them.
  mainHttp.SetUserAgent(httpUserAgent);
  mainHttp.SetProxy(ApplyHttpProxy(settings));
  ApplyHttpLimits(settings, mainHttp);
  app.Log().SetWriteFile(logWriteFile);

  for (const GlobalSetting key : kWrittenKeys) settings.SaveOne(app.OptionsFile(), app.Secrets(), key);

  app.Log().LogLine(Tr("Allgemeine Einstellungen wurden \xFC" "bernommen."), {.NewParagraph = true, .BlankAfter = true});
}

}  // namespace pelmora
