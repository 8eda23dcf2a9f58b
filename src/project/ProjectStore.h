#pragma once
// Opening, creating, committing, writing, renaming and deleting projects, and
// the list of projects in the data folder. Exactly one project is open at a
// time; the store owns it.
//
// Errors that the program's error handler reports (an invalid document, a
// failed conversion or write) are handed to AppException here, so front ends
// see them as the error box; the calls then return false.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/EngineServices.h"
#include "platform/ErrorName.h"
#include "project/Project.h"

namespace pelmora {

class ActivityLog;
class Clock;
class Frontend;
class ProgramFlags;
class SecretStore;
class TDSAQuarnelStorage;

// A project name that would not name a folder of its own below the data folder.
class EProjectNameError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EProjectNameError"; }
  using std::runtime_error::runtime_error;
};

// A project document that could not be taken over after it was read (its
// layout or values do not fit); opening reports it through the error handler.
class EProjectError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EProjectError"; }
  using std::runtime_error::runtime_error;
};

// The data folder + name (or "default" for the empty name) + "/". Throws
// EProjectNameError for names that are refused (dots only, or holding a
// forbidden character), so no project path ever leaves the data folder.
std::filesystem::path ProjectFolder(const std::filesystem::path& dataFolder, std::string_view name);

// The names of the data folder's subfolders (one level), sorted without
// regard to letter case, in Windows-1252.
std::vector<std::string> ListProjectNames(const std::filesystem::path& dataFolder);

// What the store works with: the shared services (owned by the application
// and the session) plus the data folder and the interface language.
struct ProjectEnvironment : EngineServices {
  std::filesystem::path dataFolder;
  UiLanguage language;
};

class ProjectStore {
 public:
  explicit ProjectStore(ProjectEnvironment environment);

  Project& Current() { return project_; }
  const Project& Current() const { return project_; }
  const ProjectEnvironment& Environment() const { return env_; }

  // The project name box: its text and the sorted list of projects.
  const std::string& ProjectName() const { return nameBox_; }
  const std::vector<std::string>& ProjectList() const { return projectList_; }
  bool IsInProjectList(std::string_view name) const;

  // Refills the list from the data folder and selects the remembered name;
  // when it is gone, selects the first entry and opens it.
  void FillProjectList();
  // A change of the name box by the user: the forbidden characters are
  // dropped, then the project of that name is opened.
  bool ChangeProjectName(std::string_view typed);
  // Selects a name without opening it (start-up chooses before opening).
  void SelectProjectName(std::string_view name) { nameBox_ = std::string(name); }

  // Opens the project named in the name box. False when opening ended with an
  // error (already reported); the project is then half-filled or new. A
  // project.xml that cannot be read as a whole is refused: the project shows
  // defaults, and committing or writing it fails until another one is opened.
  bool OpenProject();
  // Every setting at its default and an empty document (version 1.3.2).
  void SetNewProjectDefaults();
  // Copies the settings and lists into the document, creating the project
  // folder and missing elements. Throws on a folder that cannot be created,
  // and EProjectError for a project whose document was refused.
  void CommitProjectSettings();
  // Writes project.xml as a whole, keeping the file it replaces as
  // project.xml.bak, and clears ProjectModified. Throws on failure (and for a
  // refused document); the old file is then intact and ProjectModified stays set.
  void WriteProjectDocument();
  // The command "Speichern": commit, then write; errors go to the error
  // handler. True when the file was written.
  bool SaveProject();

  // "Projekt umbenennen": asks for the new name, then RenameProject.
  bool AskAndRenameProject();
  // Moves the project folder to the new name and opens it there.
  bool RenameProject(std::string_view newName);
  // "Projekt löschen": the three-button question, then DeleteProjectFolder.
  bool AskAndDeleteProject();
  // Deletes the open project's folder (into the trash or for good), drops it
  // from the list and opens the first remaining project.
  bool DeleteProjectFolder(bool toTrash);

  // The website address check before download, copy, generation and link
  // insertion; appends "/" to the address.
  bool CheckWebsiteAddress();

  // Whether the open project's folder exists (the rename and delete commands
  // are enabled only then).
  bool ProjectFolderExists() const;

 private:
  // While OperationRunning is set the open project is in use (the upload's
  // workers read and stamp its document): switching, renaming and deleting
  // are refused with a message that says why. True when refused.
  bool RefusedWhileOperationRuns(std::string_view action);
  bool OpenNamedProject();
  // Reports a project.xml that could not be read and leaves the project
  // refused (defaults on screen, nothing written).
  void RefuseDocument(const std::filesystem::path& document, const std::exception& error);
  // Throws EProjectError when the open project's document was refused.
  void ThrowIfRefused() const;
  void ResolvePassword();
  std::string PasswordForDocument();
  void ReportError(const std::exception& error);
  void ReportError(std::string_view typeName, std::string_view message);

  ProjectEnvironment env_;
  Project project_;
  std::string nameBox_;
  std::vector<std::string> projectList_;
};

}  // namespace pelmora
