#pragma once
// The freedesktop.org trash: a trashed file or folder goes to Trash/files,
// with a "<name>.trashinfo" in Trash/info that records where it came from and
// when, so that file managers can restore it.

#include <filesystem>
#include <string>

namespace pelmora {

// $XDG_DATA_HOME/Trash
std::filesystem::path HomeTrashFolder();

// Moves path (file or folder) into trashFolder, choosing a free name when
// the trash already holds one of the same name. Across file systems the item
// is copied and the original deleted. False with a short English reason in
// error (when given) on failure; the item then stays where it was.
bool MoveToTrash(const std::filesystem::path& path, const std::filesystem::path& trashFolder,
                 std::string* error = nullptr);
inline bool MoveToTrash(const std::filesystem::path& path, std::string* error = nullptr) {
  return MoveToTrash(path, HomeTrashFolder(), error);
}

}  // namespace pelmora
