/*
 * Builds the doorway's HTML sitemap while keywords are processed. PrepareSitemap reads the
 * template and splits the keywords over pages; for more than one page it writes an overview page
 * linking them all. AddSitemapLink then fills the open page and flushes it to a numbered file when
 * full, and FinishSitemap writes the typo page and the last open page. PrepareSitemapPage makes
 * every page, cutting the link block out of the template as SitemapLinkTemplate and leaving
 * kLinksPoint where links go. SitemapPageNo, LinksOnPage and the open SitemapText carry state
 * between these calls.
 */
#include "generation/Sitemap.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/Frontend.h"
#include "formats/FileHelpers.h"
#include "formats/HtmlEntities.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayFiles.h"
#include "generation/DoorwayRun.h"
#include "pages/PageFiles.h"
#include "pages/SitemapCode.h"
#include "log/ActivityLog.h"
#include "project/Project.h"
#include "project/RecordList.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr std::string_view kLinkBegin = "%link_begin%";
constexpr std::string_view kLinkEnd = "%link_end%";

std::string TemplateText(const TDoorwayRun& run) {
  std::filesystem::path path = run.project.folder / kSitemapTemplateName;
  std::error_code error;
  // The project folder's template is used when present, else the data folder's.
  if (!std::filesystem::is_regular_file(path, error)) path = run.services.dataFolder / kSitemapTemplateName;
  return ReadPageText(path);
}

void LogContents(TDoorwayRun& run, std::string_view heading, std::string_view text) {
  // Contents go to the log file only when the run asks for them.
  if (!run.services.logFileContents) return;
  run.services.log.LogLine(std::string(heading) + run.project.settings.Text(Setting::SitemapFileName),
                           LogOptions{.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
  run.services.log.LogLine(text, LogOptions{.Raw = true, .FileOnly = true});
}

// Writes a sitemap file below doorway\ and records it; the full path.
std::filesystem::path WriteSitemapFile(TDoorwayRun& run, const std::string& name, std::string_view text) {
  const std::filesystem::path path = DoorwayTarget(run, name);
  WritePageText(path, text);
  // Keyed like every file record, by its path on the site ("/"), so that the
  // upload stamps a sitemap in a sub-folder and the removal finds it.
  std::string relFn = name;
  std::replace(relFn.begin(), relFn.end(), '/', '\\');
  run.WrittenFiles.push_back(path);
  RecordDoorwayFile(run, FileRecordKey(name), relFn);
  return path;
}

}  // namespace

void SitemapBuilder::PrepareSitemapPage(std::int32_t number) {
  TDoorwayRun& run = run_;
  const ProjectSettings& s = run.project.settings;
  std::string text = std::string(kDoorwayPageMarker) + "\r\n" + SitemapTemplateText;
  std::string title = EncodeHtmlText(s.Text(Setting::SitemapTitle));
  // number is zero-based, so page 0 is titled "- 1"; -1, the overview, gets no number.
  if (number >= 0) title += " - " + std::to_string(number + 1);
  ReplaceAllText(text, "%title%", title);
  ReplaceAllText(text, "%project_url%", run.ProjectUrl());
  ReplaceAllText(text, "%project_title%", run.ProjectNameHtml);

  // Positions are 1-based, 0 when the marker is missing; a missing marker
  // leaves an empty link block and the insertion point at the start.
  const std::size_t beginHit = text.find(kLinkBegin);
  const std::size_t endHit = text.find(kLinkEnd);
  // Example: "ab%link_begin%X%link_end%cd" gives b = 3 and e = 16, so the block starts at 15 and
  // the link template is "X". Then 23 characters from index 2 are erased and the links point goes
  // in at index 2.
  const std::int64_t b = beginHit == std::string::npos ? 0 : static_cast<std::int64_t>(beginHit) + 1;
  const std::int64_t e = endHit == std::string::npos ? 0 : static_cast<std::int64_t>(endHit) + 1;
  const std::int64_t blockStart = b + static_cast<std::int64_t>(kLinkBegin.size());
  SitemapLinkTemplate.clear();
  if (e > blockStart && blockStart >= 1) {
    SitemapLinkTemplate = text.substr(static_cast<std::size_t>(blockStart - 1), static_cast<std::size_t>(e - blockStart));
  }
  const std::int64_t removeCount = e + static_cast<std::int64_t>(kLinkEnd.size()) - b;
  if (b >= 1 && removeCount > 0) text.erase(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(removeCount));
  const std::int64_t insertAt = std::clamp<std::int64_t>(b, 1, static_cast<std::int64_t>(text.size()) + 1);
  text.insert(static_cast<std::size_t>(insertAt - 1), kLinksPoint);
  SitemapText.Open(text);
}

void SitemapBuilder::PrepareSitemap(std::int32_t keywordCount) {
  TDoorwayRun& run = run_;
  SitemapTemplateText = TemplateText(run);
  const std::int32_t m = run.project.settings.Int(Setting::SitemapMaxLinks);
  // A non-positive limit falls back to 100 links per page.
  const std::int32_t perPage = m > 0 ? m : 100;
  // Pages are rounded up: 250 keywords at 100 per page give 3 pages, and below, 250 / 3 + 1 = 84
  // links per page. No keywords still give one page.
  std::int32_t v = keywordCount / perPage + (keywordCount % perPage > 0 ? 1 : 0);
  if (v == 0) v = 1;
  SitemapPageCount = v;
  run.SetSitemapPageCount(v);
  LinksPerSitemapPage = keywordCount / v + 1;
  // Opened with number v, this page is titled v + 1, matching the typo page's file number. It is
  // kept as the typo sitemap's starting text before SitemapText is opened again.
  PrepareSitemapPage(v);
  TypoSitemapText = SitemapText;
  LinksOnPage = 0;
  if (v < 2) {
    // A single page needs no overview; it is page 1 and takes the keyword links directly.
    PrepareSitemapPage(0);
    SitemapPageNo = 1;
    return;
  }
  PrepareSitemapPage(-1);
  SitemapPageNo = 0;
  // The overview takes every page link, however many there are, so that no
  // page and no doorway link is pushed out of the sitemap.
  const std::string& site = run.WebsiteUrl();
  for (std::int32_t h = 1; h <= v; ++h) {
    const std::string name = SitemapPageFileName(run.project.settings.Text(Setting::SitemapFileName), h, v);
    AddSitemapLink(name, site + name, false, true);
  }
  // Writes the overview as page 0, and the flush then opens page 1.
  FlushSitemapPage();
}

void SitemapBuilder::AddSitemapLink(std::string_view target, std::string_view text, bool typo, bool noFlush) {
  std::string link = SitemapLinkTemplate;
  ReplaceAllText(link, "%doorway_url%", target);
  ReplaceAllText(link, "%keywords%", EncodeHtmlText(text));
  if (typo) {
    TypoLinksExist = true;
    // One draw in three puts the typo link after the point; the others put it before.
    if (run_.random.Draw(3) == 1) {
      TypoSitemapText.AddAfter(link);
    } else {
      TypoSitemapText.AddBefore(link);
    }
    return;
  }
  // The check comes before adding, so a page holds LinksPerSitemapPage links and the link that
  // finds it full lands on the next page. Overview links pass noFlush and are never split.
  if (LinksOnPage >= LinksPerSitemapPage && !noFlush) FlushSitemapPage();
  // After the last page is written nothing is open, so further links are counted but dropped.
  if (SitemapText.IsOpen()) SitemapText.AddBefore(link);
  ++LinksOnPage;
}

void SitemapBuilder::FlushSitemapPage() {
  TDoorwayRun& run = run_;
  if (!SitemapText.IsOpen()) return;
  const std::string text = SitemapText.Render();
  const std::string name =
      SitemapPageFileName(run.project.settings.Text(Setting::SitemapFileName), SitemapPageNo, SitemapPageCount);
  const std::filesystem::path path = WriteSitemapFile(run, name, text);
  // A missing or empty file is reported in a message box and in the log file, and the run goes on.
  if (FileSizeOrMinusOne(path) <= 0) {
    const std::string message = Tr("Es trat ein Fehler beim Speichern oder Erstellen der Sitemap auf: Die Datei \"");
    MessageRequest box;
    box.kind = MessageKind::Error;
    box.text = message + TextFromNativePath(path) + Tr("\" hat keinen Inhalt.");
    run.services.ui.ShowMessage(box);
    run.services.log.LogLine(message + run.project.name + "\\doorway\\" + name + Tr("\" hat keinen Inhalt."),
                             LogOptions{.FileOnly = true});
  }
  LogContents(run, Tr("Inhalt der erstellten Doorway-Sitemap: "), text);
  SitemapText.Close();
  LinksOnPage = 0;
  // Opens the next page: PrepareSitemapPage(SitemapPageNo) titles it SitemapPageNo + 1, the number
  // it gets below. After the last page, SitemapText stays closed.
  if (SitemapPageNo < SitemapPageCount) {
    PrepareSitemapPage(SitemapPageNo);
    ++SitemapPageNo;
  }
}

void SitemapBuilder::FinishSitemap() {
  TDoorwayRun& run = run_;
  if (TypoLinksExist) {
    const std::string& site = run.WebsiteUrl();
    const std::string name = SitemapPageFileName(run.project.settings.Text(Setting::SitemapFileName),
                                                 SitemapPageCount + 1, SitemapPageCount);
    // With one page, the typo page is linked from that page, which is still open and is written by
    // the flush below.
    if (SitemapPageCount <= 1) AddSitemapLink(site + name, site + name, false, true);
    const std::string text = TypoSitemapText.Render();
    run.services.log.LogLine(Tr("Sitemap mit Rechtschreibfehlern wurde erstellt."));
    WriteSitemapFile(run, name, text);
    LogContents(run, Tr("Inhalt der erstellten Doorway-Sitemap (mit Rechtschreibfehlern): "), text);
  }
  FlushSitemapPage();
  run.services.log.LogLine(Tr("Sitemap wurde erstellt."));
}

std::vector<std::string> SitemapFileNames(std::string_view sitemapFileName, std::int32_t pageCount) {
  std::vector<std::string> names;
  // A one-page sitemap has no overview: its only page bears the plain name.
  for (std::int32_t k = pageCount < 2 ? 1 : 0; k <= pageCount + 1; ++k) names.push_back(SitemapPageFileName(sitemapFileName, k, pageCount));
  return names;
}

}  // namespace pelmora
