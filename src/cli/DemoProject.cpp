#include "cli/DemoProject.h"

#include <array>
#include <system_error>

#include "app/ProgramFolders.h"
#include "formats/FileHelpers.h"
#include "generation/TextGroupList.h"
#include "generation/TypoList.h"
#include "keywords/KeywordList.h"
#include "keywords/PageText.h"
#include "project/ProjectStore.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

// Keywords in ranking order (Windows-1252). A hex escape is split off where
// the next letter is a hex digit.
constexpr std::array<const char*, 12> kKeywords = {
    "Roggenbrot",
    "Dinkelbrot",
    "Vollkornbrot",
    "Laugenbrezel",
    "Kaiserbr\xF6tchen",
    "Apfelkuchen",
    "K\xE4sekuchen",
    "Schwarzw\xE4lder Kirschtorte",
    "Hochzeitstorte",
    "Fr\xFChst\xFC"
    "ck T\xFC"
    "bingen",
    "Partyservice T\xFC"
    "bingen",
    "B\xE4"
    "ckerei T\xFC"
    "bingen",
};

struct DemoGroup {
  const char* text;             // HTML; placeholders are filled in per page
  std::array<int, 6> keywords;  // indexes into kKeywords, -1 ends the list
};

constexpr std::array<DemoGroup, 3> kGroups = {{
    {"<p>Alle Brote backen wir t\xE4glich frisch im Steinofen, mit Natursauerteig und Mehl von der "
     "Neckarm\xFChle. %keyword% gibt es jeden Morgen ab halb sieben.</p>",
     {0, 1, 2, 3, 4, -1}},
    {"<p>Kuchen und Torten kommen aus unserer eigenen Konditorei. Fragen Sie nach %keyword% "
     "auch in der Gr\xF6\xDF"
     "e f\xFCr Ihre Familienfeier.</p>",
     {5, 6, 7, 8, -1, -1}},
    {"<p>Bestellungen f\xFCr Feiern nehmen wir gern unter 07071 123456 entgegen; wir liefern in ganz "
     "T\xFC"
     "bingen.</p>",
     {8, 9, 10, 11, -1, -1}},
}};

struct DemoLink {
  const char* url;
  const char* label;
  const char* max;
};

constexpr std::array<DemoLink, 3> kLinks = {{
    {"http://www.neckarmuehle.example/", "Neckarm\xFChle - Mehl aus der Region", "6"},
    {"http://www.imkerei-schoenbuch.example/", "Honig aus dem Sch\xF6nbuch", "4"},
    {"http://www.tuebingen.example/wochenmarkt/",
     "Wochenmarkt T\xFC"
     "bingen",
     "20"},
}};

// Misspellings of the bakery's words that the shipped list does not cover.
constexpr std::array<TypoPair, 2> kTypoPairs = {{{"rot", "rod"}, {"uch", "uh"}}};

}  // namespace

std::optional<fs::path> FindExampleSite(const fs::path& programFolder) {
  return FindShippedFolder(programFolder, fs::path("examples") / "site");
}

bool RecreateProject(ProjectStore& store, std::string_view name, std::string_view websiteUrl) {
  const fs::path folder = ProjectFolder(store.Environment().dataFolder, name);
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec) return false;
  store.FillProjectList();
  store.SelectProjectName(name);
  if (!store.OpenProject()) return false;
  store.Current().settings.SetText(Setting::WebsiteUrl, websiteUrl);
  store.Current().modified = true;
  return store.SaveProject();
}

std::optional<DemoContentReport> AddDemoContent(EngineSession& session) {
  const BestPageEnvironment& env = session.BestPage();
  Project& project = session.Store().Current();
  DemoContentReport report;
  KeywordList list(project, env.log);
  for (const char* keyword : kKeywords) list.AddOrUpdateKeyword(keyword);
  PageTextCache pages(project);
  if (!AutoAssignBestPages(list, pages, env)) return std::nullopt;
  for (const KeywordEntry& entry : list.Entries()) {
    report.keywords.push_back(entry.keyword);
    report.pages.push_back(entry.relUrl);
  }

  for (const DemoGroup& group : kGroups) {
    const int id = AddTextGroup(project, group.text);
    for (const int keyword : group.keywords) {
      if (keyword >= 0) LinkKeywordGroup(project, static_cast<std::size_t>(keyword), id);
    }
  }
  report.textGroups = kGroups.size();

  for (const DemoLink& link : kLinks) project.links.push_back({link.url, link.label, link.max});
  report.externalLinks = kLinks.size();
  project.modified = true;

  TypoList& typos = session.Typos();
  for (const TypoPair& pair : kTypoPairs) {
    if (typos.Find(pair.from)) continue;  // the user's own choice stays
    typos.Set(pair.from, pair.to);
    ++report.typoPairsAdded;
  }
  if (report.typoPairsAdded > 0) session.SaveTypos();

  if (!session.Store().SaveProject()) return std::nullopt;
  return report;
}

FolderCopyCount CopyFolderFiles(const fs::path& source, const fs::path& target) {
  std::vector<fs::path> files;
  ListFiles(source, "*", files, -1, false);
  FolderCopyCount count;
  count.total = files.size();
  for (const fs::path& file : files) {
    if (CopyFileMakingFolders(source / file, target / file)) ++count.copied;
  }
  return count;
}

}  // namespace pelmora::cli
