/*
 * Brings an older project document's root up to the 1.1.3 layout, in memory, by running version
 * steps in order. A parsed version of 99 or 100 gets both steps, 101 through 112 only the filter
 * move, and any other number is left as it is. Each step stamps the root's version attribute with
 * the layout it reached, so a document at 100 ends as "1.1.3".
 */
#include "project/ProjectUpgrade.h"

#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "project/ProjectDocument.h"

namespace pelmora {
namespace {

// 1.0.1 introduced the sitemap file name; older documents used another default.
void UpgradeTo101(TXMLElementClass& root, UiLanguage language) {
  TXMLElementClass& sitemap = FindOrAddElementPath(root, "options/doorway_options/sitemap");
  // The default is set only when rel_url is absent or empty, so a sitemap name already in the
  // document survives the step.
  if (sitemap.Attrs().IndexOf("rel_url") < 0 ||
      sitemap.Attrs().Records()[static_cast<std::size_t>(sitemap.Attrs().IndexOf("rel_url"))].Value.empty()) {
    sitemap.Attrs().Set("rel_url", AlternativeSitemapFileName(language));
  }
  root.Attrs().Set("version", "1.0.1");
}

// 1.1.3 moved the download filter into options/website/filter.
void UpgradeTo113(TXMLElementClass& root) {
  TXMLElementClass& website = FindOrAddElementPath(root, "options/website");
  const std::string extensions = website.Attrs().Get("fileext");
  const std::string parameter = website.Attrs().Get("parameter");
  website.Attrs().Delete("fileext");
  website.Attrs().Delete("parameter");
  // The old attribute values carry over: fileext becomes character data of filter/fileext, and
  // parameter becomes filter/parameters@allow.
  FindOrAddElementPath(website, "filter/fileext").Items().AddCharData(extensions, false);
  FindOrAddElementPath(website, "filter/directories");
  FindOrAddElementPath(website, "filter/parameters").Attrs().Set("allow", parameter);
  root.Attrs().Set("version", "1.1.3");
}

}  // namespace

void UpgradeProjectDocument(TXMLElementClass& root, UiLanguage language) {
  // The fallback 101 means a document with no readable version still gets the 1.1.3 step.
  const std::int64_t version = ParseVersionNumber(root.Attrs().Get("version"), 101);
  if (version == 99 || version == 100) {
    UpgradeTo101(root, language);
    UpgradeTo113(root);
  } else if (version >= 101 && version <= 112) {
    UpgradeTo113(root);
  }
}

}  // namespace pelmora
