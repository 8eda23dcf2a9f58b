#include "publishing/RemovalLists.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "formats/PathHelpers.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLNode.h"
#include "project/Project.h"
#include "publishing/RemovalDialog.h"

namespace pelmora {

RemovalLists OldRemovalLists(Project& project, XMLDateTime before) {
  RemovalLists lists;
  for (TXMLElementClass* record : project.DoorwayFiles().Records()) {
    const auto stamp = ParseUploadStamp(record->Attrs().Get("upload"));
    const std::string relUrl = record->Attrs().Get("rel_url");
    if (stamp && *stamp < before && !relUrl.empty()) lists.removals.push_back(relUrl);
  }
  return lists;
}

RemovalLists AllRemovalLists(Project& project) {
  RemovalLists lists;
  for (TXMLElementClass* record : project.DoorwayFiles().Records()) {
    const std::string relUrl = record->Attrs().Get("rel_url");
    if (!record->Attrs().Get("upload").empty() && !relUrl.empty()) lists.removals.push_back(relUrl);
  }
  // The helper files. One that is among the removals (the sitemap page has a
  // record of its own) is dealt with there: deleting it again would count its
  // failure twice or remove a page the verification kept.
  for (Setting id : {Setting::SitemapFileName, Setting::PixelGraphicFileName, Setting::StylesheetFileName}) {
    const std::string& name = project.settings.Text(id);
    if (name.empty() || std::find(lists.removals.begin(), lists.removals.end(), name) != lists.removals.end()) continue;
    lists.helperFiles.push_back(name);
  }
  // The changed copies are keyed by their path on the server, the downloaded
  // pages by their address; the two differ where the address has escapes
  // ("enc%C3%BCded.html"). Built only when such a page turns up.
  std::optional<std::unordered_map<std::string, std::string>> wwwFileByServerPath;
  for (TXMLElementClass* record : project.DoorwayWebsite().Records()) {
    const std::string relUrl = record->Attrs().Get("rel_url");
    if (record->Attrs().Get("upload").empty() || relUrl.empty()) continue;
    // The download may have stored the page under another name than its address
    // ("x.htm" becomes "x.html" below www), so the page's own download record
    // names the original; the changed copy's path is only the fallback.
    std::string relFn = record->Attrs().Get("rel_fn");
    std::string wwwFn;
    if (TXMLElementClass* downloaded = project.DownloadedPages().Find(relUrl)) {
      wwwFn = downloaded->Attrs().Get("rel_fn");
    } else {
      if (!wwwFileByServerPath) {
        wwwFileByServerPath.emplace();
        for (TXMLElementClass* page : project.DownloadedPages().Records()) {
          if (const auto path = ServerPathOfUrl(page->Attrs().Get("rel_url")))
            wwwFileByServerPath->emplace(*path, page->Attrs().Get("rel_fn"));
        }
      }
      if (const auto found = wwwFileByServerPath->find(relUrl); found != wwwFileByServerPath->end())
        wwwFn = found->second;
    }
    if (!wwwFn.empty()) relFn = wwwFn;
    const ResolvedPath original = ResolveUnderRoot(project.WwwFolder(), relFn);
    std::error_code error;
    if (original && !relFn.empty() && std::filesystem::is_regular_file(original.path, error))
      lists.restores.push_back({relUrl, relFn});
  }
  return lists;
}

}  // namespace pelmora
