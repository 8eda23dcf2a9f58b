#pragma once
// The global proxy settings in the form the HTTP and FTP clients take, and
// the bounds of HTTP requests.

#include "platform/FtpLogin.h"
#include "platform/HttpClient.h"

namespace pelmora {

class GlobalSettings;

// use_http_proxy on: host and port from the settings; off: both cleared.
HttpProxySettings ApplyHttpProxy(const GlobalSettings& settings);
// http_max_page_mb and http_stall_seconds onto the client.
void ApplyHttpLimits(const GlobalSettings& settings, HttpClient& client);
// use_ftp_proxy on: method, host, port, user and password from the settings;
// off: no method, everything cleared. Taken before every FTP connection.
FtpProxySettings ApplyFtpProxy(const GlobalSettings& settings);

}  // namespace pelmora
