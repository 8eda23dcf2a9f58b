#pragma once
// The crawl of one download: fetches pages one at a time, depth first, stores
// them below www, records them, and follows their links while they stay below
// the download base address and pass the filters.
//
// Pages are visited in the order a recursive walk would take, but the walk
// keeps its own stack, so a site whose pages form a long chain cannot
// exhaust the thread's stack.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "acquisition/CrawlRules.h"
#include "acquisition/LocalFileName.h"
#include "base/EngineServices.h"
#include "pages/SitemapCode.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class HttpClient;
class ProgramFlags;
class Project;
class TDSAQuarnelStorage;

// The shared services (http: the client the crawl fetches with) plus the
// project the pages go into.
struct CrawlServices : EngineServices {
  Project& project;
  bool logFileContents = false;  // global setting log_file_contents
};

class SiteCrawler {
 public:
  // framesWarned: the frames warning is not shown (pages from the default
  // template do not care about frames).
  SiteCrawler(CrawlServices services, bool framesWarned);

  // Marks an address as handled without fetching it.
  void AddVisited(std::string address);
  bool IsVisited(const std::string& address) const { return visitedSet_.contains(address); }

  // Fetches startAddress and everything reachable from it.
  void DownloadPage(const std::string& startAddress);

  std::int32_t Errors() const { return errors_; }
  std::size_t PagesStored() const { return pagesStored_; }
  // The handled addresses in the order they were added.
  const std::vector<std::string>& Visited() const { return visited_; }

 private:
  struct Frame {
    std::string address;
    std::string baseDirectory;
    std::vector<std::string> links;
    std::size_t next = 0;
    bool awaitingChild = false;  // a link of this page is being crawled
    int redirects = 0;           // redirects in a row that led to the links (a redirect's one target)
  };

  // redirects: how many redirects in a row led to address.
  std::optional<Frame> HandlePage(const std::string& address, int redirects = 0);
  std::optional<Frame> FetchPage(const std::string& address, int redirects);
  std::optional<Frame> FollowRedirect(const std::string& address, int redirects);
  // The log line for a request that got no response.
  std::string RequestFailureText() const;
  std::optional<Frame> StorePage(const std::string& address, std::string text);
  // After each link: the user interface runs; false when the crawl is cancelled.
  bool AfterLink();
  void WarnAboutFrames();
  // The guard of the limits: false (and a log line) for an address too long
  // or too deep to be a real page.
  bool WithinLimits(const std::string& address);
  // After a page came with status 200: it and its other name (the folder
  // "dir/" and "dir/index.html" with the server's index file) are handled.
  void MarkFetched(const std::string& address);
  void Fail();
  bool Cancelled() const;
  void Log(const std::string& text);

  CrawlServices services_;
  bool framesWarned_;
  std::string base_;
  DownloadFilter filter_;
  LocalFileNaming naming_;
  SitemapLinkSettings sitemap_;
  bool allowParameters_;
  std::string parametersToDrop_;
  int maxRedirects_;
  std::size_t maxUrlLength_;
  std::size_t maxUrlDepth_;

  std::vector<std::string> visited_;
  std::unordered_set<std::string> visitedSet_;
  std::int32_t errors_ = 0;
  std::size_t pagesStored_ = 0;
};

// The download base address: the download address when set, else the
// website address.
std::string DownloadBaseAddress(const Project& project);

// The error for a download the server left without data for that long.
std::string StalledDownloadText(long seconds);

}  // namespace pelmora
