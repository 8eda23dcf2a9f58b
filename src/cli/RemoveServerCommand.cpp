/*
 * Implements remove-server: it parses the project name and exactly one of --old or --restore,
 * opens the project, then either prints a dry run from the records or runs the FTP removal. The
 * cutoff day comes from --before or, failing that, from the removal dialog state's default date.
 * Before connecting it stores an optional trusted fingerprint, keeps interrupt cancellation in
 * scope and sets the run's FTP password. A certificate that was not trusted produces a hint with
 * the command to repeat.
 */
#include "cli/RemoveServerCommand.h"

#include <chrono>
#include <optional>

#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/DryRuns.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "cli/UploadCommandSupport.h"
#include "project/ProjectStore.h"
#include "publishing/FtpRemoval.h"
#include "publishing/RemovalDialog.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

// "YYYY-MM-DD" as 00:00 of that day; nothing when it is not a valid date.
std::optional<XMLDateTime> ParseDay(const std::string& text) {
  // Shape is checked before stoi, so the conversions below only ever see digits. A month 02 with
  // day 30 passes here but fails day.ok() below.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // These are the eight digit positions; indices 4 and 7 hold the dashes checked above.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const std::chrono::year_month_day day{
      std::chrono::year(std::stoi(text.substr(0, 4))),
      std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
      std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  if (!day.ok()) return std::nullopt;
  // local_days gives 00:00 of the day, so the cutoff lies at the start of the named day and that
  // day's files are not before it.
  return XMLDateTime(std::chrono::local_days(day));
}

}  // namespace

std::string_view RemoveServerCommand::Details() const {
  // The string is built once; the function-local static keeps the returned view valid after
  // return.
  static const std::string text =
      "--old      deletes the doorway files uploaded before a day: by default the day\n"
      "           of the newest upload, so everything uploaded on earlier days;\n"
      "           --before YYYY-MM-DD names the day (files of that day stay).\n"
      "--restore  deletes every uploaded doorway file, the sitemap page, the pixel\n"
      "           graphic and the style sheet, and uploads the site's own pages\n"
      "           again without the hidden sitemap link.\n"
      "--verify   deletes only files that a download shows to be doorway pages.\n"
      "--dry-run  lists what would be deleted and restored, from the records,\n"
      "           without connecting; changes nothing.\n"
      "Only files uploaded with Pelmora (those with an upload stamp) are known.\n"
      "Exit code 1 when any file failed, no connection could be made, or it was\n"
      "cancelled.\n\n" +
      std::string(kTrustHelp) + std::string(kPasswordHelp);
  return text;
}

int RemoveServerCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  std::optional<XMLDateTime> before;
  bool old = false;
  bool restore = false;
  bool verify = false;
  bool passwordFromStdin = false;
  std::optional<std::string> trust;
  bool dryRun = false;
  const auto problem = Arguments()
                           .Required("project NAME", &name)
                           .Flag("--old", &old)
                           .Flag("--restore", &restore)
                           .Flag("--verify", &verify)
                           .Flag("--password-stdin", &passwordFromStdin)
                           .Option("--trust-fingerprint", "SHA256:...", &trust)
                           .Flag("--dry-run", &dryRun)
                           .Option("--before", "a date YYYY-MM-DD",
                                   [&before](const std::string& value) -> std::optional<std::string> {
                                     before = ParseDay(value);
                                     if (!before) return "\"" + value + "\" is not a date YYYY-MM-DD";
                                     return std::nullopt;
                                   })
                           .Parse(args);
  if (problem) return UsageError(context, *problem);
  // old == restore holds exactly when both flags or neither are given, and both cases are refused.
  if (old == restore) return UsageError(context, "choose one of --old and --restore");
  // --before only sets the cutoff of --old, so it is refused together with --restore.
  if (before && !old) return UsageError(context, "--before goes with --old");

  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  // The dry run returns before trust, password and connection are set up, so it needs none of
  // them.
  if (dryRun) {
    const RemovalDialogState dialog = MakeRemovalDialogState(store->Current());
    return PrintRemovalDryRun(context, store->Current(), old, before.value_or(dialog.nurVorDatum), verify);
  }
  // The fingerprint is stored before any connection, so this run already uses it.
  if (trust && !TrustFingerprint(context, *store, *trust)) return kExitFailed;
  EngineSession& session = context.Session();
  // Kept in scope for the rest of Execute, so it covers the whole removal below.
  const CancelOnInterrupt interrupt(session.App().Flags());
  session.SetFtpPasswordForRun(PasswordForRun(context, passwordFromStdin));
  const PublishingEnvironment env = session.Publishing();
  // A refusal here ends the command with exit 1 before FtpRemoval is created.
  if (!CanOpenRemovalDialog(env)) return kExitFailed;

  const RemovalDialogState dialog = MakeRemovalDialogState(store->Current());
  FtpRemoval removal(env);
  // --old removes by cutoff day, with the same default as the dry run; --restore removes
  // everything. Both pass on --verify.
  const RemovalOutcome outcome =
      old ? removal.AlteDwEntfernenClick(before.value_or(dialog.nurVorDatum), verify)
          : removal.AllesEntfernenClick(verify);
  if (!outcome.untrustedCertificate.empty()) {
    PrintTrustHint(context, "remove-server", name, store->Current().settings.Text(Setting::FtpHost),
                   outcome.untrustedCertificate);
  }
  // NothingToDo counts as success, so a removal with nothing to delete exits 0.
  return outcome.result == RemovalResult::Succeeded || outcome.result == RemovalResult::NothingToDo
             ? kExitOk
             : kExitFailed;
}

}  // namespace pelmora::cli
