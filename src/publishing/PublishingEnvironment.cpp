#include "publishing/PublishingEnvironment.h"

#include "app/ApplyProxy.h"
#include "formats/Cp1252.h"
#include "platform/FtpClient.h"
#include "project/ProjectStore.h"

namespace pelmora {

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  client.SetHost(settings.Text(Setting::FtpHost));
  client.SetUser(settings.Text(Setting::FtpUser));
  client.SetPassword(env.password ? *env.password : settings.Text(Setting::FtpPassword));
  client.SetPassive(settings.Bool(Setting::FtpPassiveMode));
  client.SetProxy(ApplyFtpProxy(env.settings));
  // Names outside ASCII go in UTF-8 to servers that announce it, so that a
  // page "grüße.html" keeps the name its links use.
  client.SetNameCodec({Cp1252ToUtf8, Utf8ToCp1252});
}

void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = MessageButtons::Ok;
  ui.ShowMessage(request);
}

}  // namespace pelmora
