#pragma once
// Filling the project's copy of the site from a local folder instead of
// downloading it, for users who keep their site on disk.

#include <cstddef>
#include <filesystem>
#include <optional>

#include "acquisition/AcquisitionContext.h"

namespace pelmora {

struct CopyOutcome {
  bool ran = false;  // false: invalid address, chooser cancelled or another operation busy
  std::size_t filesCopied = 0;
  bool failed = false;        // ended early by an error (already reported)
  bool indexMissing = false;  // no top-level file named like the server index file
};

// The command "Aus Verzeichnis...": checks the website address, asks for the
// source folder (remembered in the project), then copies.
CopyOutcome WebsiteFromDirClick(AcquisitionContext& context);

// Keeps folder (with a trailing "/") as the source folder of the project.
void RememberSourceFolder(Project& project, const std::filesystem::path& folder);

// Copies the site from folder (the command without its folder chooser): every
// file below folder that passes the download filter is copied to the same
// place below www and recorded as a downloaded page.
CopyOutcome CopyWebsiteFromFolder(AcquisitionContext& context, const std::filesystem::path& folder);

}  // namespace pelmora
