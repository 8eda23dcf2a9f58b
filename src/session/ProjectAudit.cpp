/*
 * Runs the page audit of the open project while the progress window shows a fixed text, logs a
 * summary line, and can save the report as an HTML file the user picks. The audit only starts when
 * a project folder exists and no other operation runs, and it holds an operation guard for its
 * whole run.
 */
#include "session/ProjectAudit.h"

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "base/ProgramFlags.h"
#include "log/ActivityLog.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"
#include "project/ProjectStore.h"
#include "session/EngineSession.h"

namespace pelmora {
namespace {

// The progress window's text while the audit runs; it has no steps to count.
class ProgressTextShowing {
 public:
  // Shows the text without a bar; the destructor hides the window again, also when the audit
  // throws.
  ProgressTextShowing(ProgressWindow& window, std::string text) : window_(window) {
    window_.SetText(std::move(text));
    window_.ShowBar(false);
    window_.Show();
  }
  ~ProgressTextShowing() { window_.Hide(); }
  ProgressTextShowing(const ProgressTextShowing&) = delete;
  ProgressTextShowing& operator=(const ProgressTextShowing&) = delete;

 private:
  ProgressWindow& window_;
};

}  // namespace

AuditThresholds AuditThresholdsFromSettings(const GlobalSettings& settings) {
  AuditThresholds thresholds;
  // The global settings are read as wider integers and narrowed to int.
  thresholds.nearDuplicatePercent = static_cast<int>(settings.Int(GlobalSetting::AuditNearDuplicatePercent));
  thresholds.keywordShareMaxPercent = static_cast<int>(settings.Int(GlobalSetting::AuditKeywordShareMaxPercent));
  thresholds.pageSizeMaxKb = static_cast<int>(settings.Int(GlobalSetting::AuditPageSizeMaxKb));
  return thresholds;
}

bool AuditItemEnabled(const ProjectStore& projects, const ProgramFlags& flags) {
  // Used both for enabling the menu item and as the first check of RunProjectAudit.
  return projects.ProjectFolderExists() && !flags.OperationRunning;
}

std::optional<AuditReport> RunProjectAudit(EngineSession& session) {
  if (!AuditItemEnabled(session.Store(), session.App().Flags())) return std::nullopt;
  // The early check does not replace this: only a successful TryBegin marks the operation as
  // running, and an empty result ends the call with no report.
  std::optional<OperationGuard> guard = OperationGuard::TryBegin(session.App().Flags());
  if (!guard) return std::nullopt;
  AuditReport report;
  {
    const ProgressTextShowing showing(session.Progress(), Tr("Die Seiten werden gepr\xFC" "ft..."));
    report = RunAudit(session.Store().Current(), AuditThresholdsFromSettings(session.App().Settings()));
  }
  // Findings of kind finding::kPage are subtracted from the count; the guard is released only when
  // the function returns.
  session.App().Log().LogLine(Tr("Pr\xFC" "fung der Seiten: ") + std::to_string(report.pages.size()) +
                                  Tr(" Seiten, ") + std::to_string(report.findings.size() - report.Count(finding::kPage)) + Tr(" Befunde."),
                              {.NewParagraph = true});
  return report;
}

std::string AuditReportFileName(std::string_view projectName) {
  return std::string(projectName) + Tr(" Seitenpr\xFC" "fung.html");
}

// Returns false without a message when the user cancels the dialog; a failed write shows its error
// text as an error message and also returns false.
bool SaveAuditReport(Application& app, const AuditReport& report, std::string_view projectName) {
  FileDialogRequest request;
  request.fileName = AuditReportFileName(projectName);
  request.filter = Tr("HTML-Dateien|*.html;*.htm|Alle Dateien|*.*");
  request.defaultExtension = "html";
  request.overwritePrompt = true;
  request.pathMustExist = true;
  const auto target = app.Ui().ChooseSaveFile(request);
  if (!target) return false;
  // Written atomically, so a failed write does not leave a half-written report in place of an
  // existing file.
  const Result<void> written = WriteFileAtomically(*target, AuditHtmlReport(report, projectName));
  if (written) return true;
  MessageRequest error;
  error.kind = MessageKind::Error;
  error.text = written.Error();
  app.Ui().ShowMessage(error);
  return false;
}

}  // namespace pelmora
