#pragma once
// FTP proxy settings and the command sequences that log in through a proxy.
//
// With a proxy the control connection goes to the proxy's host and port; the
// target server is named inside the login as "site": its host, followed by
// ":port" when the port is not 21. The sequences (USER is followed by PASS
// only when the server asks for it with 331):
//
//   None         USER user, PASS pass
//   UserSite     [USER proxyuser, PASS proxypass,] USER user@site, PASS pass
//   Site         [USER proxyuser, PASS proxypass,] SITE site, USER user, PASS pass
//   Open         [USER proxyuser, PASS proxypass,] OPEN site, USER user, PASS pass
//   UserPass     USER user@proxyuser@site, PASS pass@proxypass
//   Transparent  [USER proxyuser, PASS proxypass,] USER user, PASS pass
//
// The bracketed proxy login is sent only when a proxy user is set, since many
// proxies of these kinds take no login of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FtpReply.h"

namespace pelmora {

// The values are the positions of the methods in the settings dialog's list.
enum class FtpProxyMethod {
  None = -1,
  UserSite = 0,
  Site = 1,
  Open = 2,
  UserPass = 3,
  Transparent = 4,
};

struct FtpProxySettings {
  FtpProxyMethod method = FtpProxyMethod::None;
  std::string host;
  std::uint16_t port = 0;  // 0 means 21
  std::string user;
  std::string password;
};

// One step of a login: either a USER/PASS pair or a single command (SITE, OPEN).
struct FtpLoginStep {
  enum class Kind { Login, Command } kind = Kind::Login;
  std::string user;      // Login: the USER argument
  std::string password;  // Login: the PASS argument, sent only on 331
  std::string command;   // Command: the whole command line without CR LF
};

std::vector<FtpLoginStep> BuildFtpLoginSteps(const FtpProxySettings& proxy, const FtpHostPort& target,
                                             const std::string& user, const std::string& password);

// Where the control connection goes: the proxy for every method but None, else
// the target. The proxy host may carry its own ":port"; otherwise its port is
// the settings' port, 0 meaning 21. Nothing when the proxy host is unusable.
std::optional<FtpHostPort> FtpControlEndpoint(const FtpProxySettings& proxy, const FtpHostPort& target);

}  // namespace pelmora
