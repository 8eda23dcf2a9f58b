#pragma once
// File and folder helpers on native paths (see PathHelpers.h for turning
// document paths into native ones). Failures are results, never exceptions.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Adds to list the files (ListFiles) or folders (ListFolders) below folder
// whose names match mask ('*' and '?' wildcards, case-insensitive; "*.*"
// matches every name). depth 0 or 1: the folder itself only; negative: all
// levels; n > 1: that many levels. Names starting with '.' are skipped, and
// so are symbolic links to folders (never followed). ListFiles puts the files
// of a folder's subfolders before the folder's own files; ListFolders puts
// each folder before the folders below it. Entries are relative to folder, or
// full paths when fullPaths.
void ListFiles(const std::filesystem::path& folder, std::string_view mask, std::vector<std::filesystem::path>& list,
               int depth, bool fullPaths);
void ListFolders(const std::filesystem::path& folder, std::string_view mask,
                 std::vector<std::filesystem::path>& list, int depth, bool fullPaths);

// False when source is missing; creates target's missing folders and copies,
// replacing an existing target. False on any failure.
bool CopyFileMakingFolders(const std::filesystem::path& source, const std::filesystem::path& target);

// Copies every file of the source tree to the same relative path below target.
// Returns false when any file failed (the others are still copied).
bool CopyFolderContents(const std::filesystem::path& sourceFolder, const std::filesystem::path& targetFolder);

// Moves a file: false when source is missing; true at once when both name the
// same file. An existing target is deleted first (a folder is never deleted,
// the move fails); source is copied, checked by size, then deleted (made
// writable and deleted again when that fails). True when source is gone and
// target exists; on failure before the delete, source is left as it was.
bool MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// Size in bytes of a regular file; -1 when missing, not a regular file or unreadable.
std::int64_t FileSizeOrMinusOne(const std::filesystem::path& path);

// Read-only maps to the write permission (set: no write bits; cleared: owner
// may write). Archive, hidden and system have no meaning here and are ignored.
// False when the file does not exist or the change failed.
bool SetFileAttributeFlags(const std::filesystem::path& path, bool readOnly, bool archive, bool hidden,
                           bool system);

// Creates the file or empties an existing one.
bool CreateEmptyFile(const std::filesystem::path& path);

// Deletes folder with everything below it (symbolic links are deleted, not
// followed). True when the folder no longer exists.
bool DeleteFolderTree(const std::filesystem::path& folder);

// Deletes folder without asking; toRecycleBin moves it into the user's trash
// instead, from where it can be restored. True on success.
bool ShellDeleteFolder(const std::filesystem::path& folder, bool toRecycleBin);

// Moves folder to target (the folder's new path): a rename, or copy and
// delete across file systems. An existing target is never overwritten or
// merged. createFolders creates target's missing parent folders.
bool ShellMoveFolder(const std::filesystem::path& folder, const std::filesystem::path& target, bool createFolders);

// Creates a new, empty, uniquely named file "<prefix>XXXXXX" in folder (the
// system's temporary folder when empty) and returns its path; empty path on failure.
std::filesystem::path TempFileName(std::string_view prefix, const std::filesystem::path& folder);

}  // namespace pelmora
