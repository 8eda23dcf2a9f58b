/*
 * Builds the remote-file session for a publishing run from the open project's settings, and turns
 * a refused certificate or host key into log text. MakeRemoteSession picks SFTP or FTP by the
 * protocol setting and passes the new client to the matching Configure function. Both Configure
 * functions read host, user and password at call time, and prefer the run's own password over the
 * stored one. ProtocolRefusal checks the protocol value first, because MakeRemoteSession sends
 * every value other than "sftp" to FTP.
 */
#include "publishing/PublishingEnvironment.h"

#include "app/ApplyProxy.h"
#include "formats/Cp1252.h"
#include "platform/FtpClient.h"
#include "platform/FtpTls.h"
#include "platform/SftpClient.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingTexts.h"
#include "publishing/UploadPlan.h"

namespace pelmora {

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  client.SetHost(settings.Text(Setting::FtpHost));
  client.SetUser(settings.Text(Setting::FtpUser));
  // A password given for this run replaces the project's stored one, even when it is empty.
  client.SetPassword(env.password ? *env.password : settings.Text(Setting::FtpPassword));
  client.SetPassive(settings.Bool(Setting::FtpPassiveMode));
  client.SetProxy(ApplyFtpProxy(env.settings));
  // TLS is switched on only for exactly "ftps"; plain "ftp" still receives the trusted
  // fingerprint, with TLS off.
  client.SetTls(FtpTlsSettings{settings.Text(Setting::FtpProtocol) == "ftps",
                               settings.Text(Setting::FtpTrustedFingerprint)});
  // Names outside ASCII go in UTF-8 to servers that announce it, so that a
  // page "grüße.html" keeps the name its links use.
  client.SetNameCodec({Cp1252ToUtf8, Utf8ToCp1252});
}

void ConfigureSftpClient(SftpClient& client, const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  client.SetHost(settings.Text(Setting::FtpHost));
  client.SetUser(settings.Text(Setting::FtpUser));
  client.SetPassword(env.password ? *env.password : settings.Text(Setting::FtpPassword));
  client.SetTrustedFingerprint(settings.Text(Setting::FtpTrustedFingerprint));
  client.SetNameCodec({Cp1252ToUtf8, Utf8ToCp1252});
}

std::unique_ptr<RemoteFileSession> MakeRemoteSession(const PublishingEnvironment& env) {
  // Any other value, unknown ones included, falls through to FTP below, so a bad value must be
  // caught by ProtocolRefusal beforehand.
  if (env.store.Current().settings.Text(Setting::FtpProtocol) == "sftp") {
    auto client = std::make_unique<SftpClient>();
    ConfigureSftpClient(*client, env);
    return client;
  }
  auto client = std::make_unique<FtpClient>();
  ConfigureFtpClient(*client, env);
  return client;
}

std::optional<std::string> ProtocolRefusal(const ProjectSettings& settings) {
  const std::string& protocol = settings.Text(Setting::FtpProtocol);
  // The comparison is case-sensitive: "FTP" or "Sftp" is refused with the unknown-protocol text.
  if (protocol == "ftp" || protocol == "ftps" || protocol == "sftp") return std::nullopt;
  return FormatMessage(Tr(texts::kUnknownProtocol), {protocol});
}

std::string UntrustedServerText(const FtpError& error, const std::string& host) {
  // A key that differs from the known one takes precedence; otherwise the overload below picks the
  // text by the fingerprint's form.
  if (!error.RefusedKeyFingerprint().empty())
    return FormatMessage(Tr(texts::kHostKeyRefused), {host, error.RefusedKeyFingerprint()});
  return UntrustedServerText(error.CertificateFingerprint(), host);
}

std::string UntrustedServerText(const std::string& fingerprint, const std::string& host) {
  // SFTP reports a host key in the form ssh-keygen -l prints, FTPS a certificate in hexadecimal pairs.
  const char* text = IsOpenSshFingerprint(fingerprint) ? texts::kHostKeyNotTrusted : texts::kCertificateNotTrusted;
  return FormatMessage(Tr(text), {host, fingerprint});
}

void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = MessageButtons::Ok;
  ui.ShowMessage(request);
}

}  // namespace pelmora
