#include "integration/HiddenLinkInsertion.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgressWindow.h"
#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "formats/HtmlParser.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLNode.h"
#include "pages/PageFiles.h"
#include "pages/SitemapCode.h"
#include "log/ActivityLog.h"
#include "log/AppException.h"
#include "log/DialogFlags.h"
#include "project/ProjectStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

const LogOptions kParagraph{.NewParagraph = true, .BlankAfter = true};

struct SitePage {
  std::string relUrl;
  std::string relFn;  // below www\ of the project folder
};

void ShowErrorBox(Frontend& ui, const std::string& text) {
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = text;
  ui.ShowMessage(request);
}

std::vector<SitePage> SelectStaticPages(Project& project, bool onlyIndex) {
  const std::string& indexFile = project.settings.Text(Setting::WebsiteIndexFile);
  std::vector<SitePage> pages;
  for (TXMLElementClass* record : project.DownloadedPages().Records()) {
    std::string relUrl = record->Attrs().Get("rel_url");
    if (!IsStaticHtmlUrl(relUrl)) continue;
    if (onlyIndex && relUrl != indexFile) continue;
    pages.push_back(SitePage{std::move(relUrl), record->Attrs().Get("rel_fn")});
  }
  return pages;
}

// Deletes the copies of the last insertion; records of copies that never
// reached the server go with them, the others stay for the removal.
void CleanUpPreviousInsertion(Project& project) {
  const std::filesystem::path doorway = project.DoorwayFolder();
  project.DoorwayWebsite().RemoveIf([&doorway](TXMLElementClass& record) {
    // A record naming a path outside the doorway folder never touches that path.
    if (const ResolvedPath file = ResolveUnderRoot(doorway, record.Attrs().Get("rel_fn"))) {
      std::error_code ignored;
      if (file.path != doorway) std::filesystem::remove(file.path, ignored);
    }
    return record.Attrs().Get("upload").empty();
  });
}

std::string BackslashPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

class Insertion {
 public:
  Insertion(ProjectStore& store, const HiddenLinkOptions& options, HiddenLinkReport& report)
      : project_(store.Current()),
        log_(store.Environment().log),
        clock_(store.Environment().clock),
        options_(options),
        report_(report),
        settings_(SitemapLinkSettingsOf(project_)),
        code_(BuildSitemapLinkCode(settings_, true)) {}

  void Process(const SitePage& page) {
    log_.LogLine(Tr("Verarbeite Datei \"") + page.relUrl + "\"...");
    const ResolvedPath source = ResolveUnderRoot(project_.WwwFolder(), page.relFn);
    std::error_code error;
    if (!source || !std::filesystem::is_regular_file(source.path, error)) {
      log_.LogLine(Tr("Fehler: Datei nicht gefunden."));
      return;
    }
    std::string text = ReadPageText(source.path);
    RemoveSitemapCode(text, settings_);
    if (ContainsText(text, kSitemapCodeProhibited)) return;

    // The copy waits in doorway\ under the page's name on the server, which is
    // the name the upload gives it there ("enc%C3%BCded.html" is the file
    // "enc\xFCded.html"). The address comes from the crawled site: it must not
    // lead out of doorway\.
    const std::optional<std::string> serverPath = ServerPathOfUrl(page.relUrl);
    const std::string relFn = BackslashPath(serverPath ? *serverPath : page.relUrl);
    const ResolvedPath target = ResolveUnderRoot(project_.DoorwayFolder(), relFn);
    if (!serverPath || !target || target.path == project_.DoorwayFolder()) {
      log_.LogLine(Tr("Fehler: Der Pfad \"") + relFn + Tr("\" f\xFChrt aus dem Doorway-Ordner des Projekts hinaus."));
      ++report_.refusedPaths;
      return;
    }
    // The sitemap pages wait in doorway\ under their names on the site: a site
    // page of the same name would replace the sitemap here and on the server.
    if (IsSitemapFileName(settings_.sitemapFileName, *serverPath)) {
      log_.LogLine(Tr("Fehler: Die Doorway-Sitemap tr\xE4gt denselben Namen \"") + relFn +
                   Tr("\". Die Seite wird nicht eingebunden, damit die Sitemap nicht \xFC" "berschrieben wird."));
      ++report_.refusedSitemapPages;
      return;
    }

    std::unique_ptr<TKvTagInfo> tree = ParseHtml(text, treeNodes_);
    std::int32_t offset = 0;
    InsertSitemapCode(*tree, text, offset, code_);
    treeNodes_.Recycle(std::move(tree));

    WritePageText(target.path, text);
    ++report_.written;
    // Keyed by the server path, as the upload stamps the file it sent.
    TXMLElementClass& record = project_.DoorwayWebsite().FindOrAdd(*serverPath);
    record.Attrs().Set("rel_fn", relFn);
    record.Attrs().Set("create", RecordTimeStamp(clock_));
    log_.LogLine(Tr("Abgeschlossen."));
    if (options_.logFileContents) {
      log_.LogLine(Tr("Inhalt der Seite mit automatisch eingebundenem Sitemap-Link: ") + relFn,
                   LogOptions{.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
      log_.LogLine(text, LogOptions{.Raw = true, .FileOnly = true});
    }
  }

 private:
  Project& project_;
  ActivityLog& log_;
  const Clock& clock_;
  const HiddenLinkOptions& options_;
  HiddenLinkReport& report_;
  SitemapLinkSettings settings_;
  std::string code_;
  TagNodePool treeNodes_;  // page after page, the parse reuses the nodes of the one before
};

}  // namespace

HiddenLinkReport DoorwayEinbindenClick(ProjectStore& store, const HiddenLinkOptions& options) {
  HiddenLinkReport report;
  if (!store.CheckWebsiteAddress()) return report;
  const ProjectEnvironment& env = store.Environment();
  Project& project = store.Current();
  if (!project.settings.Text(Setting::WebsiteDownloadUrl).empty()) {
    // The code's links name the website address while the pages came from elsewhere.
    report.refusedDownloadAddress = true;
    ShowErrorBox(
        env.ui,
        Tr("F\xFCr dieses Projekt wurde eine andere Original-URL angegeben, als f\xFCr die Doorway-Seiten "
        "genutzt werden soll. Der versteckte Link kann deshalb nicht automatisch eingebunden werden."));
    return report;
  }
  store.SaveProject();
  report.started = true;
  TXMLElementClass& root = project.Root();
  for (const char* name : {"doorway_website", "downloaded_pages"}) root.Items().FindOrAddElement(name);

  env.log.LogLine(Tr("Automatisches Einbinden des versteckten Links wird gestartet..."), kParagraph);
  env.log.LogLine(Tr("Suche Html-Dateien..."), LogOptions{.NewParagraph = true});

  std::string errorType;
  std::string errorMessage;
  try {
    const bool onlyIndex = project.settings.Bool(Setting::HiddenLinkOnlyInIndex);
    const std::vector<SitePage> pages = SelectStaticPages(project, onlyIndex);
    report.selected = static_cast<int>(pages.size());
    CleanUpPreviousInsertion(project);
    env.log.LogLine(
        onlyIndex ? Tr("Die Indexdatei wird ausgew\xE4hlt...")
                  : Tr("Alle Dateien der Originalwebsite mit der Dateiendung .htm/.html wurden ausgew\xE4hlt:"));
    env.log.LogLine(std::to_string(pages.size()) + Tr(" statische Html-Dateien wurden gefunden."),
                    LogOptions{.BlankAfter = true});
    if (pages.empty()) ShowErrorBox(env.ui, Tr("Es konnten keine statischen Html-Seiten gefunden werden."));
    Insertion insertion(store, options, report);
    ProgressShowing progress(options.progress, Tr("Automatisches Einbinden des versteckten Links wird gestartet..."),
                             static_cast<int>(pages.size()));
    for (const SitePage& page : pages) {
      if (env.flags.CancelRequested.load(std::memory_order_relaxed)) {
        report.cancelled = true;
        break;
      }
      insertion.Process(page);
      progress.Advance();
      env.ui.ProcessPendingEvents();
    }
  } catch (const std::exception& error) {
    report.endedByError = true;
    errorType = ErrorTypeName(error);
    errorMessage = error.what();
  }

  if (report.cancelled) env.log.LogLine(Tr("Warnung: Einbinden wurde vom Benutzer abgebrochen!"), kParagraph);
  // Also after an error or Cancel: the pages written so far are reported and recorded.
  const std::string done =
      Tr("Der versteckte Link wurde in ") + std::to_string(report.written) + Tr(" Seite(n) eingebunden.");
  env.log.LogLine(done, kParagraph);
  ShowSwitchableMessage(env.ui, env.dialogFlags, kDsaHiddenLink, done);
  store.SaveProject();
  if (report.endedByError) AppException(env.log, env.ui, env.flags, errorType, errorMessage);
  return report;
}

}  // namespace pelmora
