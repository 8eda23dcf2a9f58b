/*
 * Turns the global settings into the HTTP and FTP clients' proxy and limit structures. The
 * settings are read again on each call.
 */
#include "app/ApplyProxy.h"

#include "app/GlobalSettings.h"

namespace pelmora {

HttpProxySettings ApplyHttpProxy(const GlobalSettings& settings) {
  HttpProxySettings proxy;
  if (!settings.Bool(GlobalSetting::UseHttpProxy)) return proxy;
  proxy.host = settings.Text(GlobalSetting::HttpProxyHost);
  proxy.port = static_cast<int>(settings.Int(GlobalSetting::HttpProxyPort));
  return proxy;
}

void ApplyHttpLimits(const GlobalSettings& settings, HttpClient& client) {
  // Megabytes to bytes: 5 gives 5,242,880.
  client.SetMaxBodyBytes(settings.Int(GlobalSetting::HttpMaxPageMb) * 1024 * 1024);
  // Seconds to milliseconds: 30 gives 30,000.
  client.SetStallTimeoutMs(static_cast<long>(settings.Int(GlobalSetting::HttpStallSeconds) * 1000));
}

FtpProxySettings ApplyFtpProxy(const GlobalSettings& settings) {
  FtpProxySettings proxy;
  if (!settings.Bool(GlobalSetting::UseFtpProxy)) return proxy;
  const long long type = settings.Int(GlobalSetting::FtpProxyType);
  // A type outside 0 to 4 becomes None, and a port outside 1 to 65535 becomes 0.
  proxy.method = (type >= 0 && type <= 4) ? static_cast<FtpProxyMethod>(type) : FtpProxyMethod::None;
  proxy.host = settings.Text(GlobalSetting::FtpProxyHost);
  const long long port = settings.Int(GlobalSetting::FtpProxyPort);
  proxy.port = (port > 0 && port <= 65535) ? static_cast<std::uint16_t>(port) : 0;
  proxy.user = settings.Text(GlobalSetting::FtpProxyUser);
  proxy.password = settings.Text(GlobalSetting::FtpProxyPwd);
  return proxy;
}

}  // namespace pelmora
