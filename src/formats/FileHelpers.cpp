/*
 * Wraps std::filesystem through its error_code overloads so that every failure becomes a return
 * value. ReadFolder reads one folder into sorted file and folder names, and the recursive
 * collectors behind ListFiles and ListFolders walk those lists level by level while MatchesMask
 * filters the names. Exists and IsRealFolder judge a symbolic link itself, not its target.
 * DeleteFileHard, which retries after SetWritable, serves both MoveFileReplacing and
 * DeleteFolderTree, and CopyTree backs ShellMoveFolder when a rename cannot cross file systems.
 */
#include "formats/FileHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Trash.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' and '?' wildcards, ASCII letters compared without case (names on disk
// are UTF-8, so only ASCII folding is safe). Greedy with one backtrack point:
// linear in practice, never exponential.
bool MatchesMask(std::string_view name, std::string_view mask) {
  // These masks match every name at once, "*.*" even a name without a dot; an empty mask does the
  // same.
  if (mask == "*.*" || mask == "*" || mask.empty()) return true;
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // Remembers the star and the point in name where it began by matching nothing; later
      // mismatches return here.
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // Backtrack: the last star swallows one more character of name. Example: "report.txt"
      // against "*.TXT" retries until the star covers "report", then ".txt" matches letter for
      // letter without case.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

struct FolderEntries {
  std::vector<fs::path> files;    // names only, sorted
  std::vector<fs::path> folders;  // names only, sorted; symbolic links excluded
};

FolderEntries ReadFolder(const fs::path& folder) {
  FolderEntries entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // An unreadable folder yields no entries; an error while iterating keeps what was read before
  // it.
  if (ec) return entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path name = it->path().filename();
    if (name.native().starts_with('.')) continue;
    std::error_code statError;
    // is_regular_file follows the link, so a link to a file is listed as a file, while a link to a
    // folder or a dangling one is dropped; entries that are neither files nor folders are dropped
    // too.
    if (it->is_symlink(statError)) {
      if (it->is_regular_file(statError)) entries.files.push_back(name);
    } else if (it->is_directory(statError)) {
      entries.folders.push_back(name);
    } else if (it->is_regular_file(statError)) {
      entries.files.push_back(name);
    }
  }
  std::sort(entries.files.begin(), entries.files.end());
  std::sort(entries.folders.begin(), entries.folders.end());
  return entries;
}

// level starts at 1 for the top folder: depth 0 or 1 never descends, depth 2 descends once (level
// 1 < 2, level 2 not), and a negative depth descends without limit.
bool GoDeeper(int depth, int level) { return depth < 0 || level < depth; }

void CollectFiles(const fs::path& top, const fs::path& relative, std::string_view mask,
                  std::vector<fs::path>& list, int depth, int level, bool fullPaths) {
  const FolderEntries entries = ReadFolder(top / relative);
  if (GoDeeper(depth, level)) {
    // Subfolders are walked whatever their names; the mask only filters the files that are added.
    for (const auto& sub : entries.folders) CollectFiles(top, relative / sub, mask, list, depth, level + 1, fullPaths);
  }
  for (const auto& file : entries.files) {
    if (MatchesMask(file.native(), mask)) list.push_back(fullPaths ? top / relative / file : relative / file);
  }
}

void CollectFolders(const fs::path& top, const fs::path& relative, std::string_view mask,
                    std::vector<fs::path>& list, int depth, int level, bool fullPaths) {
  const FolderEntries entries = ReadFolder(top / relative);
  for (const auto& sub : entries.folders) {
    // Each folder is added before its own subfolders, and descent ignores the mask, so a matching
    // folder below a non-matching one is still found.
    if (MatchesMask(sub.native(), mask)) list.push_back(fullPaths ? top / relative / sub : relative / sub);
    if (GoDeeper(depth, level)) CollectFolders(top, relative / sub, mask, list, depth, level + 1, fullPaths);
  }
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // symlink_status judges the link itself, so a link whose target is missing still exists.
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsRealFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}

// Deletes one non-folder entry; when that fails, makes it and its folder
// writable and tries again.
void DeleteFileHard(const fs::path& path) {
  std::error_code ec;
  // A false result from remove, with the path already gone, counts as done.
  if (fs::remove(path, ec) || !Exists(path)) return;
  // On POSIX, deleting an entry needs write permission on the folder that holds it, so the parent
  // is made writable as well as the file.
  SetWritable(path.parent_path(), true);
  SetWritable(path, true);
  fs::remove(path, ec);
}

// A deliberate wait in DeleteFolderTree: gives the file system a moment to
// finish the deletions before the folders that held them are removed.
void ShortPause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

bool CopyTree(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) return true;
  // Drops a partial copy; the only caller reaches here just for a target that did not exist
  // before.
  fs::remove_all(target, ec);
  return false;
}

}  // namespace

void ListFiles(const fs::path& folder, std::string_view mask, std::vector<fs::path>& list, int depth,
               bool fullPaths) {
  CollectFiles(folder, {}, mask, list, depth, 1, fullPaths);
}

void ListFolders(const fs::path& folder, std::string_view mask, std::vector<fs::path>& list, int depth,
                 bool fullPaths) {
  CollectFolders(folder, {}, mask, list, depth, 1, fullPaths);
}

bool CopyFileMakingFolders(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return false;
  // overwrite_existing replaces an existing target; both the return value and ec must show
  // success.
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool CopyFolderContents(const fs::path& sourceFolder, const fs::path& targetFolder) {
  bool allCopied = true;
  std::error_code ec;
  // The iterator does not follow symbolic links to folders, and only regular files are copied, so
  // empty folders are not recreated.
  fs::recursive_directory_iterator it(sourceFolder, ec);
  if (ec) return false;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // An iteration error stops at once with false; files copied up to then stay.
    if (ec) return false;
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    const fs::path relative = it->path().lexically_relative(sourceFolder);
    allCopied = CopyFileMakingFolders(it->path(), targetFolder / relative) && allCopied;
  }
  return allCopied;
}

bool MoveFileReplacing(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  // Linux names are case-sensitive: only the very same file counts as "same".
  if (source.lexically_normal() == target.lexically_normal() || fs::equivalent(source, target, ec)) return true;
  if (Exists(target)) {
    if (IsRealFolder(target)) return false;
    DeleteFileHard(target);
    if (Exists(target)) return false;
  }
  // copy_options::none makes the copy fail if a target has reappeared since the delete; a partial
  // copy is removed.
  if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec) {
    fs::remove(target, ec);
    return false;
  }
  const auto sourceSize = fs::file_size(source, ec);
  const bool sizeReadable = !ec;
  const auto targetSize = fs::file_size(target, ec);
  // The size check catches a short copy; the mismatched target is removed and source stays
  // untouched.
  if (!sizeReadable || ec || sourceSize != targetSize) {
    fs::remove(target, ec);
    return false;
  }
  // Only now is source deleted; when that fails, false is returned while both files exist.
  DeleteFileHard(source);
  return !Exists(source) && Exists(target);
}

std::int64_t FileSizeOrMinusOne(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return -1;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool SetFileAttributeFlags(const fs::path& path, bool readOnly, bool /*archive*/, bool /*hidden*/,
                           bool /*system*/) {
  if (!Exists(path)) return false;
  return SetWritable(path, !readOnly);
}

bool CreateEmptyFile(const fs::path& path) {
  if (IsRealFolder(path)) return false;
  // "wb" creates a missing file and truncates an existing one to zero bytes; the fclose result
  // also reports a failed flush.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  return std::fclose(f) == 0;
}

bool DeleteFolderTree(const fs::path& folder) {
  std::error_code ec;
  if (!Exists(folder)) return true;
  if (!IsRealFolder(folder)) return false;
  // A folder that is already empty goes in one call; otherwise its contents are gathered first.
  if (fs::remove(folder, ec)) return true;  // it was empty

  std::vector<fs::path> folders;  // pre-order: parents before children
  std::vector<fs::path> files;
  fs::recursive_directory_iterator it(folder, ec);
  // Symbolic links to folders are not followed and land in files, so only the link is deleted; an
  // iteration error ends the gathering, and the final Exists check then reports what remained.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code statError;
    if (it->is_directory(statError) && !it->is_symlink(statError)) {
      folders.push_back(it->path());
    } else {
      files.push_back(it->path());
    }
  }
  for (const auto& file : files) DeleteFileHard(file);
  ShortPause();
  // Walking the pre-order list backwards removes every child folder before its parent.
  for (auto sub = folders.rbegin(); sub != folders.rend(); ++sub) fs::remove(*sub, ec);
  fs::remove(folder, ec);
  // One more try after a pause when the last removal left the folder in place.
  if (Exists(folder)) {
    ShortPause();
    fs::remove(folder, ec);
  }
  return !Exists(folder);
}

bool ShellDeleteFolder(const fs::path& folder, bool toRecycleBin) {
  // Unlike DeleteFolderTree, a missing folder counts as failure here.
  if (!Exists(folder)) return false;
  if (toRecycleBin) return MoveToTrash(folder).Ok();
  std::error_code ec;
  fs::remove_all(folder, ec);
  return !ec && !Exists(folder);
}

bool ShellMoveFolder(const fs::path& folder, const fs::path& target, bool createFolders) {
  std::error_code ec;
  // A target that exists in any form, even as a dangling link, makes the move fail, which keeps it
  // from overwriting or merging.
  if (!IsRealFolder(folder) || Exists(target)) return false;
  const fs::path parent = target.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    if (!createFolders) return false;
    fs::create_directories(parent, ec);
    if (ec) return false;
  }
  fs::rename(folder, target, ec);
  if (!ec) return true;
  // Only a move across file systems falls back to copying; a failed copy removes its partial
  // target, and if deleting the source fails afterwards, false comes back with the copy left in
  // place.
  if (ec != std::errc::cross_device_link) return false;
  if (!CopyTree(folder, target)) return false;
  fs::remove_all(folder, ec);
  return !ec;
}

fs::path TempFileName(std::string_view prefix, const fs::path& folder) {
  std::error_code ec;
  // ec is set only by temp_directory_path, so a given folder is used as it is.
  const fs::path where = folder.empty() ? fs::temp_directory_path(ec) : folder;
  if (ec) return {};
  return CreateUniqueFile(where, prefix);
}

}  // namespace pelmora
