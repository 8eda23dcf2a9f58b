/*
 * Runs the doorway upload, driven from the user-interface thread. DoorwayUploadClick checks the
 * settings and the operation guard, loads every file of the doorway folder into the queue and the
 * not-uploaded list, and starts one TFtpUploadThread per connection, but never more workers than
 * files. Workers pull paths with TakeNextFile, count results under mutex_, and post each finished
 * file to PostFinishedFile, whose lambda stamps the record on the user-interface thread.
 * WorkerFinished counts the workers down, and the last one calls ReportRun, which sums up, writes
 * the project document and calls RestoreAfterUpload to release the window and the guard.
 */
#include "publishing/FtpUpload.h"

#include <algorithm>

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

// closing_ is set first so that TakeNextFile hands out nothing more and every later hand-over
// skips its work. AbortTransfer interrupts the file in hand, where a cancel would wait for it to
// finish. The three resets only matter when no report ran, because RestoreAfterUpload has already
// cleared them otherwise.
FtpUpload::~FtpUpload() {
  RequireUiThread(env_.ui, "FtpUpload::~FtpUpload");
  if (running_.load()) {
    closing_.store(true);
    for (auto& worker : uploadWorkers_) {
      worker->RequestStop();
      worker->AbortTransfer();
    }
  }
  JoinWorkers();
  logHold_.reset();
  cancelHook_.reset();
  operation_.reset();
}

// All three flags always change together, and the listener hears about every change.
void FtpUpload::SetWindowState(bool enabled) {
  window_.doorwayUploadEnabled = enabled;
  window_.pageControlEnabled = enabled;
  window_.waitHookEnabled = enabled;
  if (windowListener_) windowListener_();
}

// Empty host or user refuses silently, while a protocol refusal is logged and boxed. Both checks
// come before the guard is taken, so neither one needs releasing.
UploadStart FtpUpload::DoorwayUploadClick() {
  RequireUiThread(env_.ui, "FtpUpload::DoorwayUploadClick");
  ProjectSettings& settings = env_.store.Current().settings;
  if (settings.Text(Setting::FtpHost).empty() || settings.Text(Setting::FtpUser).empty())
    return UploadStart::Refused;
  if (const auto refusal = ProtocolRefusal(settings)) {
    env_.log.LogLine(*refusal, {.NewParagraph = true, .BlankAfter = true});
    ShowOkBox(env_.ui, MessageKind::Error, *refusal);
    return UploadStart::Refused;
  }
  std::optional<OperationGuard> operation = OperationGuard::TryBegin(env_.flags);
  if (!operation) return UploadStart::Refused;
  // Threads from the previous run have reported but stay in uploadWorkers_ until this join
  // collects them.
  JoinWorkers();  // the threads of the previous run have ended; collect them
  operation_.emplace(std::move(*operation));

  // The path gets its trailing slash and is saved before remoteBase_ copies it, so workers can
  // append relative paths directly.
  settings.SetText(Setting::FtpPath, EnsureTrailingSlash(settings.Text(Setting::FtpPath), true));
  env_.store.SaveProject();
  SetWindowState(false);

  host_ = settings.Text(Setting::FtpHost);
  env_.log.LogLine(FormatMessage(Tr(texts::kUploadStarting), {host_}),
                   {.NewParagraph = true, .BlankAfter = true});
  env_.progress.SetPosition(0);
  env_.progress.ShowBar(true);
  env_.progress.SetText(FormatMessage(Tr(texts::kUploadProgress), {host_}));
  env_.progress.Show();

  // Only workers clear this flag, so a run in which no worker logs in reports NoConnection.
  noConnectionYet_.store(true);
  outcome_.reset();
  Project& project = env_.store.Current();
  env_.log.LogLine(Tr(texts::kSearchingFiles), {.NewParagraph = true});
  std::vector<std::string> files = ListUploadFiles(project.DoorwayFolder());
  total_ = static_cast<int>(files.size());
  {
    MutexLock lock(mutex_);
    // The list starts with every file and CountUploaded removes each one that went up, so what
    // remains is the error list.
    notUploadedList_ = NotUploadedList(files);
    uploaded_ = 0;
    uploadErrorCount_ = 0;
    untrustedCertificate_.clear();
    certificateRefused_ = false;
  }
  {
    MutexLock lock(mutex_);
    uploadQueue_ = UploadQueue(std::move(files));
  }
  env_.log.LogLine(Tr(texts::kDone), {.BlankAfter = true});
  env_.progress.SetMaximum(total_);

  // Both record lists exist before any RecordAttempt looks files up in them.
  project.Root().Items().FindOrAddElement("doorway_files");
  project.Root().Items().FindOrAddElement("doorway_website");

  // With 4 connections and 2 files, 2 workers start. With 0 files the result is 0, and
  // RestoreAfterUpload must still run to release the guard taken above.
  const int workers = std::min(settings.Int(Setting::FtpConnections), total_);
  if (workers <= 0) {
    RestoreAfterUpload();
    env_.log.LogLine(Tr(texts::kNoFilesToUpload), {.NewParagraph = true, .BlankAfter = true});
    return UploadStart::NothingToUpload;
  }

  // These fields are fixed before running_ and Start, and workers read them without the mutex.
  // connections_ keeps the configured count even when fewer workers start.
  doorwayFolder_ = project.DoorwayFolder();
  remoteBase_ = settings.Text(Setting::FtpPath);
  connections_ = settings.Int(Setting::FtpConnections);
  running_.store(true);
  localFileRemover_ = std::make_unique<LocalFileRemover>();
  for (int threadNo = 1; threadNo <= workers; ++threadNo)
    uploadWorkers_.push_back(std::make_unique<TFtpUploadThread>(*this, threadNo));
  // The counter is set before any Start, so an early WorkerFinished cannot bring it to zero too
  // soon.
  runningWorkerCount_ = workers;
  logHold_.emplace(env_.log);
  // Cancel only asks the workers to stop after the file in hand. It never aborts a transfer.
  cancelHook_.emplace(env_.flags, [this] {
    for (auto& worker : uploadWorkers_) worker->RequestStop();
  });
  for (auto& worker : uploadWorkers_) worker->Start();
  return UploadStart::Started;
}

// Take returns nothing once the queue is empty, and the empty string tells the worker to end.
std::string FtpUpload::TakeNextFile(int threadNo) {
  if (closing_.load()) return {};
  MutexLock lock(mutex_);
  std::optional<std::string> next = uploadQueue_.Take(NextFileIndex(uploadQueue_.Count(), connections_, threadNo));
  return next ? std::move(*next) : std::string();
}

void FtpUpload::PostFinishedFile(std::vector<std::pair<std::string, LogOptions>> lines, std::string file,
                                 bool uploaded) {
  // The weak pointer lets the posted lambda skip its work when this object is destroyed before the
  // user-interface thread runs it. The log lines go out before the record is stamped.
  env_.ui.PostToUiThread([this, alive = std::weak_ptr<char>(alive_), lines = std::move(lines),
                          file = std::move(file), uploaded] {
    if (alive.expired()) return;  // the owner has gone
    for (const auto& [line, options] : lines) PostLog(line, options);
    RecordAttempt(file, uploaded);
  });
}

// Every attempt advances the bar. A file found in neither doorway_files nor doorway_website only
// advances it, and a stamp sets modified so ReportRun's write keeps it.
void FtpUpload::RecordAttempt(const std::string& currentFile, bool uploaded) {
  RequireUiThread(env_.ui, "FtpUpload::RecordAttempt");
  if (closing_.load()) return;
  env_.progress.Advance();
  if (!uploaded) return;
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
  RequireUiThread(env_.ui, "FtpUpload::WorkerFinished");
  // finished_ makes a second call for the same worker a no-op, so the count never drops twice.
  // While closing, nothing counts down and no report runs.
  if (worker.finished_) return;
  if (!closing_.load() && --runningWorkerCount_ == 0) ReportRun();
  if (worker.client_->Connected()) worker.client_->Disconnect();
  worker.finished_ = true;
}

void FtpUpload::ReportRun() {
  UploadOutcome outcome;
  // No connection is checked before cancel, so a cancelled run that never logged in reports
  // NoConnection. Worked case: 10 files, 3 uploaded, 2 failed and 5 left untaken give 7 errors.
  const bool noConnection = noConnectionYet_.load();
  const bool cancelled = env_.flags.CancelRequested.load();
  outcome.total = total_;
  {
    MutexLock lock(mutex_);
    // Files that no worker took, because every worker ended on a failure,
    // are not uploaded either: they count like any other failed file (they
    // are on the list already).
    if (!cancelled && !noConnection) uploadErrorCount_ += static_cast<int>(uploadQueue_.Count());
    outcome.errors = uploadErrorCount_;
    outcome.uploaded = uploaded_;
    outcome.notUploaded = notUploadedList_.Text();
    outcome.untrustedCertificate = untrustedCertificate_;
  }
  // This runs before the summary, so the guard and the log hold are already released when the box
  // appears.
  RestoreAfterUpload();

  const LogOptions section{.NewParagraph = true, .BlankAfter = true};
  if (noConnection) {
    outcome.result = UploadResult::NoConnection;
    const std::string text = FormatMessage(Tr(texts::kNoConnection), {host_});
    env_.log.LogLine(text, section);
    // The server answered but is not trusted yet: the front end asks about
    // its fingerprint, and a box about the internet connection would mislead.
    if (outcome.untrustedCertificate.empty()) ShowOkBox(env_.ui, MessageKind::Error, text);
  } else if (cancelled) {
    outcome.result = UploadResult::Cancelled;
    env_.log.LogLine(FormatMessage(Tr(texts::kUploadCancelled),
                                   {std::to_string(outcome.uploaded), std::to_string(outcome.total)}),
                     section);
  } else if (outcome.errors == 0) {
    outcome.result = UploadResult::Succeeded;
    env_.log.LogLine(Tr(texts::kUploadSucceeded), section);
  } else {
    outcome.result = UploadResult::Failed;
    env_.log.LogLine(FormatMessage(Tr(texts::kUploadErrors), {std::to_string(outcome.errors)}), section);
    const std::string box = FormatMessage(
        Tr(texts::kUploadErrorBox),
        {std::to_string(outcome.uploaded), std::to_string(outcome.total), CutErrorList(outcome.notUploaded)});
    ShowOkBox(env_.ui, MessageKind::Information, box);
  }

  // A failed write is only logged, leaving saved false. The outcome is still stored.
  try {
    env_.store.WriteProjectDocument();
    outcome.saved = true;
  } catch (const std::exception& error) {
    env_.log.LogError(error);
  }
  outcome_ = std::move(outcome);
  // running_ drops only after outcome_ is set, so anyone who sees Running() turn false finds this
  // run's LastOutcome.
  running_.store(false);
  if (finishedListener_) finishedListener_();
}

void FtpUpload::RestoreAfterUpload() {
  env_.progress.ShowBar(false);
  env_.progress.Hide();
  SetWindowState(true);
  {
    MutexLock lock(mutex_);
    uploadQueue_ = UploadQueue();
    notUploadedList_ = NotUploadedList();
  }
  logHold_.reset();
  cancelHook_.reset();
  // The guard is released last, after the queue, the list and the hooks are gone.
  operation_.reset();  // clears CancelRequested and OperationRunning
}

void FtpUpload::WaitUntilFinished() {
  RequireUiThread(env_.ui, "FtpUpload::WaitUntilFinished");
  // The last worker reports the run before it ends, so joining them all is
  // waiting for the report.
  JoinWorkers();
}

void FtpUpload::JoinWorkers() {
  // Each join handles the hand-overs of all workers while it waits.
  for (auto& worker : uploadWorkers_) worker->Join();
  // The vector is cleared so the destructor and the next run never join the same threads twice.
  uploadWorkers_.clear();
}

// Only the first fingerprint of a run is kept. Later callers get false and report nothing.
bool FtpUpload::NoteUntrustedCertificate(const std::string& fingerprint) {
  MutexLock lock(mutex_);
  if (certificateRefused_) return false;
  certificateRefused_ = true;
  untrustedCertificate_ = fingerprint;
  return true;
}

void FtpUpload::CountError() {
  MutexLock lock(mutex_);
  ++uploadErrorCount_;
}

// Each success both counts and leaves the error list.
void FtpUpload::CountUploaded(const std::string& relativePath) {
  MutexLock lock(mutex_);
  ++uploaded_;
  notUploadedList_.Remove(relativePath);
}

void FtpUpload::AddNotUploaded(std::string remotePath) {
  MutexLock lock(mutex_);
  notUploadedList_.Add(std::move(remotePath));
}

}  // namespace pelmora
