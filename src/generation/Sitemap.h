#pragma once
// The doorway sitemap of a run: the pages that link every doorway page,
// spread evenly over several pages with an overview page when the keyword
// list is long, and the typo sitemap that links the typo variants.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/SitemapPage.h"

namespace pelmora {

struct TDoorwayRun;

// Builds the sitemap pages of one run. Its state is its own; the run gives
// the project, the services, the random choices and the addresses, and must
// outlive the builder.
class SitemapBuilder {
 public:
  explicit SitemapBuilder(TDoorwayRun& run) : run_(run) {}
  SitemapBuilder(const SitemapBuilder&) = delete;
  SitemapBuilder& operator=(const SitemapBuilder&) = delete;

  // Reads the sitemap template and lays out the pages for keywordCount links;
  // with several pages the overview page is written at once.
  void PrepareSitemap(std::int32_t keywordCount);

  void AddSitemapLink(std::string_view target, std::string_view text, bool typo, bool noFlush);

  // Writes the page being filled and opens the next one.
  void FlushSitemapPage();

  // Writes the typo sitemap (when there were typo links) and the last page.
  void FinishSitemap();

 private:
  // Loads the template into SitemapText and cuts out the link block; number -1
  // gives the plain title, k >= 0 the title with " - " and k + 1.
  void PrepareSitemapPage(std::int32_t number);

  TDoorwayRun& run_;
  std::int32_t SitemapPageCount = 1;
  std::int32_t LinksPerSitemapPage = 1;
  std::int32_t SitemapPageNo = 0;
  std::int32_t LinksOnPage = 0;
  SitemapPage SitemapText;  // the page being filled; closed when no page is open
  std::string SitemapLinkTemplate;
  SitemapPage TypoSitemapText;
  bool TypoLinksExist = false;
  std::string SitemapTemplateText;  // sitemap.tpl, read once per run
};

// The file names of every page a run with pageCount regular pages may write:
// the overview, the regular pages and the typo sitemap (as in the setting,
// "/" or "\" between folders).
std::vector<std::string> SitemapFileNames(std::string_view sitemapFileName, std::int32_t pageCount);

}  // namespace pelmora
