#include "publishing/TFtpUploadThread.h"

#include <filesystem>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "formats/PathHelpers.h"
#include "formats/UrlHelpers.h"
#include "publishing/FtpUpload.h"
#include "publishing/PublishingTexts.h"
#include "publishing/UploadPlan.h"

namespace pelmora {
namespace {

// Files above this size take long enough on a slow line to be announced
// before their transfer.
constexpr std::uintmax_t kAnnouncedFileSize = 256 * 1024;

}  // namespace

TFtpUploadThread::TFtpUploadThread(FtpUpload& run, int threadNo)
    : run_(run), threadNo_(threadNo), client_(MakeRemoteSession(run.env_)), thread_(run.env_.ui) {}

void TFtpUploadThread::Start() {
  thread_.Start([this](std::stop_token stop) { Execute(std::move(stop)); });
}

bool TFtpUploadThread::Stopping() const {
  return stop_.stop_requested() || run_.env_.flags.CancelRequested.load();
}

void TFtpUploadThread::Execute(std::stop_token stop) {
  stop_ = std::move(stop);
  FetchNextFile();
  while (!currentFile_.empty() && !Stopping()) {
    if (!HandleFile()) {
      // Ended by a failure with the next file in hand: that file is left
      // as well, and counts like the files no worker took.
      if (!currentFile_.empty() && !Stopping()) run_.CountError();
      break;
    }
  }
  EndOfWork();
  WorkerFinished();
}

bool TFtpUploadThread::EnsureConnected() {
  if (client_->Connected()) return true;
  PostLog(FormatMessage(Tr(texts::kConnecting), {client_->User()}));
  remoteBase_.clear();  // a new session starts in the login folder again
  serverDirectory_.clear();
  try {
    client_->Connect();
    run_.noConnectionYet_.store(false);
    PostLog(Tr(texts::kConnected));
    return true;
  } catch (const FtpError& error) {
    // Every worker meets the same certificate; one report is enough.
    if (error.Kind() == FtpErrorKind::Certificate && run_.NoteUntrustedCertificate(error.CertificateFingerprint())) {
      PostLog(UntrustedServerText(error, client_->Host()));
    }
    // The steps below fail in their turn and end this worker.
    run_.CountError();
    return false;
  } catch (const std::exception&) {
    run_.CountError();
    return false;
  }
}

bool TFtpUploadThread::HandleFile() {
  // Without a session (the login failed) a second try would only log in
  // once more; the failure ends this worker as before.
  bool lastTry = !EnsureConnected();
  FileAttempt attempt = FileAttempt::Stop;
  for (;;) {
    try {
      attempt = TransferCurrentFile(lastTry);
    } catch (const FtpError& error) {
      if (!lastTry && IsTransientFtpFailure(error)) {
        attempt = FileAttempt::Transient;
      } else {
        run_.CountError();
        attempt = FileAttempt::Stop;
      }
    } catch (const std::exception&) {
      run_.CountError();
      attempt = FileAttempt::Stop;
    }
    if (attempt != FileAttempt::Transient) break;
    // Once more on a fresh connection: what failed for a moment (a refused
    // data port, a reset, a 4xx) usually works on the next try.
    PostLog(FormatMessage(Tr(texts::kRetryingFile), {RemoteTargetOf("", currentFile_).name}));
    client_->Disconnect();
    if (Stopping()) {
      run_.CountError();
      attempt = FileAttempt::Stop;
      break;
    }
    EnsureConnected();  // on failure the steps below fail in their turn
    lastTry = true;
  }
  FinishFile(attempt == FileAttempt::Uploaded);
  return attempt != FileAttempt::Stop;
}

bool TFtpUploadThread::TryChangeDirectory(const std::string& directory) {
  try {
    client_->ChangeDirectory(directory);
    serverDirectory_ = directory;
    return true;
  } catch (const FtpError& error) {
    // A refusal means the folder is missing; a broken connection is the
    // caller's to handle.
    if (error.Kind() != FtpErrorKind::Reply) throw;
    serverDirectory_.clear();
    return false;
  }
}

TFtpUploadThread::FileAttempt TFtpUploadThread::TransferCurrentFile(bool lastTry) {
  if (Stopping()) return FileAttempt::Stop;
  if (client_->TransferType() != FtpTransferType::Ascii) client_->SetTransferType(FtpTransferType::Ascii);
  if (remoteBase_.empty()) remoteBase_ = ResolveRemoteBase(*client_, run_.remoteBase_);
  const RemoteTarget target = RemoteTargetOf(remoteBase_, currentFile_);
  const ResolvedPath local = ResolveUnderRoot(run_.doorwayFolder_, currentFile_);

  // The session's folder changes only by our own CWD, so it is asked for
  // once per session and then known.
  if (serverDirectory_.empty()) serverDirectory_ = EnsureTrailingSlash(client_->CurrentDirectory(), false);
  if (serverDirectory_ != target.directory) {
    PostLog(FormatMessage(Tr(texts::kChangingDirectory), {target.directory}));
    if (!TryChangeDirectory(target.directory)) {
      QueueLog(FormatMessage(Tr(texts::kDirectoryProblem), {target.directory}), {.FileOnly = true});
      QueueLog(FormatMessage(Tr(texts::kCreatingDirectory), {target.directory}), {.FileOnly = true});
      MakeRemoteDirs(*client_, target.directory);
      if (!TryChangeDirectory(target.directory)) {
        QueueLog(FormatMessage(Tr(texts::kDirectoryFailed), {target.directory}));
        run_.AddNotUploaded(target.directory + target.name);
        run_.CountError();
        return FileAttempt::Failed;
      }
    }
  }
  if (Stopping()) return FileAttempt::Stop;

  if (TransferTypeFor(target.name) == FtpTransferType::Binary)
    client_->SetTransferType(FtpTransferType::Binary);
  // A small file is up before anyone could read its line, so the line waits
  // for the hand-over after the transfer: one hand-over per file instead of
  // two. A large one is announced before it starts.
  const std::string uploadingLine = FormatMessage(Tr(texts::kUploadingFile), {target.name});
  std::error_code sizeError;
  if (local && std::filesystem::file_size(local.path, sizeError) > kAnnouncedFileSize && !sizeError) {
    PostLog(uploadingLine);
  } else {
    QueueLog(uploadingLine);
  }
  try {
    if (!local) throw FtpError(FtpErrorKind::Local, local.error);
    client_->StoreFile(local.path, target.name);
  } catch (const std::exception& error) {
    const auto* ftpError = dynamic_cast<const FtpError*>(&error);
    if (!lastTry && ftpError != nullptr && IsTransientFtpFailure(*ftpError)) return FileAttempt::Transient;
    run_.CountError();
    QueueLog(FormatMessage(Tr(texts::kFileUploadFailed), {target.name}));
    return FileAttempt::Failed;
  }
  QueueLog(FormatMessage(Tr(texts::kFileUploaded), {target.name}), {.FileOnly = true});
  run_.CountUploaded(currentFile_);
  run_.localFileRemover_->Remove(local.path);
  QueueLog(FormatMessage(Tr(texts::kDeletingLocalFile), {TextFromNativePath(local.path)}), {.FileOnly = true});
  return FileAttempt::Uploaded;
}

void TFtpUploadThread::EndOfWork() {
  // The run reports once the files that went up are gone here too.
  run_.localFileRemover_->WaitUntilDone();
  if (client_->Connected()) {
    PostLog(Tr(texts::kDisconnecting));
    client_->Disconnect();
    PostLog(Tr(texts::kDisconnected));
  }
  if (run_.noConnectionYet_.load()) PostLog(Tr(texts::kNotConnected));
}

void TFtpUploadThread::FetchNextFile() { currentFile_ = run_.TakeNextFile(threadNo_); }

void TFtpUploadThread::FinishFile(bool uploaded) {
  run_.PostFinishedFile(std::move(pendingLog_), currentFile_, uploaded);
  pendingLog_.clear();
  FetchNextFile();
}

void TFtpUploadThread::QueueLog(const std::string& text, LogOptions options) {
  pendingLog_.emplace_back(ReplaceFirstHash(text, threadNo_), options);
}

void TFtpUploadThread::PostLog(const std::string& text, LogOptions options) {
  QueueLog(text, options);
  run_.env_.ui.RunOnUiThread([&] {
    for (const auto& [line, lineOptions] : pendingLog_) run_.PostLog(line, lineOptions);
  });
  pendingLog_.clear();
}

void TFtpUploadThread::WorkerFinished() {
  run_.env_.ui.RunOnUiThread([&] { run_.WorkerFinished(*this); });
}

}  // namespace pelmora
