#pragma once
// What the upload and remove-server commands share: finding the FTP password
// for the run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"

namespace pelmora {
class ProgramFlags;
class ProjectStore;
}  // namespace pelmora

namespace pelmora::cli {

// The variable that gives the FTP password for one run.
inline constexpr const char* kFtpPasswordVariable = "PELMORA_FTP_PASSWORD";

// The password for this run: the first line of standard input with
// fromStdin, else the environment variable when set; nothing means the
// project's saved password. Windows-1252.
std::optional<std::string> PasswordForRun(CommandContext& context, bool fromStdin);

// Takes --trust-fingerprint: the server certificate (FTPS) or host key (SFTP) with this SHA-256
// fingerprint is trusted for the project from now on (stored in project.xml
// as options/ftp/@trusted_fingerprint) and the project is saved. Returns
// false, with the reason printed, when the fingerprint is malformed or the
// project cannot be saved.
bool TrustFingerprint(CommandContext& context, ProjectStore& store, const std::string& fingerprint);

// After a run that met a certificate or host key it did not trust: why the
// run failed (also with --quiet, where no log line and no error box says so)
// and how to trust it. host as the project holds it (Windows-1252).
void PrintTrustHint(CommandContext& context, const std::string& command, const std::string& utf8Name,
                    const std::string& host, const std::string& fingerprint);

inline constexpr std::string_view kTrustHelp =
    "With options/ftp/@protocol=ftps the connection uses TLS and the server's\n"
    "certificate must verify against the system's trusted certificates and the\n"
    "host name. A certificate that does not (a self-signed one) is refused and its\n"
    "SHA-256 fingerprint is shown; --trust-fingerprint SHA256:... trusts exactly\n"
    "that certificate for the project (saved in project.xml). A changed certificate\n"
    "is refused again.\n"
    "With options/ftp/@protocol=sftp the server's host key must be listed in\n"
    "~/.ssh/known_hosts (which is never written). An unknown key is refused and its\n"
    "fingerprint shown as ssh-keygen -l prints it (SHA256:...); --trust-fingerprint\n"
    "trusts exactly that key for the project. A key that differs from the one\n"
    "known_hosts lists, or from the trusted one, is refused and not offered.\n"
    "SFTP logs in with the SSH agent, ~/.ssh/id_ed25519, id_ecdsa or id_rsa (the\n"
    "FTP password opens a key that needs a passphrase), then with the password.\n"
    "The FTP proxy does not apply to SFTP.\n\n";

inline constexpr std::string_view kPasswordHelp =
    "The FTP password comes from standard input with --password-stdin (its first\n"
    "line), else from the environment variable PELMORA_FTP_PASSWORD, else from the\n"
    "project's password saved in the keyring. It is never printed or logged.";

}  // namespace pelmora::cli
