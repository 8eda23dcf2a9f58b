#pragma once
// The XML sitemap for search engines (sitemaps.org protocol 0.9): the absolute
// addresses of the doorway pages and the sitemap pages of a run, beside the
// HTML sitemap. More addresses than one file may hold go into several files,
// listed by a sitemap index under the configured name.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct TDoorwayRun;

// What one sitemap file may hold by the protocol.
struct XmlSitemapLimits {
  std::size_t maxAddresses = 50000;
  std::size_t maxBytes = 52428800;  // 50 MB, uncompressed
};

struct XmlSitemapFile {
  std::string name;  // below the site's root, "/" between folders
  std::string text;  // UTF-8
};

// The address of a file of the site as a <loc> wants it: the website address
// (ending in "/") and the relative address ("/"-separated), Windows-1252,
// turned into UTF-8, percent-escaped where a URL may not hold the byte, and
// escaped for XML.
std::string XmlSitemapAddress(std::string_view websiteUrl, std::string_view relUrl);

// The name of part k (1-based) of a split sitemap: "sitemap.xml" gives
// "sitemap-1.xml".
std::string XmlSitemapPartName(std::string_view indexName, int k);

// The files for the addresses (each already a <loc> text): one urlset under
// indexName when they fit, else the parts and a sitemap index under indexName.
// lastmod is "yyyy-mm-dd". Nothing for no addresses.
std::vector<XmlSitemapFile> BuildXmlSitemaps(std::string_view indexName, std::string_view websiteUrl,
                                             const std::vector<std::string>& addresses, std::string_view lastmod,
                                             const XmlSitemapLimits& limits = {});

// The first of wanted, then "stem_2.ext", "stem_3.ext" ... for which none of
// the files the sitemap would be written as (fileNames of a candidate) is
// taken; nothing when no candidate up to a thousand is free.
std::optional<std::string> ChooseXmlSitemapName(
    std::string_view wanted, const std::function<std::vector<std::string>(std::string_view)>& fileNames,
    const std::function<bool(std::string_view)>& taken);

// Writes the XML sitemap of the run when the project asks for one: every
// file the run recorded so far, recorded in turn. Throws EGenerationFileError
// when a file cannot be written.
void WriteXmlSitemap(TDoorwayRun& run, const XmlSitemapLimits& limits = {});

}  // namespace pelmora
