/*
 * Runs the Download command from start to end. It first checks that no operation is running and
 * the website address is valid, then takes the operation guard, sets up the HTTP client from the
 * global settings and lets a SiteCrawler walk the site from the download base address.
 * RequestWiring ties the client's idle time to the user interface and the cancel flag, and only
 * while the crawl runs. Afterwards the page index is rebuilt, and ReportOutcome turns the counts
 * into a log line and a dialog. The project is saved before www is emptied and again after the
 * guard is released.
 */
#include "acquisition/WebsiteDownload.h"

#include "acquisition/SiteCrawler.h"
#include "app/ApplyProxy.h"
#include "base/Frontend.h"
#include "app/GlobalSettings.h"
#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "log/ActivityLog.h"
#include "log/AppException.h"
#include "log/DialogFlags.h"
#include "platform/HttpClient.h"
#include "platform/ThreadPriority.h"
#include "project/ProjectStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr LogOptions kSection{.NewParagraph = true, .BlankAfter = true};

// While the download runs: the client's idle time lets the user interface
// run, and Cancel (from the progress window or a signal) breaks the request.
class RequestWiring {
 public:
  // The cancel hook gets an abort action. The idle callback runs pending events between the
  // client's waits and aborts when CancelRequested is set, so Cancel takes effect during a long
  // request and not only after it.
  RequestWiring(HttpClient& http, Frontend& ui, ProgramFlags& flags)
      : http_(http), hook_(flags, [&http] { http.Abort(); }) {
    http.SetIdleCallback([&http, &ui, &flags] {
      ui.ProcessPendingEvents();
      if (flags.CancelRequested) http.Abort();
    });
  }
  // Clearing the callback stops the client from calling a lambda that holds ui and flags once the
  // wiring is gone. Copies are deleted because a copy's destructor would clear the callback while
  // the original still relies on it.
  ~RequestWiring() { http_.SetIdleCallback({}); }
  RequestWiring(const RequestWiring&) = delete;
  RequestWiring& operator=(const RequestWiring&) = delete;

 private:
  HttpClient& http_;
  ScopedCancelHook hook_;
};

// Cancellation is checked first, so a cancelled crawl that also counted errors logs only the
// cancel line and shows no dialog. Errors and success each show a dialog that has its own switch
// flag.
void ReportOutcome(Frontend& ui, ActivityLog& log, TDSAQuarnelStorage& dialogFlags, const std::string& base,
                   const DownloadOutcome& outcome) {
  const std::string site = Tr("Download der Website \"") + base + "\"";
  if (outcome.cancelled) {
    log.LogLine(site + Tr(" wurde vom Benutzer abgebrochen."), kSection);
  } else if (outcome.errors > 0) {
    const std::string text = site + Tr(" mit ") + std::to_string(outcome.errors) + Tr(" Fehlern beendet.");
    log.LogLine(text, kSection);
    ShowSwitchableMessage(ui, dialogFlags, kDsaWebsiteDownloadE, text);
  } else {
    const std::string text = site + Tr(" war erfolgreich.");
    log.LogLine(text, kSection);
    ShowSwitchableMessage(ui, dialogFlags, kDsaWebsiteDownloaded, text);
  }
}

}  // namespace

// Each status change replaces the progress text and then lets the interface repaint.
void InstallIdHttpStatus(HttpClient& http, ProgressWindow& progress, Frontend& ui) {
  http.SetStatusCallback([&progress, &ui](HttpStatus, const std::string& text) {
    progress.SetText(text);
    ui.ProcessPendingEvents();
  });
}

DownloadOutcome WebsiteDownloadClick(AcquisitionContext& context, HttpClient& http) {
  DownloadOutcome outcome;
  // In both early returns ran stays false and nothing has been changed or saved.
  if (context.flags.OperationRunning) return outcome;
  ProjectStore& store = context.store;
  if (!store.CheckWebsiteAddress()) return outcome;
  const ProjectEnvironment& env = store.Environment();
  Project& project = store.Current();

  // TryBegin can still refuse, and that return also leaves ran false.
  std::optional<OperationGuard> guard = OperationGuard::TryBegin(context.flags);
  if (!guard) return outcome;
  outcome.ran = true;
  if (context.setDownloadEnabled) context.setDownloadEnabled(false);
  LowerThreadPriority();
  // This save comes before ResetDownloadedSite empties www and the page records.
  store.SaveProject();

  const std::string base = DownloadBaseAddress(project);
  env.log.LogLine(Tr("Download der Website \"") + base + Tr("\" wird gestartet..."), kSection);
  context.progress.SetText("");
  context.progress.SetPosition(0);
  context.progress.ShowBar(false);
  context.progress.Show();

  http.SetUserAgent(context.settings.Text(GlobalSetting::HttpUserAgent));
  http.SetProxy(ApplyHttpProxy(context.settings));
  ApplyHttpLimits(context.settings, http);
  http.SetReferer("");
  InstallIdHttpStatus(http, context.progress, env.ui);
  try {
    // The wiring lives inside the try, so its destructor removes the idle callback before the
    // progress window hides, also when the crawl throws.
    RequestWiring wiring(http, env.ui, context.flags);
    SiteCrawler crawler(
        CrawlServices{context.WithHttp(http), project, context.settings.Bool(GlobalSetting::LogFileContents)},
        project.settings.Bool(Setting::DoorwayUseDefaultPage));
    // The inner catch copies the counts before rethrowing, because the crawler is gone by the time
    // the outer catch runs.
    try {
      ResetDownloadedSite(project);
      // The sitemap file's address is marked as handled, so the crawl never fetches it.
      crawler.AddVisited(project.settings.Text(Setting::WebsiteUrl) +
                         project.settings.Text(Setting::SitemapFileName));
      crawler.DownloadPage(base);
    } catch (...) {
      outcome.errors = crawler.Errors();
      outcome.pagesStored = crawler.PagesStored();
      throw;
    }
    outcome.errors = crawler.Errors();
    outcome.pagesStored = crawler.PagesStored();
  } catch (const std::exception& error) {
    AppException(env.log, env.ui, context.flags, error);
    // The exception counts as one more error. For example, 2 crawl errors and then a throw give 3.
    ++outcome.errors;
  }

  context.progress.Hide();
  // This runs on the normal path and after a caught exception, so the command is always enabled
  // again.
  if (context.setDownloadEnabled) context.setDownloadEnabled(true);
  RebuildPageIndex(project, env.language);
  outcome.cancelled = context.flags.CancelRequested;
  ReportOutcome(env.ui, env.log, env.dialogFlags, base, outcome);
  NormalThreadPriority();
  guard.reset();
  store.SaveProject();
  return outcome;
}

}  // namespace pelmora
