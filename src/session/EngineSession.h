#pragma once
// The engine as one front end uses it: the application core, the project
// store with the one open project, the shared progress window, the main HTTP
// client, the global typo list in memory and the upload, wired together once.
// The command line makes one per command; the windows make one for the life
// of the main window. Operations get their references from here instead of
// assembling them, so every front end wires the engine the same way.
//
// Ownership: the session owns everything it hands out; references stay valid
// for the session's life. The front end (Frontend) and, when given, the clock
// and secret store of the options belong to the caller and must outlive it.
//
// Threads: every call belongs to the user-interface thread. The upload's
// workers never call the session; they reach the project and the log only
// through the front end's hand-over. The destructor first ends a running
// upload (its workers are joined there), then releases the store and the
// application, so no worker outlives what it writes to.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/AcquisitionContext.h"
#include "app/Application.h"
#include "app/ProgressWindow.h"
#include "keywords/BestPage.h"
#include "keywords/KeywVariations.h"
#include "keywords/KeywordBrowseLoop.h"
#include "platform/HttpClient.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingEnvironment.h"

namespace pelmora {

class FtpUpload;
class KeywordList;
class RunRandom;
class TypoList;
struct GroupAssignServices;

class EngineSession {
 public:
  // Runs the application's start-up steps without windows (instance lock,
  // language, folders, options.ini, the first log lines) and builds the
  // store, which opens no project yet.
  EngineSession(Frontend& frontend, ApplicationOptions options);
  ~EngineSession();
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  Application& App() { return app_; }
  // What every operation shares; its bundles are built from this.
  const EngineServices& Services() const { return services_; }
  Frontend& Ui() { return app_.Ui(); }
  ProjectStore& Store() { return store_; }
  ProgressWindow& Progress() { return progress_; }
  // The main client: its cookies last as long as the session.
  HttpClient& Http() { return http_; }
  const std::filesystem::path& DataFolder() const { return app_.Folders().dataFolder; }

  // The global typo list (mistakes.xml with mistakes.add), loaded on first
  // use and kept; SaveTypos writes it back.
  TypoList& Typos();
  void SaveTypos();
  // "Neu laden": reads the files again, discarding unsaved changes; the list
  // stays as it was when the file cannot be read.
  void ReloadTypos(bool windowVisible);

  // The keyword list of the open project, made on first use: every view,
  // dialog and operation of a front end shares it, so its listeners hear
  // every change. After another project opened, call its Reload().
  KeywordList& Keywords();
  // For BrowseAllKeywords: the shared progress window, the search address of
  // the global settings and the open project's language code.
  KeywordBrowseEnvironment KeywordBrowse();

  // The references of each kind of operation; built once, so a front end
  // never assembles them itself.
  AcquisitionContext& Acquisition() { return acquisition_; }
  const BestPageEnvironment& BestPage() const { return bestPage_; }
  const KeywVariationsEnvironment& Research() const { return research_; }
  GroupAssignServices GroupAssign(RunRandom& random);
  // The upload and the removal; the password given for this run (standard
  // input, environment) applies to both. Never logged.
  PublishingEnvironment Publishing();
  void SetFtpPasswordForRun(std::optional<std::string> password) { ftpPassword_ = std::move(password); }

  // The upload of the open project, made on first use.
  FtpUpload& Upload();

  // The global setting log_file_contents, as the generation and the link
  // insertion take it.
  bool LogFileContents();

 private:
  Application app_;
  ProgressWindow progress_;
  HttpClient http_;
  EngineServices services_;
  ProjectStore store_;
  AcquisitionContext acquisition_;
  BestPageEnvironment bestPage_;
  KeywVariationsEnvironment research_;
  std::optional<std::string> ftpPassword_;
  std::unique_ptr<TypoList> typos_;
  std::unique_ptr<KeywordList> keywords_;
  // Last, so that it ends first: its workers may still hand work to the store.
  std::unique_ptr<FtpUpload> upload_;
};

}  // namespace pelmora
