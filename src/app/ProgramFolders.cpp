/*
 * Works out where the program reads and writes by probing the file system relative to the
 * executable. DetermineProgramFolders runs once, choosing each folder from a fixed order of
 * candidates and seeding a new data folder from the shipped data-skel. ProgramFolders then derives
 * the logs folder and the language-specific help paths from the stored folders. FindShippedFolder
 * and FindHelpFolder share one search order: next to the executable, then the installed share
 * folder, then the program folder and its parents.
 */
#include "app/ProgramFolders.h"

#include <system_error>

#include "app/Language.h"
#include "formats/FileHelpers.h"
#include "platform/XdgFolders.h"

namespace pelmora {
namespace {

constexpr const char* kVendorFolder = "Pelmora";
// The number of folders the upward search tests: the program folder and up to four of its parents.
constexpr int kSkelSearchLevels = 5;

// An error counts as no folder, so an unreadable or missing path is simply skipped.
bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path ProgramFolders::LogsFolder() const {
  std::filesystem::path folder;
  if (fixedLogsFolder) {
    folder = *fixedLogsFolder;
  } else {
    const std::filesystem::path beside = programFolder / "logs";
    // This folder already exists, so it is returned without any attempt to create it.
    if (IsFolder(beside)) return beside;
    folder = appDataFolder / kVendorFolder / "logs";
  }
  std::error_code ec;
  // Creation errors are ignored; the path is returned even if it could not be made.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::filesystem::path ProgramFolders::HelpFile(int language) const {
  return helpFolder / (HelpLanguageCode(language) + ".chm");
}

std::filesystem::path ProgramFolders::HelpLanguageFolder(int language) const {
  return helpFolder / HelpLanguageCode(language);
}

std::filesystem::path DefaultAppDataFolder(const std::filesystem::path& programFolder) {
  std::filesystem::path folder = XdgDataHome();
  return folder.empty() ? programFolder : folder;
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running executable. When it cannot be read, the
  // current working directory is used instead, and if that fails too the result is an empty path.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder) {
  // lexically_normal folds the ".." without touching the disk: "/usr/bin" gives
  // "/usr/share/pelmora".
  return (programFolder / ".." / "share" / "pelmora").lexically_normal();
}

std::optional<std::filesystem::path> FindShippedFolder(const std::filesystem::path& programFolder,
                                                       const std::filesystem::path& relative) {
  // The installed copy comes before the parents: a program installed below a
  // source tree must not pick up that tree's files.
  if (IsFolder(programFolder / relative)) return programFolder / relative;
  if (IsFolder(InstalledDataFolder(programFolder) / relative)) return InstalledDataFolder(programFolder) / relative;
  std::filesystem::path folder = programFolder;
  // The loop tests the program folder first, then its parents. It stops after kSkelSearchLevels
  // folders, or at the root, where parent_path returns the same path. Example: from /a/b/build it
  // tests /a/b/build, /a/b, /a and /.
  for (int level = 0; level < kSkelSearchLevels && !folder.empty(); ++level) {
    if (IsFolder(folder / relative)) return folder / relative;
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindDataSkel(const std::filesystem::path& programFolder) {
  return FindShippedFolder(programFolder, "data-skel");
}

std::optional<std::filesystem::path> FindHelpFolder(const std::filesystem::path& programFolder) {
  if (IsFolder(programFolder / "help")) return programFolder / "help";
  if (IsFolder(InstalledDataFolder(programFolder) / "help")) return InstalledDataFolder(programFolder) / "help";
  std::filesystem::path folder = programFolder;
  for (int level = 0; level < kSkelSearchLevels && !folder.empty(); ++level) {
    // German is always shipped; a stray "help" folder without it is not ours.
    if (IsFolder(folder / "help" / "de")) return folder / "help";
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

ProgramFolders DetermineProgramFolders(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& appDataFolder,
                                       const std::optional<std::filesystem::path>& dataFolderOverride) {
  ProgramFolders folders;
  folders.programFolder = programFolder;
  // An empty appDataFolder means the program folder also holds the per-user files.
  folders.appDataFolder = appDataFolder.empty() ? programFolder : appDataFolder;
  // On a case-sensitive file system the help folder keeps the program
  // folder's spelling.
  folders.helpFolder = FindHelpFolder(programFolder).value_or(programFolder / "help");

  if (dataFolderOverride)
    folders.dataFolder = *dataFolderOverride;
  else if (IsFolder(programFolder / "data"))
    folders.dataFolder = programFolder / "data";
  else
    folders.dataFolder = folders.appDataFolder / kVendorFolder / "data";

  // Only a data folder that does not exist yet gets filled. An existing folder keeps its files
  // untouched, even if it is empty.
  if (!IsFolder(folders.dataFolder)) {
    std::error_code ec;
    std::filesystem::create_directories(folders.dataFolder, ec);
    // Without a data-skel the new folder stays empty.
    if (const auto skel = FindDataSkel(programFolder)) CopyFolderContents(*skel, folders.dataFolder);
  }
  return folders;
}

}  // namespace pelmora
