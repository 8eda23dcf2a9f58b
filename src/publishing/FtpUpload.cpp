#include "publishing/FtpUpload.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Frontend.h"
#include "app/ProgressWindow.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLNode.h"
#include "base/Clock.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingTexts.h"
#include "publishing/TFtpUploadThread.h"
#include "publishing/UploadPlan.h"

namespace pelmora {

FtpUpload::FtpUpload(PublishingEnvironment env) : env_(std::move(env)) {}

FtpUpload::~FtpUpload() {
  const bool wasRunning = running_.load();
  if (wasRunning) {
    closing_.store(true);
    terminated_.store(true);
    for (auto& worker : uploadWorkers_) worker->AbortTransfer();
  }
  JoinWorkers();
  if (wasRunning) {
    cancelHook_.reset();
    env_.flags.CancelRequested.store(false);
    env_.flags.OperationRunning.store(false);
  }
}

void FtpUpload::SetWindowState(bool enabled) {
  window_.doorwayUploadEnabled = enabled;
  window_.pageControlEnabled = enabled;
  window_.waitHookEnabled = enabled;
  if (windowListener_) windowListener_();
}

UploadStart FtpUpload::DoorwayUploadClick() {
  if (env_.flags.OperationRunning.load()) return UploadStart::Refused;
  ProjectSettings& settings = env_.store.Current().settings;
  if (settings.Text(Setting::FtpHost).empty() || settings.Text(Setting::FtpUser).empty())
    return UploadStart::Refused;
  JoinWorkers();  // the threads of the previous run have ended; collect them

  env_.flags.CancelRequested.store(false);
  env_.flags.OperationRunning.store(true);
  settings.SetText(Setting::FtpPath, EnsureTrailingSlash(settings.Text(Setting::FtpPath), true));
  env_.store.SaveProject();
  SetWindowState(false);

  host_ = settings.Text(Setting::FtpHost);
  env_.log.LogLine(FormatMessage(texts::kUploadStarting, {host_}),
                   {.NewParagraph = true, .BlankAfter = true});
  env_.progress.SetPosition(0);
  env_.progress.ShowBar(true);
  env_.progress.SetText(FormatMessage(texts::kUploadProgress, {host_}));
  env_.progress.Show();

  noConnectionYet_.store(true);
  terminated_.store(false);
  outcome_.reset();
  Project& project = env_.store.Current();
  env_.log.LogLine(texts::kSearchingFiles, {.NewParagraph = true});
  std::vector<std::string> files = ListUploadFiles(project.DoorwayFolder());
  total_ = static_cast<int>(files.size());
  {
    std::lock_guard lock(mutex_);
    notUploadedList_ = NotUploadedList(files);
    uploaded_ = 0;
    uploadErrorCount_ = 0;
  }
  uploadQueue_ = UploadQueue(std::move(files));
  env_.log.LogLine(texts::kDone, {.BlankAfter = true});
  env_.progress.SetMaximum(total_);

  project.Root().Items().FindOrAddElement("doorway_files");
  project.Root().Items().FindOrAddElement("doorway_website");

  const int workers = std::min(settings.Int(Setting::FtpConnections), total_);
  if (workers <= 0) {
    RestoreAfterUpload();
    env_.log.LogLine(texts::kNoFilesToUpload, {.NewParagraph = true, .BlankAfter = true});
    return UploadStart::NothingToUpload;
  }

  doorwayFolder_ = project.DoorwayFolder();
  remoteBase_ = settings.Text(Setting::FtpPath);
  running_.store(true);
  for (int threadNo = 1; threadNo <= workers; ++threadNo)
    uploadWorkers_.push_back(std::make_unique<TFtpUploadThread>(*this, threadNo));
  runningWorkerCount_ = workers;
  cancelHook_.emplace(env_.flags, [this] { terminated_.store(true); });
  for (auto& worker : uploadWorkers_) worker->Start();
  return UploadStart::Started;
}

std::string FtpUpload::FetchNextFile(int threadNo) {
  if (closing_.load()) return {};
  try {
    const int connections = env_.store.Current().settings.Int(Setting::FtpConnections);
    std::optional<std::string> next =
        uploadQueue_.Take(NextFileIndex(uploadQueue_.Count(), connections, threadNo));
    return next ? std::move(*next) : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

void FtpUpload::RecordAttempt(const std::string& currentFile) {
  if (closing_.load()) return;
  env_.progress.Advance();
  const std::string url = FileRecordKey(currentFile);
  Project& project = env_.store.Current();
  TXMLElementClass* record = project.DoorwayFiles().Find(url);
  if (record == nullptr) record = project.DoorwayWebsite().Find(url);
  if (record == nullptr) return;
  record->Attrs().Set("upload", UploadStampText(env_.clock.Now()));
  project.modified = true;
}

void FtpUpload::PostLog(const std::string& text, LogOptions options) {
  if (!closing_.load()) env_.log.LogLine(text, options);
}

void FtpUpload::WorkerFinished(TFtpUploadThread& worker) {
  if (worker.finished_) return;
  if (!closing_.load() && --runningWorkerCount_ == 0) ReportRun();
  if (worker.client_.Connected()) worker.client_.Disconnect();
  worker.finished_ = true;
}

void FtpUpload::ReportRun() {
  UploadOutcome outcome;
  const bool noConnection = noConnectionYet_.load();
  const bool cancelled = env_.flags.CancelRequested.load();
  outcome.total = total_;
  {
    std::lock_guard lock(mutex_);
    outcome.errors = uploadErrorCount_;
    outcome.uploaded = uploaded_;
    outcome.notUploaded = notUploadedList_.Text();
  }
  RestoreAfterUpload();

  const LogOptions section{.NewParagraph = true, .BlankAfter = true};
  if (noConnection) {
    outcome.result = UploadResult::NoConnection;
    const std::string text = FormatMessage(texts::kNoConnection, {host_});
    env_.log.LogLine(text, section);
    ShowOkBox(env_.ui, MessageKind::Error, text);
  } else if (cancelled) {
    outcome.result = UploadResult::Cancelled;
    env_.log.LogLine(FormatMessage(texts::kUploadCancelled,
                                   {std::to_string(outcome.uploaded), std::to_string(outcome.total)}),
                     section);
  } else if (outcome.errors == 0) {
    outcome.result = UploadResult::Succeeded;
    env_.log.LogLine(texts::kUploadSucceeded, section);
  } else {
    outcome.result = UploadResult::Failed;
    env_.log.LogLine(FormatMessage(texts::kUploadErrors, {std::to_string(outcome.errors)}), section);
    const std::string box = FormatMessage(
        texts::kUploadErrorBox,
        {std::to_string(outcome.uploaded), std::to_string(outcome.total), CutErrorList(outcome.notUploaded)});
    ShowOkBox(env_.ui, MessageKind::Information, box);
  }

  try {
    env_.store.WriteProjectDocument();
    outcome.saved = true;
  } catch (const std::exception& error) {
    env_.log.LogError(error);
  }
  outcome_ = std::move(outcome);
  {
    std::lock_guard lock(finishedMutex_);
    running_.store(false);
  }
  finished_.notify_all();
}

void FtpUpload::RestoreAfterUpload() {
  env_.progress.ShowBar(false);
  env_.progress.Hide();
  SetWindowState(true);
  uploadQueue_ = UploadQueue();
  {
    std::lock_guard lock(mutex_);
    notUploadedList_ = NotUploadedList();
  }
  cancelHook_.reset();
  env_.flags.CancelRequested.store(false);
  env_.flags.OperationRunning.store(false);
}

void FtpUpload::WaitUntilFinished() {
  while (running_.load()) {
    env_.ui.ProcessPendingEvents();
    std::unique_lock lock(finishedMutex_);
    finished_.wait_for(lock, std::chrono::milliseconds(2), [this] { return !running_.load(); });
  }
  JoinWorkers();
}

void FtpUpload::JoinWorkers() {
  for (auto& worker : uploadWorkers_) {
    // A worker may still wait for a hand-over to this thread.
    while (!worker->Ended()) {
      env_.ui.ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker->Join();
  }
  uploadWorkers_.clear();
}

void FtpUpload::CountError() {
  std::lock_guard lock(mutex_);
  ++uploadErrorCount_;
}

void FtpUpload::CountUploaded(const std::string& relativePath) {
  std::lock_guard lock(mutex_);
  ++uploaded_;
  notUploadedList_.Remove(relativePath);
}

void FtpUpload::AddNotUploaded(std::string remotePath) {
  std::lock_guard lock(mutex_);
  notUploadedList_.Add(std::move(remotePath));
}

}  // namespace pelmora
