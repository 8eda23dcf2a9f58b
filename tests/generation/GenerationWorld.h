#pragma once
// A data folder with one open project for generation tests: a website
// address, a small sitemap template, downloaded pages written on request and
// a run object over the project.

#include <memory>
#include <string>
#include <vector>

#include "core/ProjectTestSupport.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayRun.h"
#include "generation/GenerationRun.h"
#include "project/Project.h"

namespace pelmora::testing {

// The text between %link_begin% and %link_end% is the part repeated per link; %title% gives titles
// such as "Andere Seiten - 1".
inline constexpr const char* kTestSitemapTemplate =
    "<html><head><title>%title%</title></head><body>\r\n"
    "<ul>\r\n%link_begin%<li><a href=\"%doorway_url%\">%keywords%</a></li>\r\n%link_end%</ul>\r\n"
    "</body></html>\r\n";

struct GenerationWorld : ProjectWorld {
  GenerationWorld() {
    WriteFile(dataFolder / "sitemap.tpl", kTestSitemapTemplate);
    WriteFile(dataFolder / "default_doorwaypage.tpl",
              "<html><head><title>%keyword%</title></head><body><p>%keyword% - %template_url%</p></body></html>");
    store->SelectProjectName("shop");
    store->OpenProject();
    project().settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
  }

  Project& project() { return store->Current(); }

  // A downloaded page: its file below www\ and its record.
  void AddPage(const std::string& relUrl, const std::string& relFn, const std::string& text) {
    // Records keep the backslash form; only the file on disk gets "/".
    std::string native = relFn;
    for (char& c : native) {
      if (c == '\\') c = '/';
    }
    WriteFile(project().folder / "www" / native, text);
    TXMLElementClass& record = project().DownloadedPages().Append(relUrl);
    record.Attrs().Set("rel_fn", relFn);
  }

  // Replaces all keywords; each gets the same assigned page and no further fields.
  void SetKeywords(const std::vector<std::string>& keywords, const std::string& relUrl = "") {
    project().keywords.clear();
    for (const std::string& keyword : keywords) project().keywords.push_back(KeywordEntry{keyword, relUrl, "", {}});
  }

  std::unique_ptr<TDoorwayRun> MakeRun(std::uint64_t seed = 7) {
    auto run = std::make_unique<TDoorwayRun>(project(), RunServices{Services(), dataFolder, false},
                                             PlainGenerationHooks(), seed);
    // The name that %project_name% yields in PlaceholdersTest.
    run->ProjectNameHtml = "shop";
    return run;
  }

  GenerationReport Generate(std::uint64_t seed = 7) {
    GenerationOptions options;
    options.hooks = PlainGenerationHooks();
    options.seed = seed;
    // Goes through the store, as a real run does, rather than through a run made by MakeRun.
    return RunGeneration(*store, options);
  }

  std::string Doorway(const std::string& name) { return ReadFile(project().folder / "doorway" / name); }
  bool DoorwayExists(const std::string& name) { return std::filesystem::exists(project().folder / "doorway" / name); }
};

}  // namespace pelmora::testing
