#pragma once
// A data folder in a temporary directory with the engine's shared services
// (a scripted front end, a fixed clock, the log, the dialog flags, an
// in-memory keyring, default global settings, the progress window and an HTTP
// client) and a project store on them.

#include <filesystem>
#include <memory>
#include <string>

#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "base/EngineServices.h"
#include "base/ProgramFlags.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "testing/ScriptedFrontend.h"
#include "log/ActivityLog.h"
#include "base/Clock.h"
#include "log/DialogFlags.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "project/ProjectStore.h"

namespace pelmora::testing {

struct ProjectWorld {
  explicit ProjectWorld(UiLanguage language = UiLanguage::German)
      : dataFolder(MakeTempFolder("projects") / "data"),
        clock(LocalDateTime{2007, 9, 18, 14, 3, 59}),
        log(ui, clock, [] { return std::filesystem::path(); }) {
    std::filesystem::create_directories(dataFolder);
    store = std::make_unique<ProjectStore>(ProjectEnvironment{Services(), dataFolder, language});
  }
  ~ProjectWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder.parent_path(), ignored);
  }
  ProjectWorld(const ProjectWorld&) = delete;
  ProjectWorld& operator=(const ProjectWorld&) = delete;

  // A second store on the same data folder, as a later program start would have.
  std::unique_ptr<ProjectStore> Restart(UiLanguage language) {
    return std::make_unique<ProjectStore>(ProjectEnvironment{Services(), dataFolder, language});
  }

  EngineServices Services() {
    return {ui, log, dialogFlags, flags, clock, secrets, settings, progress, http};
  }

  std::filesystem::path Folder(const std::string& name) const { return dataFolder / name; }

  bool Logged(const std::string& text) const {
    for (const std::string& line : log.WindowLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path dataFolder;
  ScriptedFrontend ui;
  FixedClock clock;
  ActivityLog log;
  TDSAQuarnelStorage dialogFlags;
  MemorySecretStore secrets;
  ProgramFlags flags;
  GlobalSettings settings;
  ProgressWindow progress{ui, flags};
  HttpClient http;
  std::unique_ptr<ProjectStore> store;
};

}  // namespace pelmora::testing
