/*
 * Builds the two result links of the Upload page from the project settings; an empty download
 * address falls back to the website address.
 */
#include "publishing/UploadPage.h"

#include "formats/UrlHelpers.h"
#include "project/ProjectSettings.h"

namespace pelmora {

UploadPageLinks MakeUploadPageLinks(const ProjectSettings& settings) {
  UploadPageLinks links;
  const std::string& download = settings.Text(Setting::WebsiteDownloadUrl);
  links.urlWebsite = download.empty() ? settings.Text(Setting::WebsiteUrl) : download;
  // The sitemap link always starts from the website address, even when a download address is set.
  links.urlSitemap = EnsureTrailingSlash(settings.Text(Setting::WebsiteUrl), false) +
                     settings.Text(Setting::SitemapFileName);
  return links;
}

}  // namespace pelmora
