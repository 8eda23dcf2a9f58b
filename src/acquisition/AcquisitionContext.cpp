/*
 * Empties the project's copy of the site before a new download or copy. The existence check uses
 * an error code, so an unreadable www counts as absent, while create_directories can still throw.
 */
#include "acquisition/AcquisitionContext.h"

#include <filesystem>

#include "formats/FileHelpers.h"
#include "project/Project.h"

namespace pelmora {

void ResetDownloadedSite(Project& project) {
  std::error_code error;
  if (std::filesystem::exists(project.WwwFolder(), error)) DeleteFolderTree(project.WwwFolder());
  std::filesystem::create_directories(project.DoorwayFolder());
  std::filesystem::create_directories(project.WwwFolder());
  project.DownloadedPages().Clear();
}

}  // namespace pelmora
