#pragma once
// Files of a run below the project's doorway\ folder and their records in
// doorway_files.

#include <filesystem>
#include <string_view>

namespace pelmora {

struct TDoorwayRun;

// The native path of relPath ("\" or "/" separated) below doorway\. Throws
// EGenerationFileError when the path would leave that folder.
std::filesystem::path DoorwayTarget(const TDoorwayRun& run, std::string_view relPath);

// Looks up or appends the doorway_files record with that @rel_url and sets
// @rel_fn and @create (now).
void RecordDoorwayFile(TDoorwayRun& run, std::string_view relUrl, std::string_view relFn);

}  // namespace pelmora
