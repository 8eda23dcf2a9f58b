#pragma once
// What the download and the copy from a folder work with: the project store
// (with the front end, log and dialog flags of its environment), the program
// flags, the global settings and the shared progress window.

#include <functional>

namespace pelmora {

class GlobalSettings;
class Project;
class ProgramFlags;
class ProgressWindow;
class ProjectStore;

struct AcquisitionContext {
  ProjectStore& store;
  ProgramFlags& flags;
  const GlobalSettings& settings;
  ProgressWindow& progress;
  // Enables or disables the "&Download" button; may be empty.
  std::function<void(bool enabled)> setDownloadEnabled;
};

// The site's copy starts afresh: www is deleted, doorway and www are created,
// the page records are removed. Throws std::filesystem::filesystem_error when
// a folder cannot be made.
void ResetDownloadedSite(Project& project);

}  // namespace pelmora
