/*
 * Turns what the user types into stored download settings. Excluded-folder lines are trimmed and
 * stripped of one outer slash on each side, and an entered download address gets a trailing slash
 * so that it works as the prefix DownloadFilter compares addresses against. The click handler
 * writes the setting and marks the project changed only when the input box was confirmed.
 */
#include "acquisition/FilterSettings.h"

#include "acquisition/CrawlRules.h"
#include "base/Frontend.h"
#include "formats/TextHelpers.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

std::string TidyExcludedFolders(std::string_view lines) {
  std::string result;
  for (const std::string& line : SplitLines(lines)) {
    std::string_view folder = line;
    const std::string trimmed = TrimControl(folder);
    folder = trimmed;
    // Only one slash is removed on each side: "/a/b/" becomes "a/b", while "//a" keeps "/a".
    if (folder.starts_with('/')) folder.remove_prefix(1);
    if (folder.ends_with('/')) folder.remove_suffix(1);
    // Checked after stripping, so a line holding only "/" or blanks is dropped as well.
    if (folder.empty()) continue;
    if (!result.empty()) result += "\r\n";
    result += folder;
  }
  return result;
}

std::string DownloadAddressFromInput(std::string_view entry) {
  std::string address(entry);
  if (!address.empty() && address.back() != '/') address += '/';
  return address;
}

bool WebsiteURLdownloadClick(Project& project, Frontend& ui) {
  const std::optional<std::string> entry =
      ui.InputBox(Tr("Download-URL der Website \xE4ndern"),
                  Tr("Hier k\xF6nnen Sie optional eine abweichende Download-URL f\xFCr Ihre Website angeben:"),
                  project.settings.Text(Setting::WebsiteDownloadUrl));
  if (!entry) return false;
  project.settings.SetText(Setting::WebsiteDownloadUrl, DownloadAddressFromInput(*entry));
  project.modified = true;
  return true;
}

}  // namespace pelmora
