/*
 * Deletes doorway files from the FTP server and uploads pages again from the project's www folder,
 * with their sitemap code taken out, working from removal lists built from the open project. The
 * two click handlers return an empty outcome when an operation is running or the protocol is
 * refused; otherwise they log the search and hand their lists to Run. Run sets the shared flags,
 * connects, lets WorkThroughLists go through the files, tallies failures in errorCount_ and then
 * writes the project document. Every file that is deleted, found missing on the server, skipped as
 * not a doorway page, or uploaded again has its upload mark cleared.
 */
#include "publishing/FtpRemoval.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "formats/FileHelpers.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLNode.h"
#include "pages/PageMarkers.h"
#include "pages/SitemapCode.h"
#include "log/ActivityLog.h"
#include "platform/FileContent.h"
#include "platform/ThreadPriority.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingTexts.h"
#include "publishing/RemovalDialog.h"
#include "publishing/RemovalLists.h"
#include "publishing/UploadPlan.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// The new texts of failures the shared messages would misname.
constexpr const char* kDownloadFailed = TrLater("FTP-Thread #: Fehler: Download der Datei \"%s\" fehlgeschlagen.");

constexpr std::size_t kDoorwayTestLength = 100;

// The first 100 bytes of a downloaded file; a file of 100 bytes or less reads
// as blanks and so never passes as a doorway page.
std::string HeadOfFile(const std::filesystem::path& file) {
  const Result<std::string> text = ReadWholeFile(file);
  // An unreadable download also yields blanks, so RemoveServerFile treats it as no doorway page
  // and leaves it on the server.
  if (!text || text->size() <= kDoorwayTestLength) return std::string(kDoorwayTestLength, ' ');
  return text->substr(0, kDoorwayTestLength);
}

std::string ReadOriginal(const std::filesystem::path& file) {
  Result<std::string> text = ReadWholeFile(file);
  if (!text)
    throw std::runtime_error(Tr("Datei \"") + TextFromNativePath(file) + Tr("\" konnte nicht gelesen werden."));
  return std::move(text).Value();
}

void WriteTempFile(const std::filesystem::path& file, const std::string& text) {
  if (!WriteFileChecked(file, {text}))
    throw std::runtime_error(Tr("Datei \"") + TextFromNativePath(file) + Tr("\" konnte nicht geschrieben werden."));
}

// A file that the server says is not there (no such file or folder) is gone;
// a broken connection or a time-out says nothing about the file.
bool ServerSaysMissing(const FtpError& error) {
  // A 550 reply counts as missing; a 4xx reply or a dropped connection does not.
  return error.Kind() == FtpErrorKind::Reply && error.ReplyCode() >= 500;
}

}  // namespace

FtpRemoval::FtpRemoval(PublishingEnvironment env) : env_(std::move(env)), client_(MakeRemoteSession(env_)) {
  // Keeps the windows (and the progress window's Cancel) alive while a call waits.
  client_->SetWaitHook([this] { env_.ui.ProcessPendingEvents(); });
}

FtpRemoval::~FtpRemoval() = default;

void FtpRemoval::Log(const std::string& text, bool fileOnly) {
  env_.log.LogLine(ReplaceFirstHash(text, 1), {.FileOnly = fileOnly});
}

bool FtpRemoval::RefuseProtocol() {
  const auto refusal = ProtocolRefusal(env_.store.Current().settings);
  if (!refusal) return false;
  env_.log.LogLine(*refusal, {.NewParagraph = true, .BlankAfter = true});
  ShowOkBox(env_.ui, MessageKind::Error, *refusal);
  return true;
}

RemovalOutcome FtpRemoval::AlteDwEntfernenClick(XMLDateTime before, bool verify) {
  if (env_.flags.OperationRunning.load() || RefuseProtocol()) return {};
  env_.log.LogLine(Tr(texts::kSearchOld), {.NewParagraph = true});
  return Run(Action::Old, OldRemovalLists(env_.store.Current(), before), verify);
}

RemovalOutcome FtpRemoval::AllesEntfernenClick(bool verify) {
  if (env_.flags.OperationRunning.load() || RefuseProtocol()) return {};
  env_.log.LogLine(Tr(texts::kSearchAll), {.NewParagraph = true});
  return Run(Action::All, AllRemovalLists(env_.store.Current()), verify);
}

RemovalOutcome FtpRemoval::Run(Action action, const RemovalLists& lists, bool verify) {
  const std::vector<std::string>& removals = lists.removals;
  const std::vector<RestorePage>& restores = lists.restores;
  LowerThreadPriority();
  env_.flags.CancelRequested.store(false);
  env_.flags.OperationRunning.store(true);
  RemovalOutcome outcome;
  // found counts removals and restores; helper files are not counted.
  outcome.found = static_cast<int>(removals.size() + restores.size());

  if (outcome.found == 0) {
    const char* text = action == Action::Old ? Tr(texts::kNothingOld) : Tr(texts::kNothingAll);
    env_.log.LogLine(text, {.BlankAfter = true});
    ShowOkBox(env_.ui, MessageKind::Information, text);
    outcome.result = RemovalResult::NothingToDo;
  } else {
    env_.log.LogLine(FormatMessage(Tr(texts::kFilesFound), {std::to_string(outcome.found)}),
                     {.BlankAfter = true});
    errorCount_ = 0;
    // This stays true until Connect returns, and it decides whether a failure means no connection
    // at all or an error after connecting.
    noConnectionYet_ = true;
    const std::string host = env_.store.Current().settings.Text(Setting::FtpHost);
    env_.progress.SetPosition(0);
    // A removal advances the bar by one step and a restore by two, so 3 removals and 2 restores
    // give a maximum of 7; helper files do not advance it.
    env_.progress.SetMaximum(static_cast<int>(removals.size() + 2 * restores.size()));
    env_.progress.ShowBar(true);
    env_.progress.SetText(FormatMessage(Tr(texts::kWorkingOnServer), {host}));
    env_.progress.Show();
    env_.flags.RemovalRunning.store(true);

    Log(FormatMessage(Tr(texts::kConnecting), {client_->User()}));
    try {
      client_->Connect();
      noConnectionYet_ = false;
      Log(Tr(texts::kConnected));
      client_->SetTransferType(FtpTransferType::Ascii);
      remoteBase_ = ResolveRemoteBase(
          *client_, EnsureTrailingSlash(env_.store.Current().settings.Text(Setting::FtpPath), true));
      tempFile_ = TempFileName("qnl", {});
      WorkThroughLists(action, lists, verify);
    } catch (const FtpError& error) {
      if (error.Kind() == FtpErrorKind::Certificate) {
        // The fingerprint goes back to the caller for the trust question, and it suppresses the
        // no-connection box further down.
        outcome.untrustedCertificate = error.CertificateFingerprint();
        Log(UntrustedServerText(error, client_->Host()));
      }
      // A failure before connecting is only counted; the NoConnection report below states it.
      // After connecting, it is logged without raising errorCount_.
      if (noConnectionYet_) {
        ++errorCount_;
      } else {
        env_.log.LogError(error);
      }
    } catch (const std::exception& error) {
      env_.log.LogError(error);
    }

    // The session is closed whenever it is still connected, including after an error or Cancel.
    if (client_->Connected()) {
      Log(Tr(texts::kDisconnecting));
      client_->Disconnect();
      Log(Tr(texts::kDisconnected));
    }
    if (noConnectionYet_) Log(Tr(texts::kNotConnected));
    env_.progress.ShowBar(false);
    env_.progress.Hide();

    const LogOptions section{.NewParagraph = true, .BlankAfter = true};
    outcome.errors = errorCount_;
    // The checks come in order: no connection ranks above Cancel, and Cancel ranks above the error
    // count.
    if (noConnectionYet_) {
      outcome.result = RemovalResult::NoConnection;
      const std::string text = FormatMessage(Tr(texts::kNoConnection), {host});
      env_.log.LogLine(text, section);
      // As with the upload: an untrusted server gets the trust question, not this box.
      if (outcome.untrustedCertificate.empty()) ShowOkBox(env_.ui, MessageKind::Error, text);
    } else if (env_.flags.CancelRequested.load()) {
      outcome.result = RemovalResult::Cancelled;
      env_.log.LogLine(Tr(texts::kRemovalCancelled), section);
    } else if (errorCount_ == 0) {
      outcome.result = RemovalResult::Succeeded;
      env_.log.LogLine(Tr(texts::kRemovalSucceeded), section);
    } else {
      outcome.result = RemovalResult::Failed;
      const std::string text = FormatMessage(Tr(texts::kRemovalErrors), {std::to_string(errorCount_)});
      env_.log.LogLine(text, section);
      ShowOkBox(env_.ui, MessageKind::Information, text);
    }

    if (!tempFile_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(tempFile_, ignored);
      tempFile_.clear();
    }
    env_.flags.RemovalRunning.store(false);
    try {
      // Writing stores the cleared upload marks; a failed write is only logged and does not change
      // the outcome.
      env_.store.WriteProjectDocument();
    } catch (const std::exception& error) {
      env_.log.LogError(error);
    }
  }

  NormalThreadPriority();
  env_.flags.CancelRequested.store(false);
  env_.flags.OperationRunning.store(false);
  return outcome;
}

void FtpRemoval::WorkThroughLists(Action action, const RemovalLists& lists, bool verify) {
  for (const std::string& relUrl : lists.removals) {
    env_.progress.Advance();
    // Cancel is checked after the bar advances and before each file, so a cancelled file still
    // counts toward the progress.
    if (env_.flags.CancelRequested.load()) return;
    RemoveServerFile(relUrl, verify);
  }
  // Removing old files stops here; helper files and restores run only for Action::All. Helper
  // files are never checked first and never check Cancel.
  if (action == Action::Old) return;
  for (const std::string& name : lists.helperFiles) RemoveServerFile(name, false);
  for (const RestorePage& page : lists.restores) {
    env_.progress.Advance(2);
    if (env_.flags.CancelRequested.load()) return;
    RestoreServerPage(page.relUrl, page.relFn);
  }
}

bool FtpRemoval::RemoveServerFile(const std::string& relUrl, bool verify) {
  const RemoteTarget target = RemoteTargetOfUrl(remoteBase_, relUrl);
  const std::string fullPath = target.directory + target.name;
  if (verify) {
    try {
      // The directory is changed only when the current one differs from the target.
      if (EnsureTrailingSlash(client_->CurrentDirectory(), false) != target.directory) {
        Log(FormatMessage(Tr(texts::kChangingDirectory), {target.directory}));
        client_->ChangeDirectory(target.directory);
      }
      Log(FormatMessage(Tr(texts::kDownloadingFile), {fullPath}));
      // tempFile_ is overwritten for each checked file.
      client_->RetrieveFile(target.name, tempFile_);
    } catch (const FtpError& error) {
      if (ServerSaysMissing(error)) {
        ClearUploadMark(relUrl);  // nothing there to delete
      } else {
        ++errorCount_;
        Log(FormatMessage(Tr(kDownloadFailed), {fullPath}));
      }
      return false;
    }
    // A file that is not a doorway page is kept on the server, but its mark is cleared and no
    // error is counted, so later runs do not try it again.
    if (!IsDoorwayPageText(HeadOfFile(tempFile_))) {
      env_.log.LogLine(FormatMessage(Tr(texts::kNotADoorwayPage), {fullPath}));
      ClearUploadMark(relUrl);
      return false;
    }
  }
  Log(FormatMessage(Tr(texts::kDeletingFile), {fullPath}));
  try {
    // The full path is used, so the delete does not depend on the current directory.
    client_->DeleteFile(fullPath);
  } catch (const FtpError&) {
    ++errorCount_;
    Log(FormatMessage(Tr(texts::kDeleteFailed), {fullPath}));
    return false;
  }
  ClearUploadMark(relUrl);
  return true;
}

bool FtpRemoval::EnterDirectory(const std::string& directory) {
  if (EnsureTrailingSlash(client_->CurrentDirectory(), false) == directory) return true;
  Log(FormatMessage(Tr(texts::kChangingDirectory), {directory}));
  try {
    client_->ChangeDirectory(directory);
    return true;
  } catch (const FtpError&) {
  }
  // When changing fails, the folders are created and the change is tried once more; these lines go
  // to the log file only.
  Log(FormatMessage(Tr(texts::kDirectoryProblem), {directory}), true);
  Log(FormatMessage(Tr(texts::kCreatingDirectory), {directory}), true);
  MakeRemoteDirs(*client_, directory);
  try {
    client_->ChangeDirectory(directory);
    return true;
  } catch (const FtpError&) {
    return false;
  }
}

void FtpRemoval::RestoreServerPage(const std::string& relUrl, const std::string& relFn) {
  Project& project = env_.store.Current();
  const RemoteTarget target = RemoteTargetOfUrl(remoteBase_, relUrl);
  if (!EnterDirectory(target.directory)) {
    ++errorCount_;
    Log(FormatMessage(Tr(texts::kDirectoryFailed), {target.directory}));
    return;
  }
  const ResolvedPath original = ResolveUnderRoot(project.WwwFolder(), relFn);
  // A relFn that does not resolve under the www folder ends the whole pass through Run's catch.
  if (!original) throw std::runtime_error(original.error);
  std::string text = ReadOriginal(original.path);
  RemoveSitemapCode(text, SitemapLinkSettingsOf(project));
  WriteTempFile(tempFile_, text);

  const std::string fullPath = target.directory + target.name;
  Log(FormatMessage(Tr(texts::kUploadingFile), {fullPath}));
  try {
    client_->StoreFile(tempFile_, target.name);
  } catch (const FtpError&) {
    ++errorCount_;
    // The mark stays set after a failed upload, so a later run tries the page again.
    Log(FormatMessage(Tr(texts::kFileUploadFailed), {fullPath}));
    return;
  }
  Log(FormatMessage(Tr(texts::kFileUploaded), {target.name}), true);
  ClearUploadMark(relUrl);
}

void FtpRemoval::ClearUploadMark(const std::string& relUrl) {
  Project& project = env_.store.Current();
  // doorway_files is searched before doorway_website, and only the first record found is cleared.
  TXMLElementClass* record = project.DoorwayFiles().Find(relUrl);
  if (record == nullptr) record = project.DoorwayWebsite().Find(relUrl);
  if (record == nullptr) return;
  record->Attrs().Set("upload", "");
  // Marking the project as modified tells the store there are changes to write.
  project.modified = true;
}

}  // namespace pelmora
