#pragma once
// The freedesktop.org trash: a trashed file or folder goes to Trash/files,
// with a "<name>.trashinfo" in Trash/info that records where it came from and
// when, so that file managers can restore it.

#include <filesystem>
#include <string>

#include "platform/Result.h"

namespace pelmora {

// $XDG_DATA_HOME/Trash
std::filesystem::path HomeTrashFolder();

// Moves path (file or folder) into trashFolder, choosing a free name when
// the trash already holds one of the same name. Across file systems the item
// is copied and the original deleted. On failure, with a short English
// reason, the item stays where it was.
Result<void> MoveToTrash(const std::filesystem::path& path, const std::filesystem::path& trashFolder);
inline Result<void> MoveToTrash(const std::filesystem::path& path) { return MoveToTrash(path, HomeTrashFolder()); }

}  // namespace pelmora
