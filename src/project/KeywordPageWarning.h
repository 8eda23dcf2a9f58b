#pragma once
// Opening the keyword page before the site was downloaded: the list could not
// be built yet, so the user is told (the page still opens).

namespace pelmora {

class Frontend;
class Project;

// Shows the information box when the project has no downloaded pages.
// True when it was shown.
bool WarnWhenSiteNotDownloaded(Project& project, Frontend& ui);

}  // namespace pelmora
