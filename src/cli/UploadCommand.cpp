/*
 * Implements upload: it opens the named project, then either prints a dry run or uploads the
 * doorway folder through the session's FtpUpload and waits for it to finish. Before starting, it
 * requires host and user, rejects a refused protocol, stores an optional trusted fingerprint,
 * keeps interrupt cancellation in scope and sets the run's password. PrintResult turns the outcome
 * into one summary line plus one line per file not uploaded.
 */
#include "cli/UploadCommand.h"

#include <optional>

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "cli/Arguments.h"
#include "cli/DryRuns.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "cli/UploadCommandSupport.h"
#include "project/ProjectStore.h"
#include "publishing/FtpUpload.h"
#include "publishing/PublishingEnvironment.h"
#include "publishing/PublishingTexts.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view UploadCommand::Details() const {
  // Built once; the function-local static keeps the returned view valid after return.
  static const std::string text =
      "Uploads everything in the project's doorway folder over the configured number\n"
      "of connections (options/ftp/@connections) below options/ftp/@path, and deletes\n"
      "each file locally once it is on the server. Exit code 1 when any file failed,\n"
      "no connection could be made, or the upload was cancelled.\n\n"
      "Prints the result: how many files went up, the errors, how many files are\n"
      "left in the doorway folder for the next upload, and each of them.\n\n"
      "--dry-run  lists what would be sent (remote path, size in bytes, ASCII or\n"
      "           binary) and the totals, without connecting; changes nothing.\n\n" +
      std::string(kTrustHelp) + std::string(kPasswordHelp);
  return text;
}

void UploadCommand::PrintResult(CommandContext& context, const UploadOutcome& outcome) {
  // Counts files not uploaded; a total of 12 with 9 uploaded leaves 3.
  const int left = outcome.total - outcome.uploaded;
  context.Out() << outcome.uploaded << " von " << outcome.total << " Dateien wurden hochgeladen, " << outcome.errors
                << " Fehler, " << left << " Dateien bleiben im Doorway-Ordner.\n";
  // The list holds every file not uploaded (its relative path), whatever
  // ended the run, plus the remote path of each whose folder failed.
  std::string_view list = outcome.notUploaded;
  // Each pass prints the text before the next CRLF and skips those two characters; with no CRLF
  // left, the rest is the last entry. Empty entries, such as those from a doubled CRLF, are not
  // printed.
  while (!list.empty()) {
    const std::size_t end = list.find("\r\n");
    const std::string_view entry = list.substr(0, end);
    if (!entry.empty()) context.Out() << "Nicht hochgeladen: " << Cp1252ToUtf8(entry) << '\n';
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 2);
  }
}

int UploadCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  bool passwordFromStdin = false;
  std::optional<std::string> trust;
  bool dryRun = false;
  const auto problem = Arguments()
                           .Required("project NAME", &name)
                           .Flag("--password-stdin", &passwordFromStdin)
                           .Option("--trust-fingerprint", "SHA256:...", &trust)
                           .Flag("--dry-run", &dryRun)
                           .Parse(args);
  if (problem) return UsageError(context, *problem);

  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  // The dry run comes before the FTP data checks, so it works even when host or user are not set.
  if (dryRun) return PrintUploadDryRun(context, store->Current());
  const ProjectSettings& settings = store->Current().settings;
  // Missing host or user stops the command before any password or trust handling.
  if (settings.Text(Setting::FtpHost).empty() || settings.Text(Setting::FtpUser).empty()) {
    context.PrintError(Tr(texts::kFtpDataMissing));
    return kExitFailed;
  }
  if (const auto refusal = ProtocolRefusal(settings)) {
    context.PrintError(*refusal);
    return kExitFailed;
  }
  if (trust && !TrustFingerprint(context, *store, *trust)) return kExitFailed;

  EngineSession& session = context.Session();
  const CancelOnInterrupt interrupt(session.App().Flags());
  session.SetFtpPasswordForRun(PasswordForRun(context, passwordFromStdin));
  FtpUpload& upload = session.Upload();
  // Every UploadStart value is handled; only Started goes on to wait for an outcome.
  switch (upload.DoorwayUploadClick()) {
    case UploadStart::Refused:
      context.PrintError("Es l\xE4uft bereits eine andere Aktion.");
      return kExitFailed;
    case UploadStart::NothingToUpload:
      // With nothing to upload, the summary of a default-constructed outcome is printed and the
      // command exits 0.
      PrintResult(context, UploadOutcome{});
      return kExitOk;
    case UploadStart::Started:
      break;
  }
  upload.WaitUntilFinished();
  const auto& outcome = upload.LastOutcome();
  // If no outcome is recorded, the command fails without printing a summary.
  if (!outcome) return kExitFailed;
  PrintResult(context, *outcome);
  if (!outcome->untrustedCertificate.empty()) {
    PrintTrustHint(context, "upload", name, store->Current().settings.Text(Setting::FtpHost),
                   outcome->untrustedCertificate);
  }
  // Success also needs saved to be true, so a successful upload with saved false exits 1.
  return outcome->result == UploadResult::Succeeded && outcome->saved ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
