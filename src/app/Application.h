#pragma once
// The running program's core: folders, global settings, the activity log, the
// dialog-flag store, the program flags and the keyring, tied to one front end.
// Front ends create one Application and hand it to the code that does the
// work; nothing here is global.

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GlobalSettings.h"
#include "base/ProgramFlags.h"
#include "app/ProgramFolders.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"

namespace pelmora {

class Clock;
class Frontend;
class InstanceLock;
class SecretStore;

struct ApplicationOptions {
  std::filesystem::path programFolder;                   // empty: the executable's folder
  std::optional<std::filesystem::path> appDataFolder;    // unset: $XDG_DATA_HOME or ~/.local/share
  std::optional<std::filesystem::path> dataFolder;       // unset: found by the usual rule
  std::optional<std::filesystem::path> logsFolder;       // unset: found by the usual rule
  std::optional<std::filesystem::path> registryFile;     // unset: the per-user registry file
  const Clock* clock = nullptr;                          // unset: the system clock
  SecretStore* secretStore = nullptr;                    // unset: the Secret Service
  std::string commandLineProject;                        // the first command-line argument
  // When the program started (the splash rule measures from it); unset: now.
  std::optional<std::chrono::steady_clock::time_point> startTime;
};

class Application {
 public:
  // Runs the start-up steps that need no window: takes the instance lock,
  // chooses the language, finds the folders, reads options.ini and logs the
  // start.
  Application(Frontend& frontend, ApplicationOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Frontend& Ui() { return frontend_; }
  ProgramFlags& Flags() { return flags_; }
  const ProgramFolders& Folders() const { return folders_; }
  GlobalSettings& Settings() { return settings_; }
  ActivityLog& Log() { return *log_; }
  TDSAQuarnelStorage& DialogFlagStore() { return dialogFlags_; }
  SecretStore& Secrets() { return *secrets_; }
  const Clock& ClockSource() const { return *clock_; }
  int Language() const { return language_; }

  std::filesystem::path OptionsFile() const { return folders_.dataFolder / kOptionsFileName; }
  // Writes every global setting; errors propagate (SecretStoreError for the
  // password, std::runtime_error for the file).
  void SaveSettings();

  // The project to select at start-up from the project list: the
  // command-line argument when it is in the list, else [last] project when it
  // is, else the first entry; empty for an empty list.
  std::string ChooseStartProject(const std::vector<std::string>& projectList) const;

  // The project whose name is written to [last] project at the end (empty:
  // none selected, nothing written).
  void SetSelectedProject(std::string name) { selectedProject_ = std::move(name); }

  // Milliseconds since the start; the splash rule turns splash_screen on when
  // start-up took longer than 750 ms.
  void FinishStartup();

  // "&Deutsch" / "&English": stores the language for the next start; when it
  // differs from the one in use, says that a restart is needed.
  void SetLanguage(int language);

  // The one-time notice of the first start: shown (warning, OK) unless the
  // registry value "warning" is 1, which it is afterwards.
  void ShowOneTimeNotice();

  // Closing the main window: cancels a running operation, then, with unsaved
  // project changes, asks whether to save. Yes runs saveProject (closing only
  // when it succeeds), No closes, Cancel keeps the program open. True when
  // the program may close.
  bool ConfirmClose(bool projectModified, const std::function<bool()>& saveProject);

  // The end steps: log "Programm wird beendet...", delete old daily log files,
  // write splash_screen and [last] project. Errors are ignored. Runs once.
  // Every front end calls it when the program ends after a successful start;
  // one without windows has no splash window, so splash_screen is left as it is.
  enum class EndSteps { All, WithoutWindows };
  void Shutdown(EndSteps steps = EndSteps::All);

 private:
  std::filesystem::path RegistryFile() const;

  Frontend& frontend_;
  ApplicationOptions options_;
  std::unique_ptr<Clock> ownClock_;
  const Clock* clock_;
  std::unique_ptr<SecretStore> ownSecrets_;
  SecretStore* secrets_;
  std::unique_ptr<InstanceLock> instanceLock_;
  std::chrono::steady_clock::time_point startTime_;
  int language_ = 1031;
  ProgramFlags flags_;
  ProgramFolders folders_;
  GlobalSettings settings_;
  std::unique_ptr<ActivityLog> log_;
  TDSAQuarnelStorage dialogFlags_;
  std::string selectedProject_;
  bool shutDown_ = false;
};

}  // namespace pelmora
