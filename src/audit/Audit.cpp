/*
 * Audits a project's pages that wait for upload. It reads each waiting page, checks its links
 * against the files known to exist, measures doorway pages against their keywords and against each
 * other, and reports findings as sorted (kind, page, details) rows. Auditor does one run:
 * CollectKnownFiles fills the set of link targets and WaitingPages lists the files with their
 * roles. Run then scans them, sitemaps first, so their keyword links are learned before any
 * doorway page needs them. Near-duplicate twins, title and description groups and missing site
 * copies are added after the scan.
 */
#include "audit/Audit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "audit/NearDuplicates.h"
#include "audit/PageScan.h"
#include "audit/SiteLinks.h"
#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLNode.h"
#include "pages/PageMarkers.h"
#include "pages/SitemapCode.h"
#include "platform/FileContent.h"
#include "project/Project.h"

namespace pelmora {

namespace fs = std::filesystem;

namespace {

// Makes paths comparable: backslashes become slashes and leading slashes are removed, so
// "\a\b.html" and "/a/b.html" both give "a/b.html".
std::string Slashed(std::string_view relUrl) {
  std::string out(relUrl);
  std::replace(out.begin(), out.end(), '\\', '/');
  while (!out.empty() && out.front() == '/') out.erase(out.begin());
  return out;
}

// Takes the lower-cased part after the last dot of the name before any query. A dot inside a
// folder name does not count, so "img.v2/logo" has no extension and "a/Pic.PNG?x=1" gives "png".
std::string LowerExtension(std::string_view relUrl) {
  const std::size_t query = relUrl.find('?');
  const std::string_view name = relUrl.substr(0, query);
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return LowerCase(name.substr(dot + 1));
}

// Files of a run that are no pages: the style sheet, the graphic and the like.
bool IsPageFile(std::string_view relUrl) {
  static const std::unordered_set<std::string> kNotPages = {
      "css", "js",  "gif", "jpg", "jpeg", "png", "webp", "svg", "ico", "bmp", "xml",
      "txt", "pdf", "zip", "gz",  "swf",  "mp3", "mp4",  "woff", "woff2", "ttf", "eot"};
  // Anything not listed counts as a page, including names without an extension.
  return kNotPages.count(LowerExtension(relUrl)) == 0;
}

std::string Percent(double value, int decimals) {
  char buffer[32];
  // The precision comes from the argument: Percent(12.345, 1) gives "12.3".
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Every file below folder, as "/"-separated paths relative to it.
void AddFilesBelow(const fs::path& folder, std::unordered_set<std::string>& known) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  // Any error ends the walk and keeps what was found so far; a missing folder adds nothing.
  for (; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    known.insert(Slashed(TextFromNativePath(it->path().lexically_relative(folder))));
  }
}

struct PageFile {
  std::string relUrl;  // "/"-separated
  fs::path path;
  AuditPageRole role;
};

class Auditor {
 public:
  Auditor(Project& project, const AuditThresholds& thresholds) : project_(project) {
    report_.thresholds = thresholds;
    const ProjectSettings& s = project.settings;
    websiteUrl_ = EnsureTrailingSlash(s.Text(Setting::WebsiteUrl), true);
    indexFile_ = s.Text(Setting::WebsiteIndexFile).empty() ? "index.html" : s.Text(Setting::WebsiteIndexFile);
    sitemapFileName_ = s.Text(Setting::SitemapFileName);
  }

  AuditReport Run() {
    CollectKnownFiles();
    std::vector<PageFile> files = WaitingPages();
    // The stable partition puts sitemap pages first and keeps the order otherwise. LearnKeywords
    // must fill keywordOfPage_ before KeywordFigures looks up doorway pages.
    std::stable_partition(files.begin(), files.end(),
                          [](const PageFile& f) { return f.role == AuditPageRole::Sitemap; });
    std::vector<MinHashSignature> signatures;
    std::vector<std::size_t> doorwayIndex;  // signature index -> page index
    std::string html;
    for (const PageFile& file : files) {
      html.clear();
      // An unreadable file is left out of the report entirely.
      if (!ReadWholeFile(file.path, html)) continue;
      AuditedPage page;
      page.relUrl = file.relUrl;
      page.role = file.role;
      page.bytes = html.size();
      ScannedPage scan = ScanPage(html, file.role == AuditPageRole::Sitemap);
      page.title = scan.title;
      page.description = scan.description;
      page.codeBlocks = scan.codeBlocks;
      page.words = scan.words.size();
      CheckLinks(page.relUrl, scan);
      if (file.role == AuditPageRole::Sitemap) LearnKeywords(scan);
      if (file.role == AuditPageRole::Doorway) {
        KeywordFigures(page, scan);
        signatures.push_back(SignatureOf(scan.words));
        // The page's index is recorded so that twin results, which come in signature order, can be
        // mapped back to pages.
        doorwayIndex.push_back(report_.pages.size());
      }
      // Remembered so that SitePagesWithoutCopy does not report a site page whose changed copy is
      // waiting.
      if (file.role == AuditPageRole::Website) waitingSitePages_.insert(page.relUrl);
      if (page.codeBlocks > 1) Add(finding::kMultipleCodeBlocks, page.relUrl, {std::to_string(page.codeBlocks)});
      if (file.role == AuditPageRole::Website && page.codeBlocks == 0)
        Add(finding::kMissingHiddenLink, page.relUrl, {"no code block"});
      report_.pages.push_back(std::move(page));
    }
    const std::vector<ClosestTwin> twins = FindClosestTwins(signatures);
    for (std::size_t i = 0; i < twins.size(); ++i) {
      // A negative other means no twin was found for this signature.
      if (twins[i].other < 0) continue;
      AuditedPage& page = report_.pages[doorwayIndex[i]];
      page.twin = static_cast<int>(doorwayIndex[static_cast<std::size_t>(twins[i].other)]);
      page.twinSimilarity = twins[i].similarity;
    }
    DoorwayFindings();
    SitePagesWithoutCopy();
    // Sorting by kind, then page, then details makes the report's order independent of file order
    // and hash-set order.
    std::sort(report_.findings.begin(), report_.findings.end(), [](const AuditFinding& a, const AuditFinding& b) {
      if (a.kind != b.kind) return a.kind < b.kind;
      if (a.page != b.page) return a.page < b.page;
      return a.details < b.details;
    });
    // The report is moved out, and RunAudit builds a fresh Auditor for each run.
    return std::move(report_);
  }

 private:
  void Add(std::string_view kind, std::string page, std::vector<std::string> details) {
    report_.findings.push_back({std::string(kind), std::move(page), std::move(details)});
  }

  // The files a link may point to: the downloaded site, what waits in the
  // doorway folder and what is recorded as generated or changed (and may be
  // on the server already).
  void CollectKnownFiles() {
    for (TXMLElementClass* record : project_.DownloadedPages().Records()) {
      const std::string relUrl = Slashed(record->Attrs().Get("rel_url"));
      known_.insert(relUrl);
      // Both the full path and the path without its query are known, so a link to "page.php"
      // matches a download of "page.php?id=1".
      known_.insert(relUrl.substr(0, relUrl.find('?')));
    }
    for (RecordList* list : {&project_.DoorwayFiles(), &project_.DoorwayWebsite()})
      for (TXMLElementClass* record : list->Records()) known_.insert(Slashed(record->Attrs().Get("rel_url")));
    // Files on disk count as well, both in the local site copy and in the doorway folder.
    AddFilesBelow(project_.WwwFolder(), known_);
    AddFilesBelow(project_.DoorwayFolder(), known_);
  }

  std::vector<PageFile> WaitingPages() {
    std::vector<PageFile> files;
    const fs::path doorway = project_.DoorwayFolder();
    auto collect = [&](RecordList& list, bool website) {
      for (TXMLElementClass* record : list.Records()) {
        const std::string relUrl = Slashed(record->Attrs().Get("rel_url"));
        // Records without a URL, or pointing to style sheets, images and other non-pages, are
        // skipped.
        if (relUrl.empty() || !IsPageFile(relUrl)) continue;
        // rel_fn is resolved within the doorway folder. A failed resolution, or a file that is not
        // there, leaves the record out.
        const ResolvedPath path = ResolveUnderRoot(doorway, record->Attrs().Get("rel_fn"));
        std::error_code error;
        if (!path || !fs::is_regular_file(path.path, error)) continue;
        AuditPageRole role = AuditPageRole::Website;
        if (!website)
          role = IsSitemapFileName(sitemapFileName_, relUrl) ? AuditPageRole::Sitemap : AuditPageRole::Doorway;
        files.push_back({relUrl, path.path, role});
      }
    };
    collect(project_.DoorwayFiles(), false);
    collect(project_.DoorwayWebsite(), true);
    return files;
  }

  void CheckLinks(const std::string& pageUrl, const ScannedPage& scan) {
    for (const PageLink& link : scan.links) {
      const ResolvedLink resolved = ResolveSiteLink(link.target, pageUrl, websiteUrl_, indexFile_);
      // Only external links and internal links to unknown files are reported; other link kinds
      // pass without a finding.
      if (resolved.kind == LinkKind::External) {
        Add(finding::kExternalLink, pageUrl, {link.target});
      } else if (resolved.kind == LinkKind::Internal && !Exists(resolved)) {
        Add(finding::kBrokenLink, pageUrl, {link.target});
      }
    }
  }

  bool Exists(const ResolvedLink& link) const {
    // A link that escapes the site root never counts as existing.
    if (link.escapes) return false;
    if (known_.count(link.withQuery) || known_.count(link.path)) return true;
    // "folder" for "folder/index.html", as servers answer it
    return known_.count(link.path + "/" + indexFile_) > 0;
  }

  // The sitemap links a doorway page by its keyword (or a typo variant of it).
  void LearnKeywords(const ScannedPage& scan) {
    // The map is filled lazily at the first sitemap. Lower-case keys make the match ignore case.
    // Of two keywords that differ only in case, the first listed wins, because emplace keeps the
    // first.
    if (keywordsByText_.empty())
      for (const KeywordEntry& entry : project_.keywords) keywordsByText_.emplace(LowerCase(entry.keyword), entry.keyword);
    for (const PageLink& link : scan.links) {
      const auto keyword = keywordsByText_.find(LowerCase(link.text));
      if (keyword == keywordsByText_.end()) continue;
      const ResolvedLink resolved = ResolveSiteLink(link.target, "", websiteUrl_, indexFile_);
      // The map is keyed by the resolved path with query, which KeywordFigures looks up with the
      // page's relUrl. emplace keeps the first keyword found for a page.
      if (resolved.kind == LinkKind::Internal) keywordOfPage_.emplace(resolved.withQuery, keyword->second);
    }
  }

  void KeywordFigures(AuditedPage& page, const ScannedPage& scan) {
    const auto keyword = keywordOfPage_.find(page.relUrl);
    if (keyword == keywordOfPage_.end()) return;
    page.keyword = keyword->second;
    const std::vector<std::uint64_t> phrase = WordHashes(page.keyword);
    // The share is the fraction of words covered by the phrase: 3 hits of a 2-word keyword in 200
    // words gives 100*3*2/200 = 3%. A page without words keeps the default share.
    if (!scan.words.empty())
      page.keywordSharePercent = 100.0 * static_cast<double>(CountPhrase(scan.words, phrase) * phrase.size()) /
                                 static_cast<double>(scan.words.size());
    page.titleHasKeyword = CountPhrase(WordHashes(page.title), phrase) > 0;
    page.descriptionHasKeyword = CountPhrase(WordHashes(page.description), phrase) > 0;
  }

  void DoorwayFindings() {
    std::map<std::string, std::vector<std::size_t>> titles, descriptions;
    const AuditThresholds& limits = report_.thresholds;
    for (std::size_t i = 0; i < report_.pages.size(); ++i) {
      const AuditedPage& page = report_.pages[i];
      if (page.role != AuditPageRole::Doorway) continue;
      if (!page.title.empty()) titles[page.title].push_back(i);
      if (!page.description.empty()) descriptions[page.description].push_back(i);
      const std::string twin = page.twin >= 0 ? report_.pages[static_cast<std::size_t>(page.twin)].relUrl : "";
      const std::string similarity = page.twin >= 0 ? Percent(page.twinSimilarity * 100.0, 0) : "";
      Add(finding::kPage, page.relUrl,
          {page.keyword, Percent(page.keywordSharePercent, 1), std::to_string(page.bytes),
           page.titleHasKeyword ? "yes" : "no", page.descriptionHasKeyword ? "yes" : "no", twin, similarity});
      // The similarity must be strictly above the limit: 0.80 against a limit of 80 is not
      // reported.
      if (page.twin >= 0 && page.twinSimilarity * 100.0 > limits.nearDuplicatePercent)
        Add(finding::kNearDuplicate, page.relUrl, {twin, similarity});
      // pageSizeMaxKb is widened to 64 bits before the multiplication by 1024.
      if (page.bytes > static_cast<std::uint64_t>(limits.pageSizeMaxKb) * 1024)
        Add(finding::kPageTooLarge, page.relUrl, {std::to_string(page.bytes)});
      // A page with no keyword from a sitemap gets no keyword checks.
      if (page.keyword.empty()) continue;
      if (page.keywordSharePercent > limits.keywordShareMaxPercent)
        Add(finding::kKeywordShareHigh, page.relUrl, {page.keyword, Percent(page.keywordSharePercent, 1)});
      if (!page.titleHasKeyword) Add(finding::kKeywordNotInTitle, page.relUrl, {page.keyword});
      if (!page.descriptionHasKeyword) Add(finding::kKeywordNotInDescription, page.relUrl, {page.keyword});
    }
    auto duplicates = [this](const std::map<std::string, std::vector<std::size_t>>& groups, std::string_view kind) {
      for (const auto& [text, members] : groups) {
        if (members.size() < 2) continue;
        for (std::size_t k = 0; k < members.size(); ++k) {
          // Each member names one other member of its group: the first names the second, and every
          // later one names the first.
          const std::size_t other = members[k == 0 ? 1 : 0];
          Add(kind, report_.pages[members[k]].relUrl,
              {text, std::to_string(members.size()), report_.pages[other].relUrl});
        }
      }
    };
    duplicates(titles, finding::kDuplicateTitle);
    duplicates(descriptions, finding::kDuplicateDescription);
  }

  // Static site pages the insertion should have changed but that have no
  // copy waiting and none on the server.
  void SitePagesWithoutCopy() {
    const ProjectSettings& s = project_.settings;
    const bool onlyIndex = s.Bool(Setting::HiddenLinkOnlyInIndex);
    const std::string& indexSetting = s.Text(Setting::WebsiteIndexFile);
    for (TXMLElementClass* record : project_.DownloadedPages().Records()) {
      const std::string& relUrl = record->Attrs().Get("rel_url");
      // Only static HTML pages are checked. With HiddenLinkOnlyInIndex set, only the page whose
      // raw rel_url equals the index setting is checked.
      if (!IsStaticHtmlUrl(relUrl) || (onlyIndex && relUrl != indexSetting)) continue;
      const std::string slashed = Slashed(relUrl);
      if (waitingSitePages_.count(slashed)) continue;
      // The lookup uses the raw rel_url, not the slashed form used for waiting pages.
      if (TXMLElementClass* copy = project_.DoorwayWebsite().Find(relUrl);
          copy && !copy->Attrs().Get("upload").empty())
        continue;  // the changed page is on the server
      const ResolvedPath source = ResolveUnderRoot(project_.WwwFolder(), record->Attrs().Get("rel_fn"));
      std::string text;
      if (!source || !ReadWholeFile(source.path, text)) continue;  // the insertion skips it too
      // Pages that forbid the sitemap code, or that are doorway pages themselves, are not expected
      // to carry the link.
      if (ContainsText(text, kSitemapCodeProhibited) || IsDoorwayPageText(text)) continue;
      Add(finding::kMissingHiddenLink, slashed, {"no changed copy"});
    }
  }

  Project& project_;
  AuditReport report_;
  std::string websiteUrl_;
  std::string indexFile_;
  std::string sitemapFileName_;
  std::unordered_set<std::string> known_;
  std::unordered_set<std::string> waitingSitePages_;
  std::unordered_map<std::string, std::string> keywordsByText_;  // lower-cased -> as listed
  std::unordered_map<std::string, std::string> keywordOfPage_;   // page path -> keyword
};

}  // namespace

std::size_t AuditReport::Count(std::string_view kind) const {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(), [kind](const AuditFinding& f) { return f.kind == kind; }));
}

bool AuditReport::Failed() const {
  // Only broken links and missing hidden links fail an audit; the other findings only inform.
  return Count(finding::kBrokenLink) > 0 || Count(finding::kMissingHiddenLink) > 0;
}

AuditReport RunAudit(Project& project, const AuditThresholds& thresholds) {
  return Auditor(project, thresholds).Run();
}

std::string AuditTextReport(const AuditReport& report) {
  std::string out;
  for (const AuditFinding& f : report.findings) {
    out += f.kind;
    out += '\t';
    out += f.page;
    for (const std::string& detail : f.details) {
      out += '\t';
      // A tab or line break inside a title would split the line.
      for (char c : detail) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
    out += '\n';
  }
  return out;
}

}  // namespace pelmora
