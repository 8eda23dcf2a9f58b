#pragma once
// One upload connection: a worker thread with its own session (FTP, FTPS or SFTP) that takes
// files from the run (FtpUpload) until none are left, Cancel is pressed or a
// failure ends it. Everything that touches the project, the log or the
// windows is handed to the user-interface thread, and the worker waits.

#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/WorkerThread.h"
#include "log/ActivityLog.h"
#include <memory>

#include "platform/RemoteFileSession.h"

namespace pelmora {

class FtpUpload;

class TFtpUploadThread {
 public:
  // Created on the user-interface thread; configures its client from the
  // current settings. The thread starts with Start().
  TFtpUploadThread(FtpUpload& run, int threadNo);
  // Joins the thread, handling hand-overs meanwhile (WorkerThread).
  ~TFtpUploadThread() = default;
  TFtpUploadThread(const TFtpUploadThread&) = delete;
  TFtpUploadThread& operator=(const TFtpUploadThread&) = delete;

  void Start();
  // From any thread: the worker stops after the file in hand (Cancel).
  void RequestStop() { thread_.RequestStop(); }
  // From any thread: a call blocked in the session fails at once.
  void AbortTransfer() { client_->Abort(); }
  // On the user-interface thread: waits for the end, handling hand-overs.
  void Join() { thread_.Join(); }
  int ThreadNo() const { return threadNo_; }

 private:
  friend class FtpUpload;

  void Execute(std::stop_token stop);
  enum class FileAttempt {
    Uploaded,   // the file is on the server
    Failed,     // counted and logged; the next file follows
    Transient,  // failed for a moment: worth one more try on a fresh connection
    Stop,       // the loop ends (Cancel, or a failure outside the transfer)
  };

  // Connects and logs in unless connected; false (one error counted) on failure.
  bool EnsureConnected();
  // One file, with at most one retry; false ends the loop.
  bool HandleFile();
  // The guarded part of an iteration. Throws on a failure that is not the
  // directory change or the transfer itself. On the last try a transient
  // failure counts as a failure.
  FileAttempt TransferCurrentFile(bool lastTry);
  bool TryChangeDirectory(const std::string& directory);
  void EndOfWork();
  bool Stopping() const;

  // The next file comes from the queue, without a hand-over. A finished
  // file's lines queued meanwhile (the "Lade Datei" line of a small file
  // among them) and its record go to the user-interface thread without
  // waiting; the other log lines are handed over and waited for.
  void FetchNextFile();
  void FinishFile(bool uploaded);
  void PostLog(const std::string& text, LogOptions options = {});  // with the queued lines before it
  // Kept until the next hand-over, in order; for lines that need not show
  // before the worker's next step.
  void QueueLog(const std::string& text, LogOptions options = {});
  void WorkerFinished();

  FtpUpload& run_;
  const int threadNo_;
  std::unique_ptr<RemoteFileSession> client_;  // FTP, FTPS or SFTP, by the project's protocol
  std::string currentFile_;  // CurrentFile; empty: the queue is exhausted
  std::string remoteBase_;   // FTPPath resolved on this connection; empty until then
  std::vector<std::pair<std::string, LogOptions>> pendingLog_;  // worker only
  std::string serverDirectory_;  // the session's folder ending in "/"; empty: ask the server
  bool finished_ = false;    // WorkerFinished has run (user-interface thread)
  std::stop_token stop_;     // set by Execute, read on the worker only
  // Last member: it joins first, before the client and the rest go.
  WorkerThread thread_;
};

}  // namespace pelmora
