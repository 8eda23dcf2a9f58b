#pragma once
// The audit of the pages waiting for upload in the doorway folder: duplicate
// titles and descriptions, near-duplicate doorway pages, broken links, the
// hidden link to the sitemap, and per doorway page its keyword figures. It
// only reads: the project, its www\ and doorway\ folders stay as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class Project;

struct AuditThresholds {
  int nearDuplicatePercent = 90;   // a twin more alike than this is reported
  int keywordShareMaxPercent = 8;  // a keyword share above this is reported
  int pageSizeMaxKb = 200;         // a page larger than this is reported
};

// The kinds of findings, as the text report writes them.
namespace finding {
inline constexpr std::string_view kBrokenLink = "broken_link";
inline constexpr std::string_view kMissingHiddenLink = "missing_hidden_link";
inline constexpr std::string_view kMultipleCodeBlocks = "multiple_code_blocks";
inline constexpr std::string_view kDuplicateTitle = "duplicate_title";
inline constexpr std::string_view kDuplicateDescription = "duplicate_description";
inline constexpr std::string_view kNearDuplicate = "near_duplicate";
inline constexpr std::string_view kExternalLink = "external_link";
inline constexpr std::string_view kKeywordShareHigh = "keyword_share_high";
inline constexpr std::string_view kPageTooLarge = "page_too_large";
inline constexpr std::string_view kKeywordNotInTitle = "keyword_not_in_title";
inline constexpr std::string_view kKeywordNotInDescription = "keyword_not_in_description";
inline constexpr std::string_view kPage = "page";
}  // namespace finding

enum class AuditPageRole { Doorway, Sitemap, Website };

struct AuditedPage {
  std::string relUrl;  // "/"-separated path below the site root
  AuditPageRole role = AuditPageRole::Doorway;
  std::uint64_t bytes = 0;
  std::string title;
  std::string description;
  std::string keyword;  // doorway pages: the keyword whose page it is, when known
  std::size_t words = 0;
  double keywordSharePercent = 0.0;
  bool titleHasKeyword = false;
  bool descriptionHasKeyword = false;
  int codeBlocks = 0;
  int twin = -1;  // index in AuditReport::pages; -1: none found
  double twinSimilarity = 0.0;
};

struct AuditFinding {
  std::string kind;
  std::string page;
  std::vector<std::string> details;
};

struct AuditReport {
  AuditThresholds thresholds;
  std::vector<AuditedPage> pages;
  std::vector<AuditFinding> findings;  // sorted by kind, page and details
  std::size_t Count(std::string_view kind) const;
  // A link is broken or a site page lacks its hidden link.
  bool Failed() const;
};

AuditReport RunAudit(Project& project, const AuditThresholds& thresholds);

// One finding a line: kind, page and details, tab-separated (Windows-1252).
std::string AuditTextReport(const AuditReport& report);

// One self-contained HTML page (UTF-8): summary, tables and a histogram of
// the closest-twin similarities as inline SVG.
std::string AuditHtmlReport(const AuditReport& report, std::string_view projectName);

}  // namespace pelmora
