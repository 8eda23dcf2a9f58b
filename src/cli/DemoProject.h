#pragma once
// The pieces of the demo that the demo command and its tests share: where the
// sample site is, starting the demo project afresh, filling it with keywords,
// text groups, external links and typo pairs, and copying the result out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/BestPage.h"

namespace pelmora {
class ActivityLog;
class EngineSession;
class ProjectStore;
}  // namespace pelmora

namespace pelmora::cli {

inline constexpr const char* kDemoProjectName = "Beispiel";
// A reserved domain: the demo never contacts it, it only names the site.
inline constexpr const char* kDemoWebsiteUrl = "http://www.sonnenkorn.example/";

// examples/site next to the executable, in the installed data folder or in one
// of the executable's parents (the source tree for builds run from their build
// folder). Nothing when none is found.
std::optional<std::filesystem::path> FindExampleSite(const std::filesystem::path& programFolder);

// Deletes the project folder of name (when there is one) and opens the project
// new, with the website address set and saved. False after a reported error.
bool RecreateProject(ProjectStore& store, std::string_view name, std::string_view websiteUrl);

struct DemoContentReport {
  std::vector<std::string> keywords;  // Windows-1252, in list order
  std::vector<std::string> pages;     // the page each keyword got
  std::size_t textGroups = 0;
  std::size_t externalLinks = 0;
  std::size_t typoPairsAdded = 0;  // pairs that were not yet in the global typo list
};

// Adds the demo keywords with the pages the best-page search picks for them,
// text groups linked to the keywords they fit, external links, and the typo
// pairs missing from the session's typo list; saves the project. Nothing
// when the search was cancelled or the project could not be saved.
std::optional<DemoContentReport> AddDemoContent(EngineSession& session);

struct FolderCopyCount {
  std::size_t copied = 0;
  std::size_t total = 0;
};

// Copies every file below source (names starting with "." skipped) to the same
// place below target, creating folders and replacing existing files.
FolderCopyCount CopyFolderFiles(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace pelmora::cli
