/*
 * Implements TDoorwayRun's settings accessors and its lazily built caches. Each cache is filled on
 * its first call and reused for the rest of the run, so later changes to the project settings do
 * not reach it.
 */
#include "generation/DoorwayRun.h"

#include <algorithm>

#include "formats/XMLNode.h"
#include "generation/Sitemap.h"
#include "project/Project.h"

namespace pelmora {

TDoorwayRun::TDoorwayRun(Project& project, RunServices services, GenerationHooks hooks, std::uint64_t seed)
    : project(project), services(std::move(services)), hooks(std::move(hooks)), random(seed) {}

const std::string& TDoorwayRun::WebsiteUrl() const { return project.settings.Text(Setting::WebsiteUrl); }

const std::string& TDoorwayRun::ProjectUrl() const {
  const std::string& download = project.settings.Text(Setting::WebsiteDownloadUrl);
  return download.empty() ? WebsiteUrl() : download;
}

const SitemapLinkSettings& TDoorwayRun::LinkSettings() {
  if (!linkSettings_) linkSettings_ = SitemapLinkSettingsOf(project);
  return *linkSettings_;
}

const std::string& TDoorwayRun::LinkCodeWithMarkers() {
  if (!linkCode_) linkCode_ = BuildSitemapLinkCode(LinkSettings(), true);
  return *linkCode_;
}

const std::unordered_set<std::string>& TDoorwayRun::ReservedFileNames() {
  // sitemapPageCount_ is read only here, so calling SetSitemapPageCount after the first call has
  // no effect.
  if (!reservedFileNamesBuilt_) {
    const auto reserve = [this](std::string relPath) {
      // Keys use backslashes, as IsDoorwayFileNameFree does, so the "/" and "\" spellings of one
      // path compare equal.
      std::replace(relPath.begin(), relPath.end(), '/', '\\');
      reservedFileNames_.insert(std::move(relPath));
    };
    for (TXMLElementClass* page : project.DownloadedPages().Records()) reserve(page->Attrs().Get("rel_fn"));
    // The sitemap pages are written after the doorway pages (and the helper
    // files at the very end): a page under one of their names would be
    // overwritten and lost.
    for (std::string& name : SitemapFileNames(project.settings.Text(Setting::SitemapFileName), sitemapPageCount_))
      reserve(std::move(name));
    reserve(project.settings.Text(Setting::PixelGraphicFileName));
    reserve(project.settings.Text(Setting::StylesheetFileName));
    if (project.settings.Bool(Setting::DoorwayUseDefaultPage)) reserve(kHeaderGraphicName);
    reservedFileNamesBuilt_ = true;
  }
  return reservedFileNames_;
}

std::ptrdiff_t TDoorwayRun::FirstLinkablePage() {
  while (linkCursor_ < PageTable.size()) {
    const std::int32_t count = PageTable[linkCursor_].UseCount;
    // Pages with use count -1 (no page) are skipped, and so are pages already at the limit. The
    // cursor stays on the page it returns, because that page may still be below the limit after
    // one more link. Example: limit 1 and counts 1, 0, -1 give 1.
    if (count >= 0 && count < InternalLinkLimit) return static_cast<std::ptrdiff_t>(linkCursor_);
    ++linkCursor_;
  }
  return -1;
}

}  // namespace pelmora
