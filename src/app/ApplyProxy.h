#pragma once
// The global proxy settings in the form the HTTP and FTP clients take.

#include "platform/FtpLogin.h"
#include "platform/HttpClient.h"

namespace pelmora {

class GlobalSettings;

// use_http_proxy on: host and port from the settings; off: both cleared.
HttpProxySettings ApplyHttpProxy(const GlobalSettings& settings);
// use_ftp_proxy on: method, host, port, user and password from the settings;
// off: no method, everything cleared. Taken before every FTP connection.
FtpProxySettings ApplyFtpProxy(const GlobalSettings& settings);

}  // namespace pelmora
