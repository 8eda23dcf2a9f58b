#pragma once
// What the general settings dialog ("Allgemeine Einstellungen") shows and
// does, without the dialog: Load fills the fields from the settings in
// memory, a front end maps each field 1:1 to its control, and Apply takes
// them over on OK. Cancel is simply not calling Apply.

#include <array>
#include <string>

#include "platform/Translation.h"

namespace pelmora {

class Application;
class GlobalSettings;
class HttpClient;

// The entries of the user-agent list; the first is the built-in default.
inline constexpr std::array<const char*, 3> kUserAgentChoices = {
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
};

// The entries of the FTP proxy kind list (shown through Tr); the setting
// stores the position.
inline constexpr std::array<const char*, 5> kFtpProxyKindEntries = {
    TrLater("UserSite (Proxy-Login, anschlie\xDF" "end FTP-Login)"),
    TrLater("Site (Proxy-Login, SITE-Kommando mit FTP-Host, FTP-Login)"),
    TrLater("Open (Proxy-Login, OPEN-Kommando mit FTP-Host, FTP-Login)"),
    "UserPass (USER ftp-user@proxy-user@ftp-host, PASS ftp-pwd@proxy-pwd)",
    TrLater("Transparent (Proxy-Login, anschlie\xDF" "end FTP-Login)"),
};
// Shown while no kind has been chosen yet (stored -1).
inline constexpr int kFtpProxyKindShownWhenUnset = 3;

inline constexpr int kLogPreserveDaysMin = 1;
inline constexpr int kLogPreserveDaysMax = 90;

struct GeneralSettingsForm {
  // Page "Allgemeines".
  bool noTreeviewTitles = false;
  bool splashScreen = false;
  std::string httpUserAgent;
  bool logWriteFile = true;
  bool logFileContents = false;
  int logPreserveDays = 30;
  // Page "Proxy-Server". Ports as the fields show them: 0 is an empty field.
  bool useHttpProxy = false;
  std::string httpProxyHost;
  std::string httpProxyPort;
  bool useFtpProxy = false;
  std::string ftpProxyHost;
  std::string ftpProxyPort;
  int ftpProxyType = kFtpProxyKindShownWhenUnset;  // position in kFtpProxyKindEntries
  std::string ftpProxyUser;
  std::string ftpProxyPwd;

  static GeneralSettingsForm Load(const GlobalSettings& settings);

  // OK: copies the fields into the settings in memory, hands the user agent
  // and the HTTP proxy to the main HTTP client (they take effect with its next
  // request), writes options.ini and logs that the settings were taken over.
  // Failures writing options.ini propagate.
  void Apply(Application& app, HttpClient& mainHttp) const;
};

// A port field's text as stored: anything that is not a port number is 0.
int PortFromField(const std::string& text);
// A stored port as the field shows it: 0 is empty.
std::string PortForField(long long port);

}  // namespace pelmora
