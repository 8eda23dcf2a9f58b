/*
 * Turns the proxy settings, the target and the account into the ordered login steps a session
 * runs, and picks the host the control connection goes to. The target is named as
 * FormatFtpHostText prints it, so a target on port 21 appears as its bare host.
 */
#include "platform/FtpLogin.h"

namespace pelmora {
namespace {

FtpLoginStep Login(std::string user, std::string password) {
  FtpLoginStep step;
  step.kind = FtpLoginStep::Kind::Login;
  step.user = std::move(user);
  step.password = std::move(password);
  return step;
}

FtpLoginStep Command(std::string command) {
  FtpLoginStep step;
  step.kind = FtpLoginStep::Kind::Command;
  step.command = std::move(command);
  return step;
}

}  // namespace

std::vector<FtpLoginStep> BuildFtpLoginSteps(const FtpProxySettings& proxy, const FtpHostPort& target,
                                             const std::string& user, const std::string& password) {
  const std::string site = FormatFtpHostText(target);
  std::vector<FtpLoginStep> steps;
  // An empty proxy user adds no step, so a proxy that takes no login of its own is sent none.
  auto proxyLogin = [&] {
    if (!proxy.user.empty()) steps.push_back(Login(proxy.user, proxy.password));
  };
  switch (proxy.method) {
    case FtpProxyMethod::None:
      steps.push_back(Login(user, password));
      break;
    case FtpProxyMethod::UserSite:
      proxyLogin();
      steps.push_back(Login(user + "@" + site, password));
      break;
    case FtpProxyMethod::Site:
      proxyLogin();
      steps.push_back(Command("SITE " + site));
      steps.push_back(Login(user, password));
      break;
    case FtpProxyMethod::Open:
      proxyLogin();
      steps.push_back(Command("OPEN " + site));
      steps.push_back(Login(user, password));
      break;
    case FtpProxyMethod::UserPass:
      // Both accounts go into one USER/PASS pair: user bob, proxy user px and target h on port
      // 2121 give USER bob@px@h:2121 and PASS pass@proxypass.
      steps.push_back(Login(user + "@" + proxy.user + "@" + site, password + "@" + proxy.password));
      break;
    case FtpProxyMethod::Transparent:
      proxyLogin();
      steps.push_back(Login(user, password));
      break;
  }
  return steps;
}

std::optional<FtpHostPort> FtpControlEndpoint(const FtpProxySettings& proxy, const FtpHostPort& target) {
  if (proxy.method == FtpProxyMethod::None) return target;
  // The settings' port is only the default: a ":port" in the proxy host text takes precedence, and
  // a host that ParseFtpHostText refuses yields nothing.
  return ParseFtpHostText(proxy.host, proxy.port == 0 ? 21 : proxy.port);
}

}  // namespace pelmora
