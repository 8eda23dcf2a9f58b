#pragma once
// What the project commands share: the project store, PATH=VALUE changes and
// the checks of a project name. Settings are named by their document path
// below the root element, e.g. options/website/@url or
// options/doorway_options/doorway_pages/title.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"
#include "project/ProjectSettingsTable.h"

namespace pelmora {
class ProjectStore;
}

namespace pelmora::cli {

inline constexpr const char* kHiddenPassword = "********";

struct Change {
  Setting id;
  std::string value;  // Windows-1252
};

// The session's project store with the project list filled.
ProjectStore& ProjectListStore(CommandContext& context);

// Parses PATH=VALUE arguments; a usage error message when one does not fit.
std::optional<std::string> ParseChanges(const std::vector<std::string>& args, std::size_t first,
                                        std::vector<Change>& changes);

std::optional<std::string> NameProblem(const std::string& utf8Name);

// Opens an existing project; prints why not and returns false otherwise.
bool OpenExisting(CommandContext& context, ProjectStore& store, const std::string& cp1252Name);

int ApplyAndSave(ProjectStore& store, const std::vector<Change>& changes);

inline constexpr std::string_view kPathHelp =
    "PATH is a setting's path in project.xml below the root element, e.g.\n"
    "  options/website/@url, options/ftp/@connections,\n"
    "  options/doorway_options/doorway_pages/title\n"
    "Booleans take yes/no (true/false, 1/0); integers must lie in the range the\n"
    "settings dialog offers. A saved FTP password (options/ftp/@password with\n"
    "options/ftp/@password_save=yes) goes to the keyring, never into project.xml.\n"
    "options/ftp/@protocol takes ftp, ftps or sftp;\n"
    "options/ftp/@trusted_fingerprint the SHA-256 fingerprint (SHA256:...) of an\n"
    "FTPS server certificate to trust although it does not verify, or of an SFTP\n"
    "host key that known_hosts does not list.";

}  // namespace pelmora::cli
