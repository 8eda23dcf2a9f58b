#pragma once
// The link code as the page "Einbindung" shows it, for sites whose pages are
// not static HTML: the user pastes it into his pages himself.

#include <string>

namespace pelmora {

class ActivityLog;
class Frontend;
class Project;

// The text of the read-only code display: the link code for the current
// settings and keyword count, without begin and end markers.
std::string ShowSitemapLinkCode(const Project& project);

// "Kopieren": puts the shown code on the clipboard and logs that it did.
void DoorwayEinbindenKopierenClick(Frontend& ui, ActivityLog& log, const std::string& shownCode);

}  // namespace pelmora
