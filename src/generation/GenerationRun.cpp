/*
 * Drives one generation run for the open project. RunGeneration checks the website address,
 * normalises and saves settings, then, inside one try block, deletes the previous run's files,
 * resets the link budgets and the sitemap, and fills a page table with every keyword's URL. It
 * then builds each page with MakeDoorwayPage, checking for Cancel before each entry and handing
 * the page text buffer from page to page by swapping. After the loop, and also after a cancel, the
 * sitemap, XML sitemap, helper files and report follow. The project is saved last even after an
 * error; if that save fails, every file written is deleted again, and a caught error is shown only
 * after the save.
 */
#include "generation/GenerationRun.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "app/ProgressWindow.h"
#include "base/Frontend.h"
#include "base/ProgramFlags.h"
#include "formats/FileHelpers.h"
#include "formats/HtmlEntities.h"
#include "formats/Numbers.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayFiles.h"
#include "generation/DoorwayRun.h"
#include "generation/FileNaming.h"
#include "generation/KeywordPage.h"
#include "pages/PageFiles.h"
#include "generation/PageTransform.h"
#include "generation/Placeholders.h"
#include "generation/Sitemap.h"
#include "generation/TemplateChoice.h"
#include "generation/XmlSitemap.h"
#include "log/ActivityLog.h"
#include "log/AppException.h"
#include "log/DialogFlags.h"
#include "project/ProjectStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Report warns once when any non-default template served more pages than this.
constexpr int kTemplateOveruseLimit = 50;
// Uses granted to an external link whose maximum text is too long or does not parse.
constexpr int kDefaultExternalLinkUses = 20;

// Layout of summary log lines: a new paragraph with a blank line after it.
const LogOptions kParagraph{.NewParagraph = true, .BlankAfter = true};

// Only a switchable hint: the run goes on. The test is a case-sensitive substring search, so
// "links" in lower case does not trigger it.
void WarnAboutSitemapNames(ProjectStore& store) {
  const ProjectSettings& s = store.Current().settings;
  const auto suspicious = [](const std::string& text) {
    return text.find("Links") != std::string::npos || text.find("Partner") != std::string::npos;
  };
  if (!suspicious(s.Text(Setting::SitemapTitle)) && !suspicious(s.Text(Setting::SitemapFileName))) return;
  const auto& env = store.Environment();
  ShowSwitchableMessage(env.ui, env.dialogFlags, kDsaSitemapWarning,
                        Tr("Pelmora hat im Dateinamen oder Titel der Doorway-Sitemap den Begriff \"Links\" oder "
                        "\"Partner\" entdeckt. Bitte vermeiden Sie diese, da Seiten mit diesen Bezeichnungen oft "
                        "schlechter bewertet werden."));
}

// These settings are later appended to the website URL (pixel image, stylesheet href), so
// backslashes become slashes, e.g. "img\pixel.gif" becomes "img/pixel.gif". The project is marked
// modified only when a character actually changed.
void UseForwardSlashes(Project& project, Setting id) {
  std::string value = project.settings.Text(id);
  bool changed = false;
  for (char& c : value) {
    if (c == '\\') {
      c = '/';
      changed = true;
    }
  }
  if (!changed) return;
  project.settings.SetText(id, value);
  project.modified = true;
}

// Deletes the files of the last run and the records of those never uploaded.
void CleanUpPreviousRun(TDoorwayRun& run) {
  // Makes sure the three record lists exist in the project tree before anything below reads or
  // changes them.
  TXMLElementClass& root = run.project.Root();
  for (const char* name : {"downloaded_pages", "groups", "doorway_files"}) root.Items().FindOrAddElement(name);
  const std::filesystem::path doorway = run.project.DoorwayFolder();
  // Each record's file is deleted when its rel_fn resolves inside the doorway folder. The record
  // itself goes only when its upload attribute is empty, so records with an upload value stay
  // although their files are gone.
  run.project.DoorwayFiles().RemoveIf([&doorway](TXMLElementClass& record) {
    // A record naming a path outside the doorway folder is dropped without touching that path.
    if (const ResolvedPath file = ResolveUnderRoot(doorway, record.Attrs().Get("rel_fn"))) {
      // A file that is already missing or cannot be removed does not stop the clean-up.
      std::error_code ignored;
      // A name resolving to the doorway folder itself never removes the folder.
      if (file.path != doorway) std::filesystem::remove(file.path, ignored);
    }
    return record.Attrs().Get("upload").empty();
  });
}

// Texts of ten or more characters take the default before parsing, which keeps the value within
// int range. For example, "5" gives 5, and text that does not parse gives 20.
int ParseUses(const std::string& text) {
  if (text.size() > 9) return kDefaultExternalLinkUses;
  return ParseInteger<int>(text).value_or(kDefaultExternalLinkUses);
}

// Resets the per-run external link state: no link handed out yet, one use budget per project link
// in project order, and no placeholders counted. The sitemap is sized to the whole keyword list,
// placeholder entries included.
void PrepareRun(TDoorwayRun& run, SitemapBuilder& sitemap) {
  run.ExternalLinkCursor = -1;
  run.ExternalLinkBudget.clear();
  for (const ExternalLink& link : run.project.links) run.ExternalLinkBudget.push_back(ParseUses(link.max));
  run.UnreplacedExternalLinks = 0;
  sitemap.PrepareSitemap(static_cast<std::int32_t>(run.project.keywords.size()));
  run.services.log.LogLine(Tr("Sitemap-Vorlage laden und vorbereiten..."));
  run.InternalLinkLimit = 1;
}

// The table has one slot per keyword list entry, index-aligned with project.keywords. Placeholder
// entries and entries without a URL keep {"", "", -1}. Only the keyword and URL are kept from this
// trial page; nothing is read or written.
void BuildPageTable(TDoorwayRun& run) {
  run.PageTable.assign(run.project.keywords.size(), TDoorwaySeite{"", "", -1});
  for (std::size_t i = 0; i < run.project.keywords.size(); ++i) {
    const KeywordEntry& entry = run.project.keywords[i];
    if (entry.keyword == kPlaceholderKeyword) continue;
    KeywordPage page;
    page.Keyword = entry.keyword;
    page.AssignedRelUrl = entry.relUrl;
    ChooseTemplate(run, page, false);
    MakeDoorwayFileName(run, page, true);
    if (!page.DoorwayUrl.empty()) run.PageTable[i] = TDoorwaySeite{EncodeHtmlText(page.Keyword), page.DoorwayUrl, 0};
  }
}

// Replaces every "<!--#name#-->" marker with the entry's value after placeholder substitution;
// e.g. name "price" fills "<!--#price#-->". The containment check skips substitution for markers
// the page lacks.
void ReplaceTemplatePlaceholders(TDoorwayRun& run, KeywordPage& page, const KeywordEntry& entry) {
  for (const TemplatePlaceholder& placeholder : entry.placeholders) {
    const std::string marker = "<!--#" + placeholder.name + "#-->";
    if (!ContainsText(page.PageText, marker)) continue;
    ReplaceAllText(page.PageText, marker, SubstitutePlaceholders(run, page, placeholder.value));
  }
}

// Each occurrence gets its own draw from the run's random source, so one page may show several
// different keywords, and a fixed seed repeats them.
void ReplaceRandomKeywords(TDoorwayRun& run, KeywordPage& page) {
  if (!ContainsText(page.PageText, "%random-keyword%")) return;  // spares a copy of the page
  const auto& keywords = run.project.keywords;
  page.PageText = ReplaceEachOccurrence(page.PageText, "%random-keyword%", [&run, &keywords] {
    return EncodeHtmlText(keywords[static_cast<std::size_t>(run.random.Draw(static_cast<int>(keywords.size())))].keyword);
  });
}

// Builds the page of one keyword list entry in page (fresh but for the
// buffer of its PageText), writes it and links it from the sitemap.
void MakeDoorwayPage(TDoorwayRun& run, SitemapBuilder& sitemap, const KeywordEntry& entry, KeywordPage& page) {
  ActivityLog& log = run.services.log;
  const ProjectSettings& s = run.project.settings;
  // Placeholder entries make no page; the caller still advances the progress for them.
  if (entry.keyword == kPlaceholderKeyword) return;
  page.Keyword = entry.keyword;
  page.AssignedRelUrl = entry.relUrl;
  page.KeywordGroups = entry.groups;
  page.KeywordHtml = EncodeHtmlText(page.Keyword);
  log.LogLine(Tr("Erstelle Doorway-Seite \"") + page.Keyword + "\"...");
  // A template that cannot be chosen is logged and the page is skipped, with nothing written or
  // counted.
  if (!ChooseTemplate(run, page, true)) {
    log.LogLine(Tr("Doorway-Seite \"") + page.Keyword + Tr("\" konnte nicht erstellt werden."));
    return;
  }
  // Only custom templates count towards the overuse warning in Report.
  if (!page.UsesDefaultTemplate) ++run.TemplateUseCount[page.TemplateRelFn];
  // Variants[0] is always the keyword itself; the hook may append typo variants, which get the
  // sitemap's variant flag below.
  page.Variants.assign(1, page.Keyword);
  run.hooks.MakeTypoVariants(run, page);
  MakeDoorwayFileName(run, page, false);
  // Without a URL the page is skipped silently; its template has already been counted.
  if (page.DoorwayUrl.empty()) return;

  // The order matters: the transform parses the page after marked blocks are removed, and entry
  // placeholders and random keywords are filled in afterwards, so their values are never parsed or
  // edited by the transform.
  ReadPageText(page.TemplateFile, page.PageText);
  if (page.UsesDefaultTemplate) page.PageText = SubstitutePlaceholders(run, page, page.PageText);
  RemoveMarkedBlocks(page.PageText);
  ReadTemplateMarkers(page);
  TransformPage(run, page);
  ReplaceTemplatePlaceholders(run, page, entry);
  ReplaceRandomKeywords(run, page);
  // The identifying first line goes out with the page rather than into it:
  // putting it in front would move the whole page once more.
  std::string firstLine;
  // The marker line is skipped when switched off or when the template already starts with it, so
  // it never appears twice.
  if (!s.Bool(Setting::NoDoorwayIdentifier) && !page.PageText.starts_with(kDoorwayPageMarker)) {
    firstLine = std::string(kDoorwayPageMarker) + "\r\n";
  }
  TrimControlRightInPlace(page.PageText);

  log.LogLine(Tr("Doorway-Seite \"") + page.Keyword + Tr("\" wurde erstellt."));
  WritePageText(page.DoorwayFilePath, firstLine, page.PageText);
  // Kept so TakeBackUnrecordedFiles can delete the file if the records cannot be saved.
  run.WrittenFiles.push_back(page.DoorwayFilePath);
  log.LogLine(Tr("Speichere lokal unter: ") + run.project.name + "\\doorway\\" + page.DoorwayRelPath);
  RecordDoorwayFile(run, page.DoorwayRelUrl, page.DoorwayRelPath);
  ++run.PagesWritten;
  if (run.services.logFileContents) {
    log.LogLine(Tr("Inhalt der erstellten Doorway-Seite: ") + page.DoorwayRelPath,
                LogOptions{.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
    // The logged copy joins the marker line and the text just as they were written.
    std::string written = firstLine + page.PageText;
    TrimControlRightInPlace(written);
    log.LogLine(written, LogOptions{.Raw = true, .FileOnly = true});
  }
  // Empty variants get no sitemap link; j > 0 marks typo variants.
  for (std::size_t j = 0; j < page.Variants.size(); ++j) {
    if (!page.Variants[j].empty()) sitemap.AddSitemapLink(page.DoorwayUrl, page.Variants[j], j > 0, false);
  }
}

// Copies a helper file from the project folder, else the data folder, below
// doorway\; a missing source is skipped.
void CopyHelperFile(TDoorwayRun& run, const std::string& sourceName, const std::string& targetName,
                    const std::string& message) {
  std::filesystem::path source = run.project.folder / sourceName;
  std::error_code error;
  // The error_code overload keeps a missing project copy from throwing; the data folder copy is
  // used instead.
  if (!std::filesystem::is_regular_file(source, error)) source = run.services.dataFolder / sourceName;
  const std::filesystem::path target = DoorwayTarget(run, targetName);
  run.services.log.LogLine(message);
  CopyFileMakingFolders(source, target);
  run.services.log.LogLine(Tr("Speichere lokal unter: ") + run.project.name + "\\doorway\\" + targetName);
}

// The pixel graphic is always copied and the header graphic only with the default page. The
// stylesheet is copied when inserted text is on or any page used the dwtext class, which is only
// known after the page loop; otherwise a stylesheet left by an earlier run is removed.
void CopyHelperFiles(TDoorwayRun& run) {
  const ProjectSettings& s = run.project.settings;
  CopyHelperFile(run, "pixel.gif", s.Text(Setting::PixelGraphicFileName),
                 Tr("Transparente Grafik f\xFCr Sitemap-Link wird kopiert:"));
  if (s.Bool(Setting::DoorwayUseDefaultPage)) {
    CopyHelperFile(run, "seologo.jpg", kHeaderGraphicName, Tr("Header-Grafik wird kopiert:"));
  }
  if (s.Bool(Setting::InsertTextUse) || run.DwtextClassUsed) {
    CopyHelperFile(run, "style.css", s.Text(Setting::StylesheetFileName),
                   Tr("Stylesheet f\xFCr versteckten Text wird kopiert:"));
  } else {
    std::error_code ignored;
    std::filesystem::remove(DoorwayTarget(run, s.Text(Setting::StylesheetFileName)), ignored);
  }
}

void Report(TDoorwayRun& run) {
  Frontend& ui = run.services.ui;
  TDSAQuarnelStorage& flags = run.services.dialogFlags;
  if (run.DefaultTemplateNotCustomised) {
    ShowSwitchableMessage(ui, flags, kDsaDefpageNotCust,
                          Tr("Hinweis: Sie benutzen die Standard-Vorlage und sollten diese unbedingt f\xFCr jedes "
                          "Projekt einzeln anpassen. Benutzen Sie dazu die \"Erweiterten Einstellungen\" im "
                          "Men\xFC \"Projekt\"."));
  }
  const std::string created = Tr("Es wurden ") + std::to_string(run.PagesWritten) + Tr(" Doorway-Seiten erstellt.");
  run.services.log.LogLine(created, kParagraph);
  ShowSwitchableMessage(ui, flags, kDsaDwPagesCreated, created);
  if (run.UnreplacedExternalLinks > 0) {
    run.services.log.LogLine(Tr("Hinweis: ") + std::to_string(run.UnreplacedExternalLinks) +
                                 Tr(" %link_extern%-Platzhalter wurden mangels ausgehender Links nicht ersetzt."),
                             kParagraph);
  }
  // Stops at the first overused template, so the warning is shown at most once per run.
  for (const auto& [templateName, count] : run.TemplateUseCount) {
    if (count <= kTemplateOveruseLimit) continue;
    ShowSwitchableMessage(ui, flags, kDsaTplOftenUsed,
                          Tr("Warnung:\r\nSie benutzen mindestens eine Seite sehr oft als Vorlage. Dies k\xF6nnte zu "
                          "Problemen bei Suchmaschinen f\xFChren, wenn diese den oft gleichen Inhalt bemerken "
                          "(Spamming)."),
                          MessageKind::Warning);
    break;
  }
}

// The upload's words for a run the user stopped, with the pages that exist.
void ReportCancelled(TDoorwayRun& run) {
  // The total leaves out placeholder entries, matching what MakeDoorwayPage would have built.
  const auto wanted = std::count_if(run.project.keywords.begin(), run.project.keywords.end(),
                                    [](const KeywordEntry& entry) { return entry.keyword != kPlaceholderKeyword; });
  run.services.log.LogLine(Tr("Warnung: Erstellung wurde vom Benutzer abgebrochen!\r\n\r\n") +
                               std::to_string(run.PagesWritten) + Tr(" von ") + std::to_string(wanted) +
                               Tr(" Doorway-Seiten wurden erstellt."),
                           kParagraph);
}

// The records of this run's files could not be saved (a full disk, most
// likely): the files go too. Left in the doorway folder they would be
// uploaded with no record, and so never be stamped nor taken off the server
// again; a new run makes them again.
void TakeBackUnrecordedFiles(TDoorwayRun& run, GenerationReport& report) {
  // Counts only files that were actually removed, for the log line.
  std::size_t removed = 0;
  for (const std::filesystem::path& file : run.WrittenFiles) {
    std::error_code ignored;
    if (std::filesystem::remove(file, ignored)) ++removed;
  }
  run.WrittenFiles.clear();
  // No written page remains, so the report shows none.
  report.pagesWritten = 0;
  report.recordsSaved = false;
  run.services.log.LogLine(Tr("Fehler: Die Liste der erstellten Dateien konnte nicht gespeichert werden. ") +
                               std::to_string(removed) +
                               Tr(" erstellte Dateien wurden wieder gel\xF6scht, damit sie nicht ohne Eintrag "
                                  "hochgeladen werden."),
                           kParagraph);
}

}  // namespace

// When the website address check fails, nothing is touched and the report keeps started false.
GenerationReport RunGeneration(ProjectStore& store, const GenerationOptions& options) {
  GenerationReport report;
  if (!store.CheckWebsiteAddress()) return report;
  report.started = true;
  const ProjectEnvironment& env = store.Environment();
  Project& project = store.Current();

  WarnAboutSitemapNames(store);
  UseForwardSlashes(project, Setting::PixelGraphicFileName);
  UseForwardSlashes(project, Setting::StylesheetFileName);
  // Saves the normalised settings before any file is written.
  store.SaveProject();
  std::error_code ignored;
  // A failure here is ignored; writing the first page then raises the error.
  std::filesystem::create_directories(project.DoorwayFolder(), ignored);

  // A given seed makes every random choice of the run repeatable.
  TDoorwayRun run(project, RunServices{env, env.dataFolder, options.logFileContents}, options.hooks,
                  options.seed.value_or(RunRandom::SeedFromClock()));
  run.ProjectNameHtml = EncodeHtmlText(project.name);
  env.log.LogLine(Tr("Die Doorway-Seiten werden nun erstellt..."), kParagraph);

  std::string errorType;
  std::string errorMessage;
  try {
    // The sitemap is built inside the try, so errors from its constructor are reported like any
    // other.
    SitemapBuilder sitemap(run);
    CleanUpPreviousRun(run);
    PrepareRun(run, sitemap);
    BuildPageTable(run);
    {
      ProgressShowing progress(options.progress, Tr("Die Doorway-Seiten werden nun erstellt..."),
                               static_cast<int>(project.keywords.size()));
      std::string spareText;  // each page's text reuses the buffer of the page before
      for (const KeywordEntry& entry : project.keywords) {
        // Checked between pages only, so a page is never left half built.
        if (env.flags.CancelRequested.load(std::memory_order_relaxed)) {
          report.cancelled = true;
          break;
        }
        KeywordPage page;
        // The page takes over the previous page's buffer and gives it back after it is written.
        page.PageText.swap(spareText);
        MakeDoorwayPage(run, sitemap, entry, page);
        spareText.swap(page.PageText);
        progress.Advance();
        // The run holds the user-interface thread, so pending events are handled here; this is
        // what lets the Cancel button set the flag.
        env.ui.ProcessPendingEvents();
      }
    }
    // Also when cancelled: the pages written so far get their sitemap page and helper files.
    sitemap.FinishSitemap();
    WriteXmlSitemap(run);
    CopyHelperFiles(run);
    if (report.cancelled) {
      ReportCancelled(run);
    } else {
      Report(run);
    }
  } catch (const std::exception& error) {
    report.endedByError = true;
    errorType = ErrorTypeName(error);
    errorMessage = error.what();
  }
  // Taken even after an error, so the report counts the pages written before it.
  report.pagesWritten = run.PagesWritten;
  // The records written so far are kept, also after an error.
  if (!store.SaveProject()) TakeBackUnrecordedFiles(run, report);
  // The error is shown only after the save, so the records are stored first.
  if (report.endedByError) AppException(env.log, env.ui, env.flags, errorType, errorMessage);
  return report;
}

}  // namespace pelmora
