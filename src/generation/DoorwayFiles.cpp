/*
 * Maps run-relative paths into the project's doorway folder. It also records each file a run
 * writes, both in the project's doorway_files list and in the run's RecordedRelUrls.
 */
#include "generation/DoorwayFiles.h"

#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayRun.h"
#include "pages/PageFiles.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

std::filesystem::path DoorwayTarget(const TDoorwayRun& run, std::string_view relPath) {
  const ResolvedPath resolved = ResolveUnderRoot(run.project.DoorwayFolder(), relPath);
  if (!resolved) {
    throw EGenerationFileError(Tr("Der Pfad \"") + std::string(relPath) +
                               Tr("\" f\xFChrt aus dem Doorway-Ordner des Projekts hinaus."));
  }
  return resolved.path;
}

void RecordDoorwayFile(TDoorwayRun& run, std::string_view relUrl, std::string_view relFn) {
  TXMLElementClass& record = run.project.DoorwayFiles().FindOrAdd(relUrl);
  record.Attrs().Set("rel_fn", relFn);
  record.Attrs().Set("create", RecordTimeStamp(run.services.clock));
  // This is appended on every call, so recording the same address twice lists it twice for the
  // run.
  run.RecordedRelUrls.emplace_back(relUrl);
}

}  // namespace pelmora
