#pragma once
// The FTP upload of the doorway folder: everything in it goes to the server
// over 1 to 10 connections, one worker thread (TFtpUploadThread) each; a file
// that went up is deleted locally, and every attempt stamps the file's record
// with the time. The main window owns one FtpUpload; the command line too.
//
// Threads. DoorwayUploadClick, WaitUntilFinished and the destructor run on
// the user-interface thread (checked: RequireUiThread). Workers take their
// next file from the queue under mutex_, post each finished file's log lines
// and record to that thread without waiting (Frontend::PostToUiThread), and
// hand their other log lines and WorkerFinished over and wait
// (Frontend::RunOnUiThread); a worker's hand-overs run in the order it made
// them, so its files are recorded before it reports. The project document,
// the progress window and the log are only ever touched on that thread.
// What workers change themselves (the queue, the error list and the
// counters) is guarded by mutex_.
//
// The run holds the operation guard (OperationRunning) from the start until
// RestoreAfterUpload; Cancel asks every worker to stop after the file in hand.
//
// Lifetime. The object must outlive its run: the destructor cancels a run
// still going, aborts the workers' transfers and waits for them, and from the
// moment it starts no worker touches the project, the log or a window again.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Mutex.h"
#include "base/ProgramFlags.h"
#include "base/ThreadAnnotations.h"
#include "log/ActivityLog.h"
#include "publishing/LocalFileRemover.h"
#include "publishing/NotUploadedList.h"
#include "publishing/PublishingEnvironment.h"
#include "publishing/UploadQueue.h"

namespace pelmora {

class TFtpUploadThread;

enum class UploadStart {
  Refused,          // another operation runs, or host or user name is empty
  NothingToUpload,  // the doorway folder holds no files; the hint is logged
  Started,          // workers are running
};

enum class UploadResult {
  NoConnection,  // no worker ever logged in; the error box was shown unless untrustedCertificate is set
  Cancelled,
  Succeeded,  // no errors
  Failed,     // errors; the error box was shown
};

struct UploadOutcome {
  UploadResult result = UploadResult::Succeeded;
  int total = 0;
  int uploaded = 0;
  int errors = 0;
  std::string notUploaded;  // the error list, one entry per line (not cut)
  // The fingerprint of a server certificate that was refused ("SHA256:..."), else empty.
  std::string untrustedCertificate;
  bool saved = false;       // project.xml was written with the new stamps
};

// The controls the upload disables while it runs, and the wait hook that
// keeps the window responsive during blocking calls on its own thread (the
// upload makes none there, so it is off during a run).
struct UploadWindowState {
  bool doorwayUploadEnabled = true;
  bool pageControlEnabled = true;
  bool waitHookEnabled = true;
};

class FtpUpload {
 public:
  explicit FtpUpload(PublishingEnvironment env);
  ~FtpUpload();
  FtpUpload(const FtpUpload&) = delete;
  FtpUpload& operator=(const FtpUpload&) = delete;

  // "&Upload starten": lists the files, starts the workers and returns.
  UploadStart DoorwayUploadClick();

  // A run is under way (until its last worker has reported).
  bool Running() const { return running_.load(); }
  // Handles the front end's events until the run has reported and its
  // workers have ended, sleeping between them. Returns at once when no run
  // is going.
  void WaitUntilFinished();

  // The report of the last finished run.
  const std::optional<UploadOutcome>& LastOutcome() const { return outcome_; }

  const UploadWindowState& WindowState() const { return window_; }
  // Runs on the user-interface thread whenever WindowState changes.
  void OnWindowStateChanged(std::function<void()> listener) { windowListener_ = std::move(listener); }
  // Runs on the user-interface thread once a run has reported (LastOutcome
  // is set), inside a worker's hand-over: a listener that starts another run
  // must post that to later, since the run waits for its workers.
  void OnFinished(std::function<void()> listener) { finishedListener_ = std::move(listener); }

 private:
  friend class TFtpUploadThread;

  // --- user-interface thread (hand-overs included) ---
  // Advances the progress bar; stamps the file's record only when the file
  // is on the server, since the removal deletes what carries a stamp.
  void RecordAttempt(const std::string& currentFile, bool uploaded);
  void PostLog(const std::string& text, LogOptions options);
  void WorkerFinished(TFtpUploadThread& worker);
  void ReportRun();
  void RestoreAfterUpload();
  void SetWindowState(bool enabled);
  void JoinWorkers();

  // --- worker threads; take mutex_ ---
  // The next file for the worker; empty when none is left or the owner goes.
  std::string TakeNextFile(int threadNo) PELMORA_EXCLUDES(mutex_);
  // Hands a finished file's log lines and its record to the user-interface
  // thread without waiting (Frontend::PostToUiThread).
  void PostFinishedFile(std::vector<std::pair<std::string, LogOptions>> lines, std::string file, bool uploaded);
  void CountError() PELMORA_EXCLUDES(mutex_);
  void CountUploaded(const std::string& relativePath) PELMORA_EXCLUDES(mutex_);
  void AddNotUploaded(std::string remotePath) PELMORA_EXCLUDES(mutex_);
  // Whether this is the first refused certificate of the run (the one to report).
  bool NoteUntrustedCertificate(const std::string& fingerprint) PELMORA_EXCLUDES(mutex_);

  PublishingEnvironment env_;

  // State of the user-interface thread; workers reach it only through hand-overs.
  int total_ = 0;
  int runningWorkerCount_ = 0;
  std::vector<std::unique_ptr<TFtpUploadThread>> uploadWorkers_;
  std::optional<OperationGuard> operation_;
  std::optional<ScopedCancelHook> cancelHook_;
  std::optional<ActivityLog::FileHold> logHold_;  // the run's lines go to one open daily file
  UploadWindowState window_;
  std::function<void()> windowListener_;
  std::function<void()> finishedListener_;
  std::optional<UploadOutcome> outcome_;
  std::string host_;

  // Set before the workers start and not changed while they run.
  std::unique_ptr<LocalFileRemover> localFileRemover_;  // deletes what went up; workers share it
  std::filesystem::path doorwayFolder_;
  std::string remoteBase_;  // FTPPath, ending in "/"
  int connections_ = 1;     // FTPConnections: spreads the queue over the workers
  // Posted hand-overs hold it weakly: they do nothing once the owner has gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();

  // Flags read and written by both sides.
  std::atomic<bool> noConnectionYet_{false};  // NoConnectionYet: only workers clear it
  std::atomic<bool> closing_{false};          // the owner is going: hand-overs do nothing
  std::atomic<bool> running_{false};

  Mutex mutex_;
  UploadQueue uploadQueue_ PELMORA_GUARDED_BY(mutex_);
  NotUploadedList notUploadedList_ PELMORA_GUARDED_BY(mutex_);
  int uploaded_ PELMORA_GUARDED_BY(mutex_) = 0;
  int uploadErrorCount_ PELMORA_GUARDED_BY(mutex_) = 0;
  std::string untrustedCertificate_ PELMORA_GUARDED_BY(mutex_);
  // Reported once per run, also when the key is not one to offer (empty above).
  bool certificateRefused_ PELMORA_GUARDED_BY(mutex_) = false;
};

}  // namespace pelmora
