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

TFtpUploadThread::TFtpUploadThread(FtpUpload& run, int threadNo)
    : run_(run), threadNo_(threadNo), thread_(run.env_.ui) {
  ConfigureFtpClient(client_, run_.env_);
}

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
    if (!HandleFile()) break;
  }
  EndOfWork();
  WorkerFinished();
}

bool TFtpUploadThread::HandleFile() {
  if (!client_.Connected()) {
    PostLog(FormatMessage(Tr(texts::kConnecting), {client_.User()}));
    remoteBase_.clear();  // a new session starts in the login folder again
    try {
      client_.Connect();
      run_.noConnectionYet_.store(false);
      PostLog(Tr(texts::kConnected));
    } catch (const std::exception&) {
      // The steps below fail in their turn and end this worker.
      run_.CountError();
    }
  }
  bool goOn = false;
  try {
    goOn = TransferCurrentFile();
  } catch (const std::exception&) {
    run_.CountError();
    goOn = false;
  }
  RecordAttempt();
  FetchNextFile();
  return goOn;
}

bool TFtpUploadThread::TryChangeDirectory(const std::string& directory) {
  try {
    client_.ChangeDirectory(directory);
    return true;
  } catch (const FtpError&) {
    return false;
  }
}

bool TFtpUploadThread::TransferCurrentFile() {
  if (Stopping()) return false;
  if (client_.TransferType() != FtpTransferType::Ascii) client_.SetTransferType(FtpTransferType::Ascii);
  if (remoteBase_.empty()) remoteBase_ = ResolveRemoteBase(client_, run_.remoteBase_);
  const RemoteTarget target = RemoteTargetOf(remoteBase_, currentFile_);
  const ResolvedPath local = ResolveUnderRoot(run_.doorwayFolder_, currentFile_);

  if (EnsureTrailingSlash(client_.CurrentDirectory(), false) != target.directory) {
    PostLog(FormatMessage(Tr(texts::kChangingDirectory), {target.directory}));
    if (!TryChangeDirectory(target.directory)) {
      PostLog(FormatMessage(Tr(texts::kDirectoryProblem), {target.directory}), {.FileOnly = true});
      PostLog(FormatMessage(Tr(texts::kCreatingDirectory), {target.directory}), {.FileOnly = true});
      MakeRemoteDirs(client_, target.directory);
      if (!TryChangeDirectory(target.directory)) {
        PostLog(FormatMessage(Tr(texts::kDirectoryFailed), {target.directory}));
        run_.AddNotUploaded(target.directory + target.name);
        run_.CountError();
        return true;
      }
    }
  }
  if (Stopping()) return false;

  if (TransferTypeFor(target.name) == FtpTransferType::Binary)
    client_.SetTransferType(FtpTransferType::Binary);
  PostLog(FormatMessage(Tr(texts::kUploadingFile), {target.name}));
  try {
    if (!local) throw FtpError(FtpErrorKind::Local, local.error);
    client_.StoreFile(local.path, target.name);
  } catch (const std::exception&) {
    run_.CountError();
    PostLog(FormatMessage(Tr(texts::kFileUploadFailed), {target.name}));
    return true;
  }
  PostLog(FormatMessage(Tr(texts::kFileUploaded), {target.name}), {.FileOnly = true});
  run_.CountUploaded(currentFile_);
  std::error_code ignored;
  std::filesystem::remove(local.path, ignored);
  PostLog(FormatMessage(Tr(texts::kDeletingLocalFile), {TextFromNativePath(local.path)}), {.FileOnly = true});
  return true;
}

void TFtpUploadThread::EndOfWork() {
  if (client_.Connected()) {
    PostLog(Tr(texts::kDisconnecting));
    client_.Disconnect();
    PostLog(Tr(texts::kDisconnected));
  }
  if (run_.noConnectionYet_.load()) PostLog(Tr(texts::kNotConnected));
}

void TFtpUploadThread::FetchNextFile() {
  std::string next;
  run_.env_.ui.RunOnUiThread([&] { next = run_.FetchNextFile(threadNo_); });
  currentFile_ = std::move(next);
}

void TFtpUploadThread::RecordAttempt() {
  run_.env_.ui.RunOnUiThread([&] { run_.RecordAttempt(currentFile_); });
}

void TFtpUploadThread::PostLog(const std::string& text, LogOptions options) {
  const std::string line = ReplaceFirstHash(text, threadNo_);
  run_.env_.ui.RunOnUiThread([&] { run_.PostLog(line, options); });
}

void TFtpUploadThread::WorkerFinished() {
  run_.env_.ui.RunOnUiThread([&] { run_.WorkerFinished(*this); });
}

}  // namespace pelmora
