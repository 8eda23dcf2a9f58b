/*
 * Runs the audit command. It parses the project name and an optional HTML file, opens the project
 * and builds the audit thresholds from the global settings. It then prints the text report and, if
 * asked, writes the HTML report. The exit code follows the report's own verdict, except that a
 * failed HTML write fails at once.
 */
#include "cli/AuditCommand.h"

#include <ostream>

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "audit/Audit.h"
#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "platform/FileContent.h"

namespace pelmora::cli {

int AuditCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  std::optional<std::string> htmlFile;
  // Parse returns a usage message when the arguments do not fit; only then does the command stop,
  // with kExitUsage.
  if (auto problem = Arguments().Required("project NAME", &name).Option("--html", "FILE", &htmlFile).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  // OpenProjectByName is left to report its own problem, so only the exit code is returned here.
  if (!store) return kExitFailed;
  const GlobalSettings& settings = context.App().Settings();
  AuditThresholds thresholds;
  // The settings hand back a wider integer; each threshold is narrowed to int for AuditThresholds.
  thresholds.nearDuplicatePercent = static_cast<int>(settings.Int(GlobalSetting::AuditNearDuplicatePercent));
  thresholds.keywordShareMaxPercent = static_cast<int>(settings.Int(GlobalSetting::AuditKeywordShareMaxPercent));
  thresholds.pageSizeMaxKb = static_cast<int>(settings.Int(GlobalSetting::AuditPageSizeMaxKb));
  const AuditReport report = RunAudit(store->Current(), thresholds);
  // The reports are built as Windows-1252 text, while Out() takes UTF-8.
  context.Out() << Cp1252ToUtf8(AuditTextReport(report));
  if (htmlFile) {
    // The HTML file is written after the text report was already printed, so a failed write still
    // leaves the findings on Out().
    const auto written = WriteFileAtomically(*htmlFile, AuditHtmlReport(report, store->Current().name));
    if (!written) {
      // The path comes from the command line as UTF-8, and PrintError expects Windows-1252, hence
      // the conversion.
      context.PrintError(Utf8ToCp1252("cannot write " + *htmlFile + ": " + written.Error()));
      return kExitFailed;
    }
  }
  // Only the report's own verdict decides between 0 and 1 once both outputs succeeded.
  return report.Failed() ? kExitFailed : kExitOk;
}

}  // namespace pelmora::cli
