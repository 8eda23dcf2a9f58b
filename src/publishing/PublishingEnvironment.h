#pragma once
// What the upload and the removal work with: the shared services plus the
// project store and the password of this run; all owned by the front end and
// the session, and alive for as long as the operation object is.

#include <memory>
#include <optional>
#include <string>

#include "base/EngineServices.h"
#include "base/Frontend.h"

namespace pelmora {

class ActivityLog;
class Clock;
class FtpClient;
class FtpError;
class RemoteFileSession;
class SftpClient;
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
// Host, user, password (also the passphrase of a key file) and trusted host
// key of the open project. The FTP proxy does not apply to SFTP.
void ConfigureSftpClient(SftpClient& client, const PublishingEnvironment& env);
// A session of the project's protocol (options/ftp/@protocol), configured as
// above: SFTP for "sftp", else FTP (with TLS for "ftps").
std::unique_ptr<RemoteFileSession> MakeRemoteSession(const PublishingEnvironment& env);

// Why the project's protocol (options/ftp/@protocol) cannot publish, as the
// error text to show; nothing for FTP, FTPS and SFTP.
std::optional<std::string> ProtocolRefusal(const ProjectSettings& settings);

// The log line for a refused certificate or host key (kind Certificate):
// whether it may be trusted, what the user can compare, and where.
std::string UntrustedServerText(const FtpError& error, const std::string& host);
// The same for a fingerprint that may be trusted (a run's untrustedCertificate).
std::string UntrustedServerText(const std::string& fingerprint, const std::string& host);

}  // namespace pelmora
