/*
 * Helpers shared by the FTP commands: they decide where a run's password comes from, store a
 * fingerprint the user chose to trust, and print the retry hint after an untrusted certificate or
 * host key.
 */
#include "cli/UploadCommandSupport.h"

#include <csignal>
#include <cstdlib>
#include <istream>

#include "app/Application.h"
#include "base/ProgramFlags.h"
#include "formats/Cp1252.h"
#include "platform/FtpTls.h"
#include "platform/Translation.h"
#include "project/ProjectName.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingEnvironment.h"
#include "publishing/ServerTrust.h"

namespace pelmora::cli {

std::optional<std::string> PasswordForRun(CommandContext& context, bool fromStdin) {
  if (fromStdin) {
    std::string line;
    // Only the first line of stdin is read; trailing CR and LF are stripped, so a Windows line
    // ending does not become part of the password.
    std::getline(context.In(), line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return Utf8ToCp1252(line);
  }
  // Without --password-stdin, the environment variable is used if it is set; otherwise no password
  // is returned.
  if (auto password = context.Environment(kFtpPasswordVariable)) return Utf8ToCp1252(*password);
  return std::nullopt;
}

bool TrustFingerprint(CommandContext& context, ProjectStore& store, const std::string& fingerprint) {
  // The engine stores it as the window does; only the words are the command line's.
  const StoredTrust stored = StoreTrustedFingerprint(store, Utf8ToCp1252(fingerprint));
  // A refusal is printed; an unsaved result without a refusal returns false with no message from
  // this function.
  if (!stored.refusal.empty()) {
    context.PrintError(stored.refusal);
    return false;
  }
  if (!stored.saved) return false;
  context.Err() << "Dem Zertifikat mit dem Fingerabdruck "
                << store.Current().settings.Text(Setting::FtpTrustedFingerprint)
                << " wird in diesem Projekt vertraut.\n";
  return true;
}

void PrintTrustHint(CommandContext& context, const std::string& command, const std::string& utf8Name,
                    const std::string& host, const std::string& fingerprint) {
  // In quiet mode the full untrusted-server text is printed, with its CRLF line breaks turned into
  // LF. The retry command below is printed in every mode.
  if (context.Options().quiet) {
    std::string why = UntrustedServerText(fingerprint, host);
    for (std::size_t at; (at = why.find("\r\n")) != std::string::npos;) why.replace(at, 2, "\n");
    context.Err() << Cp1252ToUtf8(why) << '\n';
  }
  // The wording depends on whether the fingerprint is an OpenSSH host-key fingerprint or a
  // certificate fingerprint.
  const char* what = IsOpenSshFingerprint(fingerprint) ? "diesem Host-Schl\xC3\xBCssel" : "diesem Zertifikat";
  context.Err() << "Wenn Sie " << what << " vertrauen, starten Sie erneut mit:\n  pelmora-cli " << command
                << " \"" << utf8Name << "\" --trust-fingerprint " << fingerprint << " ...\n";
}

}  // namespace pelmora::cli
