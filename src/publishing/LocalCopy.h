#pragma once
// The doorway folder without a server: copying what waits for upload into a
// folder of the user's choice, and emptying the doorway folder. Both see only
// what has not been uploaded yet, since the upload deletes each file it sent.
// Neither touches the records.

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora {

class ProjectStore;

enum class CopyChoice {
  AllFiles,          // "Alle Dateien": everything below the doorway folder
  DoorwayPagesOnly,  // "Nur Doorway-Seiten": the files of doorway_files records
  WebsitePages,      // "Einbindungsseiten": the files of doorway_website records
};

// The paths below the doorway folder ("\" between the parts) that a copy of
// that choice takes: only files that exist there, sorted without regard to
// letter case. Record paths leading out of the doorway folder are left out.
std::vector<std::string> FilesToCopy(ProjectStore& store, CopyChoice choice);

struct LocalCopyReport {
  bool started = false;  // there was something to copy and a target folder
  int copied = 0;
  int total = 0;
};

// "Kopieren...": asks what to copy and where to, then copies, replacing
// files of the same names in the target without asking.
LocalCopyReport DoorwayUploadCopyClick(ProjectStore& store);

// The same with the answers given: nothing is asked, the final notice
// (which the user can switch off) is still shown.
LocalCopyReport CopyDoorwayFiles(ProjectStore& store, CopyChoice choice,
                                 const std::filesystem::path& targetFolder);

// Deleting locally: asks, then DeleteDoorwayFolder. False when not
// confirmed or not everything could be deleted.
bool DoorwayFilesDelClick(ProjectStore& store);

// Removes the doorway folder with everything in it and creates it again
// empty; when something stays behind the folder is not re-created. True when
// it was emptied.
bool DeleteDoorwayFolder(ProjectStore& store);

}  // namespace pelmora
