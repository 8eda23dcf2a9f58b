#pragma once
// The sitemap link code: the hidden links from a page to the doorway sitemap
// pages, and the operations that put that code into a page and take it out
// again. Used by the generation run (every doorway page), the hidden link
// insertion (the site's static pages) and the crawler (pages it downloads).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "formats/HtmlParser.h"

namespace pelmora {

class Project;

inline constexpr std::string_view kSitemapCodeBegin = "<!--sitemap_code_begin-->";
inline constexpr std::string_view kSitemapCodeEnd = "<!--sitemap_code_end-->";
// A doorway template with this marker gets no link code.
inline constexpr std::string_view kDwSitemapCodeProhibited = "<!--dw_sitemap_code_prohibited-->";
// A website page with this marker gets no link code.
inline constexpr std::string_view kSitemapCodeProhibited = "<!--sitemap_code_prohibited-->";

// What the link code is made from: project settings and the keyword count.
struct SitemapLinkSettings {
  std::string websiteUrl;       // the website address, ending in "/"
  std::string sitemapFileName;  // sitemap file name setting; a "%" marks the page number
  std::string pixelFileName;    // pixel graphic name (for the link of older versions)
  std::string linkHtml;         // the link code setting with %url% and %no%
  int maxLinks = 100;           // links per sitemap page
  bool oneLink = false;
  std::size_t keywordCount = 0;  // all keyword list entries
};

SitemapLinkSettings SitemapLinkSettingsOf(const Project& project);

// The file name of sitemap page k of v regular pages: k = 0 is the overview
// page, k = v + 1 the typo sitemap. A "%" in the setting marks where the
// number goes; without one every "." gets the number in front of it.
std::string SitemapPageFileName(std::string_view sitemapFileName, std::int32_t k, std::int32_t v);

// Whether name (a path on the site) is a page of a sitemap of that file name
// setting, for any number of pages: the plain name or a numbered one.
bool IsSitemapFileName(std::string_view sitemapFileName, std::string_view name);

// One copy of the link code per sitemap page a run over the same keyword
// list makes (plus one for the typo sitemap when there are several pages),
// or a single link with one-link on. withMarkers wraps it in the begin and
// end markers.
std::string BuildSitemapLinkCode(const SitemapLinkSettings& settings, bool withMarkers);

// Takes the link code (and the sitemap link of older versions) out of a page
// text; returns the number of characters removed.
std::int32_t RemoveSitemapCode(std::string& text, const SitemapLinkSettings& settings);

// Makes the element's ContentEnd usable for an insertion before its end in
// the working text: when it is unset or lies beyond the text, it is taken from
// the first end marker found as real markup (searched in work from the content
// start on, any letter case, not inside a script, style or comment),
// or set so that an insertion appends to work.
void EnsureContentEnd(TKvTagInfo& node, const std::string& work, std::int32_t offset,
                      std::initializer_list<std::string_view> endMarkers);

// Inserts codeWithMarkers + CR LF just before the end of every body element
// of the tree (not inside another body), as an edit of work with offset.
void InsertSitemapCode(TKvTagInfo& node, std::string& work, std::int32_t& offset,
                       std::string_view codeWithMarkers);

}  // namespace pelmora
