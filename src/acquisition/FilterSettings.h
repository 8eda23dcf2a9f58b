#pragma once
// The download filter settings as the user edits them, and the other address
// the site can be downloaded from.

#include <string>
#include <string_view>

namespace pelmora {

class Frontend;
class Project;

// The excluded-folder list as it is kept when the filter dialog closes: every
// line trimmed, one leading and one trailing "/" removed, empty lines dropped;
// lines joined by CR LF.
std::string TidyExcludedFolders(std::string_view lines);

// The download address an entry gives: "/" appended unless it is empty or
// already ends with one. Empty means: download from the website address.
std::string DownloadAddressFromInput(std::string_view entry);

// The command that sets another download address: asks in an input box
// prefilled with the current one. True when the user confirmed (the address
// is then set and the project marked as changed); false when cancelled.
bool WebsiteURLdownloadClick(Project& project, Frontend& ui);

}  // namespace pelmora
