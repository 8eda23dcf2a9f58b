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

inline constexpr std::string_view kPasswordHelp =
    "The FTP password comes from standard input with --password-stdin (its first\n"
    "line), else from the environment variable PELMORA_FTP_PASSWORD, else from the\n"
    "project's password saved in the keyring. It is never printed or logged.";

}  // namespace pelmora::cli
