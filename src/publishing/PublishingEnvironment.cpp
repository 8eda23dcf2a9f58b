#include "publishing/PublishingEnvironment.h"

#include "app/ApplyProxy.h"
#include "platform/FtpClient.h"
#include "project/ProjectStore.h"

namespace pelmora {

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  client.SetHost(settings.Text(Setting::FtpHost));
  client.SetUser(settings.Text(Setting::FtpUser));
  client.SetPassword(env.password ? *env.password : settings.Text(Setting::FtpPassword));
  client.SetPassive(settings.Bool(Setting::FtpPassiveMode));
  client.SetProxy(ApplyFtpProxy(env.globals));
}

void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = MessageButtons::Ok;
  ui.ShowMessage(request);
}

}  // namespace pelmora
