#pragma once
// What the upload and the removal work with; all owned by the front end and
// the application, and alive for as long as the operation object is.

#include <optional>
#include <string>

#include "base/Frontend.h"

namespace pelmora {

class ActivityLog;
class Clock;
class FtpClient;
class GlobalSettings;
class ProgramFlags;
class ProgressWindow;
class ProjectStore;

struct PublishingEnvironment {
  Frontend& ui;
  ActivityLog& log;
  ProgramFlags& flags;
  ProgressWindow& progress;
  ProjectStore& store;
  const GlobalSettings& globals;
  const Clock& clock;
  // A password given for this run only (standard input, environment); unset:
  // the project's FTP password. Never logged.
  std::optional<std::string> password;
};

// Host, user, password, passive mode and proxy of the open project and the
// global settings, as they are now.
// A message box with an OK button.
void ShowOkBox(Frontend& ui, MessageKind kind, const std::string& text);

void ConfigureFtpClient(FtpClient& client, const PublishingEnvironment& env);

}  // namespace pelmora
