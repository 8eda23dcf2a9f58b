#include "publishing/PublishingEnvironment.h"

#include "app/ApplyProxy.h"
#include "formats/Cp1252.h"
#include "platform/FtpClient.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingTexts.h"
#include "publishing/UploadPlan.h"

namespace pelmora {

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  client.SetHost(settings.Text(Setting::FtpHost));
  client.SetUser(settings.Text(Setting::FtpUser));
  client.SetPassword(env.password ? *env.password : settings.Text(Setting::FtpPassword));
  client.SetPassive(settings.Bool(Setting::FtpPassiveMode));
  client.SetProxy(ApplyFtpProxy(env.settings));
  client.SetTls(FtpTlsSettings{settings.Text(Setting::FtpProtocol) == "ftps",
                               settings.Text(Setting::FtpTrustedFingerprint)});
  // Names outside ASCII go in UTF-8 to servers that announce it, so that a
  // page "grüße.html" keeps the name its links use.
  client.SetNameCodec({Cp1252ToUtf8, Utf8ToCp1252});
}

std::optional<std::string> ProtocolRefusal(const ProjectSettings& settings) {
  const std::string& protocol = settings.Text(Setting::FtpProtocol);
  if (protocol == "ftp" || protocol == "ftps") return std::nullopt;
  if (protocol == "sftp") return std::string(Tr(texts::kSftpNotAvailable));
  return FormatMessage(Tr(texts::kUnknownProtocol), {protocol});
}

void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = MessageButtons::Ok;
  ui.ShowMessage(request);
}

}  // namespace pelmora
