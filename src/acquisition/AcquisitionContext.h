#pragma once
// What the download and the copy from a folder work with: the shared services
// plus the project store and the download button.

#include <functional>

#include "base/EngineServices.h"

namespace pelmora {

class GlobalSettings;
class Project;
class ProgramFlags;
class ProgressWindow;
class ProjectStore;

struct AcquisitionContext : EngineServices {
  ProjectStore& store;
  // Enables or disables the "&Download" button; may be empty.
  std::function<void(bool enabled)> setDownloadEnabled;
};

// The site's copy starts afresh: www is deleted, doorway and www are created,
// the page records are removed. Throws std::filesystem::filesystem_error when
// a folder cannot be made.
void ResetDownloadedSite(Project& project);

}  // namespace pelmora
