#pragma once
// The logic of the Upload page that the window calls: the two result links
// under "Ergebnis kontrollieren:" and the values its upload settings take.

#include <string>

namespace pelmora {

class ProjectSettings;

struct UploadPageLinks {
  std::string urlWebsite;  // the download address when set, else the website address
  std::string urlSitemap;  // the website address with a final "/" and the sitemap file name
};

// Refreshed whenever WebsiteURL or SitemapDateiname changes.
UploadPageLinks MakeUploadPageLinks(const ProjectSettings& settings);

}  // namespace pelmora
