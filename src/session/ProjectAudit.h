#pragma once
// The audit of the open project as the window's menu runs it: when it may
// run, the run itself behind the progress window, and saving its HTML report.

#include <optional>
#include <string>
#include <string_view>

#include "audit/Audit.h"

namespace pelmora {

class Application;
class EngineSession;
class GlobalSettings;
class ProgramFlags;
class ProjectStore;

// The thresholds of the general settings.
AuditThresholds AuditThresholdsFromSettings(const GlobalSettings& settings);

// The menu item of the audit: only for a project that exists on disk and while
// no other long operation runs.
bool AuditItemEnabled(const ProjectStore& projects, const ProgramFlags& flags);

// Runs the audit of the open project with the progress window up and
// OperationRunning set; nothing when the item is not enabled. Logs the
// number of findings (the per-page figures not counted).
std::optional<AuditReport> RunProjectAudit(EngineSession& session);

// The proposed name of the saved report.
std::string AuditReportFileName(std::string_view projectName);

// "Speichern...": asks for the file and writes the HTML report; a failure is
// shown as an error box. True when written.
bool SaveAuditReport(Application& app, const AuditReport& report, std::string_view projectName);

}  // namespace pelmora
