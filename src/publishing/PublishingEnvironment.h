#pragma once
// What the upload and the removal work with: the shared services plus the
// project store and the password of this run; all owned by the front end and
// the session, and alive for as long as the operation object is.

#include <optional>
#include <string>

#include "base/EngineServices.h"
#include "base/Frontend.h"

namespace pelmora {

class ActivityLog;
class Clock;
class FtpClient;
class GlobalSettings;
class ProgramFlags;
class ProgressWindow;
class ProjectSettings;
class ProjectStore;

struct PublishingEnvironment : EngineServices {
  ProjectStore& store;
  // A password given for this run only (standard input, environment); unset:
  // the project's FTP password. Never logged.
  std::optional<std::string> password;
};

// Host, user, password, passive mode and proxy of the open project and the
// global settings, as they are now.
// A message box with an OK button.
void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text);

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env);

// Why the project's protocol (options/ftp/@protocol) cannot publish, as the
// error text to show; nothing for plain FTP and FTPS.
std::optional<std::string> ProtocolRefusal(const ProjectSettings& settings);

}  // namespace pelmora
