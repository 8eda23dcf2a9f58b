#pragma once
// The doorway sitemap of a run: the pages that link every doorway page,
// spread evenly over several pages with an overview page when the keyword
// list is long, and the typo sitemap that links the typo variants.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct TDoorwayRun;

// Reads the sitemap template and lays out the pages for keywordCount links;
// with several pages the overview page is written at once.
void PrepareSitemap(TDoorwayRun& run, std::int32_t keywordCount);

// Loads the template into SitemapText and cuts out the link block; number -1
// gives the plain title, k >= 0 the title with " - " and k + 1.
void PrepareSitemapPage(TDoorwayRun& run, std::int32_t number);

void AddSitemapLink(TDoorwayRun& run, std::string_view target, std::string_view text, bool typo, bool noFlush);

// Writes the page being filled and opens the next one.
void FlushSitemapPage(TDoorwayRun& run);

// Writes the typo sitemap (when there were typo links) and the last page.
void FinishSitemap(TDoorwayRun& run);

// The file names of every page a run with pageCount regular pages may write:
// the overview, the regular pages and the typo sitemap (as in the setting,
// "/" or "\" between folders).
std::vector<std::string> SitemapFileNames(std::string_view sitemapFileName, std::int32_t pageCount);

}  // namespace pelmora
