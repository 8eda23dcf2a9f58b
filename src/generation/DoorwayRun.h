#pragma once
// The state of one generation run as a whole, shared by the run itself, the
// page transformation, the sitemap, text groups, typo variants and external
// links. One instance per run; nothing of it outlives the run. The page of one
// keyword is a KeywordPage of its own, the sitemap a SitemapBuilder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/EngineServices.h"
#include "formats/HtmlParser.h"
#include "generation/GenerationHooks.h"
#include "generation/RunRandom.h"
#include "pages/PageMarkers.h"
#include "pages/SitemapCode.h"

namespace pelmora {

class ActivityLog;
class Clock;
class Frontend;
class Project;
class TDSAQuarnelStorage;

// The keyword list's placeholder entry, which never becomes a page.
inline constexpr const char* kPlaceholderKeyword = "(Schlagwort)";
inline constexpr const char* kDefaultTemplateName = "default_doorwaypage.tpl";
inline constexpr const char* kSitemapTemplateName = "sitemap.tpl";
// Where the header graphic of default-template pages goes below doorway\.
inline constexpr const char* kHeaderGraphicName = "img/seologo.jpg";

// One keyword's page as the page table knows it before any page is written.
struct TDoorwaySeite {
  std::string Title;  // the encoded keyword
  std::string Url;    // the doorway address the keyword would get
  std::int32_t UseCount = 0;  // internal links made to it; -1: no page
};

// What a run works with besides the project.
struct RunServices : EngineServices {
  std::filesystem::path dataFolder;
  bool logFileContents = false;  // global setting log_file_contents
};

struct TDoorwayRun {
  TDoorwayRun(Project& project, RunServices services, GenerationHooks hooks, std::uint64_t seed);

  Project& project;
  RunServices services;
  GenerationHooks hooks;
  RunRandom random;

  // Run-wide fields.
  std::vector<TDoorwaySeite> PageTable;
  std::unordered_map<std::string, int> TemplateUseCount;  // template path below www\ -> pages made from it
  std::vector<std::int32_t> ExternalLinkBudget;
  std::int32_t ExternalLinkCursor = -1;
  std::int32_t UnreplacedExternalLinks = 0;
  std::int32_t InternalLinkLimit = 1;
  std::string ProjectNameHtml;
  bool DwtextClassUsed = false;
  bool DefaultTemplateNotCustomised = false;
  int PagesWritten = 0;  // doorway pages written and recorded
  // Every page and sitemap file this run wrote, for taking them back when
  // their records cannot be saved.
  std::vector<std::filesystem::path> WrittenFiles;
  // The @rel_url of every file record this run wrote, in the order written
  // (the addresses of the XML sitemap).
  std::vector<std::string> RecordedRelUrls;

  // Reused by the parse of every page: each parse takes the nodes of the one before.
  TagNodePool PageTreeNodes;

  // The website address (ends in "/") and the project address (the download
  // address when one is set).
  const std::string& WebsiteUrl() const;
  const std::string& ProjectUrl() const;

  // The sitemap link settings and the link code with its markers; the same
  // for every page of a run, so made once.
  const SitemapLinkSettings& LinkSettings();
  const std::string& LinkCodeWithMarkers();

  // Paths below doorway\ ("\"-separated) that no doorway page may take: the
  // @rel_fn of every downloaded page, every sitemap page of this run's layout
  // and the helper files. Built on first use, so the sitemap's page count
  // must be known before (SitemapBuilder::PrepareSitemap reports it).
  const std::unordered_set<std::string>& ReservedFileNames();
  void SetSitemapPageCount(std::int32_t count) { sitemapPageCount_ = count; }

  // The first page table element that can take another internal link (use
  // count 0 .. InternalLinkLimit - 1), or -1. Amortised constant time: counts
  // only grow, so the search resumes where it stopped until the limit grows.
  std::ptrdiff_t FirstLinkablePage();
  void InternalLinkLimitRaised() { linkCursor_ = 0; }

 private:
  std::optional<SitemapLinkSettings> linkSettings_;
  std::optional<std::string> linkCode_;
  std::unordered_set<std::string> reservedFileNames_;
  bool reservedFileNamesBuilt_ = false;
  std::int32_t sitemapPageCount_ = 1;
  std::size_t linkCursor_ = 0;
};

}  // namespace pelmora
