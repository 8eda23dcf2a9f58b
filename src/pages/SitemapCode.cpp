/*
 * Builds, inserts and removes the block of sitemap links that pages carry between
 * kSitemapCodeBegin and kSitemapCodeEnd. SitemapLinkSettingsOf takes a snapshot of the project's
 * settings. From it, BuildSitemapLinkCode writes one link per sitemap page, using
 * SitemapPageFileName for the numbered names. InsertSitemapCode walks a parsed tag tree and puts
 * the block at the end of each body, while offset carries how far earlier insertions have shifted
 * the working text against the tree's positions. RemoveSitemapCode takes the block out again, and
 * IsSitemapFileName recognises the names that SitemapPageFileName produces.
 */
#include "pages/SitemapCode.h"

#include <initializer_list>
#include <vector>

#include "formats/HtmlMarkupSearch.h"
#include "formats/TextHelpers.h"
#include "project/Project.h"
#include "project/RecordList.h"

namespace pelmora {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Inserts the pieces one after the other at the 1-based working-text index,
// clamped to the text.
void InsertAt(std::string& work, std::int64_t index, std::initializer_list<std::string_view> pieces) {
  if (index < 1) index = 1;
  const auto limit = static_cast<std::int64_t>(work.size()) + 1;
  if (index > limit) index = limit;
  auto at = static_cast<std::size_t>(index - 1);
  std::size_t total = 0;
  for (const std::string_view piece : pieces) total += piece.size();
  // The text grows once for all pieces, which are then copied into the gap; for example, index 9
  // on a 4-character text is clamped to 5 and appends.
  work.insert(at, total, '\0');
  for (const std::string_view piece : pieces) {
    piece.copy(work.data() + at, piece.size());
    at += piece.size();
  }
}

// Returns the number of characters removed, or 0 when the text does not contain what.
std::size_t EraseFirst(std::string& text, std::string_view what) {
  const std::size_t at = FindText(text, what);
  if (at == std::string::npos) return 0;
  text.erase(at, what.size());
  return what.size();
}

}  // namespace

SitemapLinkSettings SitemapLinkSettingsOf(const Project& project) {
  const ProjectSettings& s = project.settings;
  SitemapLinkSettings result;
  result.websiteUrl = s.Text(Setting::WebsiteUrl);
  result.sitemapFileName = s.Text(Setting::SitemapFileName);
  result.pixelFileName = s.Text(Setting::PixelGraphicFileName);
  result.linkHtml = s.Text(Setting::SitemapLinkHtml);
  result.maxLinks = s.Int(Setting::SitemapMaxLinks);
  result.oneLink = s.Bool(Setting::SitemapOneLink);
  result.keywordCount = project.keywords.size();
  return result;
}

std::string SitemapPageFileName(std::string_view sitemapFileName, std::int32_t k, std::int32_t v) {
  std::string name(sitemapFileName);
  // k 0 and a single page both get the plain name with every "%" dropped, so "sitemap%.html" gives
  // "sitemap.html".
  if (k == 0 || (v == 1 && k == 1)) {
    ReplaceAllText(name, "%", "");
    return name;
  }
  // A name without "%" gets one in front of each "."; then every "%" becomes k, so "sitemap.html"
  // with k 2 gives "sitemap2.html".
  if (name.find('%') == std::string::npos) ReplaceAllText(name, ".", "%.");
  ReplaceAllText(name, "%", std::to_string(k));
  return name;
}

std::string BuildSitemapLinkCode(const SitemapLinkSettings& settings, bool withMarkers) {
  const auto n = static_cast<std::int64_t>(settings.keywordCount);
  // A limit of zero or less counts as 100 links per page.
  const std::int64_t m = settings.maxLinks > 0 ? settings.maxLinks : 100;
  std::int64_t pages = 1;
  // Pages round up, so 250 keywords at 100 per page give 3; oneLink, or a limit at or above the
  // keyword count, keeps one page.
  if (!settings.oneLink && m < n) pages = n / m + (n % m > 0 ? 1 : 0);
  // More than one page adds one more link, so 3 pages give links 1 to 4, each named with its own
  // k.
  const std::int64_t copies = pages > 1 ? pages + 1 : pages;
  std::string code;
  code.reserve(static_cast<std::size_t>(copies) * (settings.linkHtml.size() + settings.websiteUrl.size() + 16));
  for (std::int64_t k = 1; k <= copies; ++k) {
    std::string link = settings.linkHtml;
    ReplaceAllText(link, "%no%", std::to_string(k));
    ReplaceAllText(link, "%url%",
                   settings.websiteUrl + SitemapPageFileName(settings.sitemapFileName, static_cast<std::int32_t>(k),
                                                             static_cast<std::int32_t>(pages)));
    code += link;
  }
  if (!withMarkers) return code;
  std::string result;
  result.reserve(code.size() + kSitemapCodeBegin.size() + kSitemapCodeEnd.size());
  result.append(kSitemapCodeBegin).append(code).append(kSitemapCodeEnd);
  return result;
}

std::int32_t RemoveSitemapCode(std::string& text, const SitemapLinkSettings& settings) {
  const std::size_t begin = FindText(text, kSitemapCodeBegin);
  // When the begin marker is missing, or further down the end marker, the text stays unchanged and
  // 0 is returned.
  if (begin == std::string::npos) return 0;
  std::size_t end = std::string::npos;
  const std::string endWithLineBreak = std::string(kSitemapCodeEnd) + std::string(kCrLf);
  // An end marker followed by CR LF is preferred, so that the line break goes with the block.
  if (const std::size_t at = FindText(text, endWithLineBreak); at != std::string::npos) {
    end = at + endWithLineBreak.size();
  } else if (const std::size_t plain = FindText(text, kSitemapCodeEnd); plain != std::string::npos) {
    end = plain + kSitemapCodeEnd.size();
  } else {
    return 0;
  }
  std::size_t removed = 0;
  // An end marker found before the begin marker removes no block; the two erasures below then each
  // remove one more begin and end marker wherever they stand.
  if (end > begin) {
    text.erase(begin, end - begin);
    removed = end - begin;
  }
  removed += EraseFirst(text, kSitemapCodeBegin);
  removed += EraseFirst(text, kSitemapCodeEnd);
  // The single hidden image link that older versions inserted.
  const std::string oldLink = "<div align=\"center\"><a href=\"" + settings.websiteUrl + settings.sitemapFileName +
                              "\" title=\"\"><img src=\"" + settings.websiteUrl + settings.pixelFileName +
                              "\" border=\"0\" alt=\"\" style=\"border:none;\" /></a></div>";
  // The count covers everything removed: the block, stray markers and the old link together.
  removed += EraseFirst(text, oldLink);
  return static_cast<std::int32_t>(removed);
}

void EnsureContentEnd(TKvTagInfo& node, const std::string& work, std::int32_t offset,
                      std::initializer_list<std::string_view> endMarkers) {
  const auto length = static_cast<std::int64_t>(work.size());
  // A known end that still lies inside the text after the shift is kept.
  if (node.ContentEnd > 0 && static_cast<std::int64_t>(node.ContentEnd) + offset <= length) return;
  const std::int64_t start = node.ContentStart > 0 ? node.ContentStart : 1;
  for (std::string_view marker : endMarkers) {
    // Only a real end tag counts, not one written in a script or a comment.
    const std::size_t found = start - 1 <= length ? FindMarkupTag(work, marker, static_cast<std::size_t>(start - 1))
                                                  : std::string::npos;
    if (found != std::string::npos) {
      // found is the 0-based position of the end tag, so the content ends at the 1-based position
      // before it, taken back by offset; "<body>x</body>" with offset 0 gives 7, the "x".
      node.ContentEnd = static_cast<std::int32_t>(static_cast<std::int64_t>(found) + 1 - offset - 1);
      return;
    }
  }
  // Without any end tag, the content runs to the end of the text.
  node.ContentEnd = static_cast<std::int32_t>(length - offset);
}

void InsertSitemapCode(TKvTagInfo& node, std::string& work, std::int32_t& offset,
                       std::string_view codeWithMarkers) {
  // Document order without recursion: trees can be arbitrarily deep.
  std::vector<TKvTagInfo*> pending{&node};
  while (!pending.empty()) {
    TKvTagInfo* current = pending.back();
    pending.pop_back();
    if (current->Kind == tkBody) {
      EnsureContentEnd(*current, work, offset, {"</body>", "</html>"});
      // ContentEnd + 1 + offset is the 1-based spot right after the content, so the block lands
      // before the end tag; with ContentEnd 7 and offset 0 it goes in at 8, before "</body>".
      InsertAt(work, static_cast<std::int64_t>(current->ContentEnd) + 1 + offset, {codeWithMarkers, kCrLf});
      // Later nodes' positions refer to the text before this insertion, so the shift grows with
      // each block.
      offset += static_cast<std::int32_t>(codeWithMarkers.size() + kCrLf.size());
      continue;
    }
    // Children are pushed in reverse so that they pop in document order; a body's own children are
    // not visited.
    for (auto child = current->Children.rbegin(); child != current->Children.rend(); ++child) {
      pending.push_back(child->get());
    }
  }
}

bool IsSitemapFileName(std::string_view sitemapFileName, std::string_view name) {
  const std::string wanted = FileRecordKey(name);
  // An empty key never matches.
  if (wanted.empty()) return false;
  // k 0 gives the unnumbered form.
  if (FileRecordKey(SitemapPageFileName(sitemapFileName, 0, 1)) == wanted) return true;
  // A numbered name carries its number where the first "%" of the setting
  // stands (or, without one, in front of the first "."); every number that
  // the digits there can spell is tried.
  const std::size_t mark = sitemapFileName.find_first_of(sitemapFileName.find('%') == std::string_view::npos ? "." : "%");
  // The digits must start inside the name, otherwise it cannot carry a number.
  if (mark == std::string_view::npos || mark >= wanted.size()) return false;
  std::int64_t k = 0;
  // At most nine digits are read, so k stays within int32; each longer prefix is tried in turn, so
  // "12" tries 1, then 12.
  for (std::size_t i = mark; i < wanted.size() && wanted[i] >= '0' && wanted[i] <= '9' && i < mark + 9; ++i) {
    k = k * 10 + (wanted[i] - '0');
    if (k == 0) return false;  // SitemapPageFileName writes no leading zero
    // v 2 forces the numbered form, since k 1 with v 1 would give the plain name.
    if (FileRecordKey(SitemapPageFileName(sitemapFileName, static_cast<std::int32_t>(k), 2)) == wanted) return true;
  }
  return false;
}

}  // namespace pelmora
