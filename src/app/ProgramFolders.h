#pragma once
// The program's folders, fixed at start-up: the program folder (the
// executable's), the data folder (options.ini, the shared templates, one
// folder per project), the logs folder and the help folder.

#include <filesystem>
#include <optional>

namespace pelmora {

struct ProgramFolders {
  std::filesystem::path programFolder;
  std::filesystem::path dataFolder;
  std::filesystem::path appDataFolder;  // the per-user application-data folder
  std::filesystem::path helpFolder;
  // Set: the logs folder, whatever exists beside the program (a front end that
  // keeps everything it writes in one folder names it here).
  std::optional<std::filesystem::path> fixedLogsFolder;

  // The logs folder, found anew on every call: fixedLogsFolder when set, else
  // the program folder's "logs/" when it exists, else <appData>/Pelmora/logs/;
  // created when missing (errors ignored).
  std::filesystem::path LogsFolder() const;
  // help folder + language code + ".chm" ("de" for German).
  std::filesystem::path HelpFile(int language) const;
  // The help pages of a language: help folder + language code ("de").
  std::filesystem::path HelpLanguageFolder(int language) const;
};

// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share;
// the program folder when neither can be told.
std::filesystem::path DefaultAppDataFolder(const std::filesystem::path& programFolder);

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// Where an installed program keeps its shipped files: <prefix>/share/pelmora/
// beside <prefix>/bin/ (relative, so that any install prefix works).
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// Where a shipped folder (relative path, e.g. "data-skel") is: next to the
// executable, else in the installed data folder, else in one of the
// executable's parents up to the source tree (for builds run from their build
// folder). Nothing when none is found.
std::optional<std::filesystem::path> FindShippedFolder(const std::filesystem::path& programFolder,
                                                       const std::filesystem::path& relative);

// Where the shipped data-skel/ is (FindShippedFolder).
std::optional<std::filesystem::path> FindDataSkel(const std::filesystem::path& programFolder);

// Where the shipped help/ is: the program folder's "help/" when it exists,
// else the installed data folder's "help/", else the first "help/" with German
// pages found up the parents (builds run from their build folder find the
// source tree's); nothing when none is found.
std::optional<std::filesystem::path> FindHelpFolder(const std::filesystem::path& programFolder);

// Finds the folders. The data folder is dataFolderOverride when given, else
// programFolder/data/ when it exists, else appData/Pelmora/data/. A data folder
// that does not exist yet is created and filled with the files of data-skel
// (all levels); failures here are not reported, they show when files are used.
// The help folder is FindHelpFolder's, else programFolder/help/.
ProgramFolders DetermineProgramFolders(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& appDataFolder,
                                       const std::optional<std::filesystem::path>& dataFolderOverride = {});

}  // namespace pelmora
