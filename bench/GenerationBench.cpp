// The generation run on a large project: 10,000 and 20,000 keywords on a site
// of 2,000 downloaded pages of about 20 KB each, with typo variants.
// Targets: 10,000 keywords in at most 6 s and 500 MB peak memory; 20,000 at
// most 2.2 times as long as 10,000.
//
// Typo variants: the run's own hooks are used; while they make no variants,
// a stand-in adds three per keyword so that the typo sitemap carries the
// load it will carry with the real typo list.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "base/ProgramFlags.h"
#include "testing/ScriptedFrontend.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayRun.h"
#include "generation/GenerationRun.h"
#include "generation/KeywordPage.h"
#include "log/ActivityLog.h"
#include "base/Clock.h"
#include "log/DialogFlags.h"
#include "platform/SecretStore.h"
#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "platform/HttpClient.h"
#include "project/ProjectStore.h"

namespace pelmora {
namespace {

constexpr int kSitePages = 2000;

// Builds one page of at least 20,000 bytes: a fixed head, then numbered sections (heading, a
// paragraph of six identical sentences with bold text and a link, a table with an image) appended
// until the size check passes, so a page overshoots 20,000 by up to one section plus the closing
// tags; the number in the title keeps the pages distinct.
std::string PageText(int number) {
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\r\n<html>\r\n<head>\r\n<title>Seite " +
      std::to_string(number) +
      "</title>\r\n<meta name=\"description\" content=\"Beschreibung der Seite\">\r\n"
      "<meta name=\"keywords\" content=\"a, b, c\">\r\n<style>body { font-family: Verdana; }</style>\r\n"
      "</head>\r\n<body>\r\n<div id=\"kopf\"><img src=\"logo.gif\" alt=\"Logo\"><a href=\"index.html\">Start</a></div>\r\n";
  int paragraph = 0;
  while (page.size() < 20000) {
    page += "<h2>Abschnitt " + std::to_string(paragraph) + "</h2>\r\n<p>";
    for (int i = 0; i < 6; ++i) page += "Ein Satz \xFC" "ber das Thema dieser Seite mit <b>Wort</b> und <a href=\"x.html\">Link</a>. ";
    page += "</p>\r\n<table><tr><td>Zelle</td><td><img src=\"bild" + std::to_string(paragraph) + ".jpg\"></td></tr></table>\r\n";
    ++paragraph;
  }
  return page + "</body>\r\n</html>\r\n";
}

// Members are constructed in declaration order, so ui and clock exist before log takes them, and
// flags before progress; store is declared last and is destroyed first, before the services its
// environment refers to.
struct BenchWorld {
  BenchWorld()
      : dataFolder(std::filesystem::temp_directory_path() /
                   ("pelmora-genbench-" + std::to_string(std::random_device()()))),
        clock(LocalDateTime{2007, 9, 18, 14, 3, 59}),
        log(ui, clock, [] { return std::filesystem::path(); }) {
    std::filesystem::create_directories(dataFolder);
    // 1 << 20 is 1,048,576 entries.
    log.SetWindowCapacity(1 << 20);
    // Written into the data folder before the store is made; the link line between the begin and
    // end markers is the part meant to repeat per link.
    std::ofstream(dataFolder / "sitemap.tpl", std::ios::binary)
        << "<html><head><title>%title%</title></head><body>\r\n<ul>\r\n%link_begin%<li><a "
           "href=\"%doorway_url%\">%keywords%</a></li>\r\n%link_end%</ul>\r\n</body></html>\r\n";
    store = std::make_unique<ProjectStore>(
        ProjectEnvironment{{ui, log, dialogFlags, flags, clock, secrets, settings, progress, http},
                           dataFolder,
                           UiLanguage::German});
    // The project is named before Current() is used.
    store->ChangeProjectName("gross");
    Project& project = store->Current();
    project.settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
    // Page i goes into folder bereich(i % 20), e.g. page 45 becomes bereich5/seite_45.html; the
    // record key uses a slash while rel_fn uses a backslash.
    for (int i = 0; i < kSitePages; ++i) {
      const std::string folder = "bereich" + std::to_string(i % 20);
      const std::string file = "seite_" + std::to_string(i) + ".html";
      std::filesystem::create_directories(project.WwwFolder() / folder);
      std::ofstream(project.WwwFolder() / folder / file, std::ios::binary) << PageText(i);
      TXMLElementClass& record = project.DownloadedPages().Append(folder + "/" + file);
      record.Attrs().Set("rel_fn", folder + "\\" + file);
    }
  }
  ~BenchWorld() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }

  // Replaces the whole keyword list; keyword i targets page i % 2000 in folder (page % 20), e.g.
  // keyword 2045 targets bereich5/seite_45.html, so 10,000 keywords give each page five.
  void SetKeywords(int count) {
    Project& project = store->Current();
    project.keywords.clear();
    for (int i = 0; i < count; ++i) {
      const int page = i % kSitePages;
      project.keywords.push_back(KeywordEntry{"Schl\xFCsselwort Nummer " + std::to_string(i),
                                              "bereich" + std::to_string(page % 20) + "/seite_" +
                                                  std::to_string(page) + ".html",
                                              "",
                                              {}});
    }
  }

  std::filesystem::path dataFolder;
  ScriptedFrontend ui;
  FixedClock clock;
  ActivityLog log;
  TDSAQuarnelStorage dialogFlags;
  MemorySecretStore secrets;
  ProgramFlags flags;
  GlobalSettings settings;
  ProgressWindow progress{ui, flags};
  HttpClient http;
  std::unique_ptr<ProjectStore> store;
};

GenerationHooks HooksWithTypos() {
  GenerationHooks hooks = StandardGenerationHooks();
  // The standard hook is copied out and captured by value, so the replacement calls the original
  // rather than itself.
  auto standard = hooks.MakeTypoVariants;
  hooks.MakeTypoVariants = [standard](TDoorwayRun& run, KeywordPage& page) {
    standard(run, page);
    // Extra variants are added only when the standard hook left just one, which must be present;
    // the keyword needs at least two characters for the swap. For "abc" the three added are "bc",
    // "abcc" and "bac".
    if (page.Variants.size() > 1) return;
    const std::string& keyword = page.Variants[0];
    page.Variants.push_back(keyword.substr(1));
    page.Variants.push_back(keyword + keyword.back());
    page.Variants.push_back(std::string(1, keyword[1]) + keyword[0] + keyword.substr(2));
  };
  return hooks;
}

void BM_GenerationRun(benchmark::State& state) {
  // Static, so the 2,000-page site is built once and shared by all three arguments; only the
  // keyword list is reset per run.
  static BenchWorld world;
  world.SetKeywords(static_cast<int>(state.range(0)));
  GenerationOptions options;
  options.hooks = HooksWithTypos();
  // A fixed seed makes the runs repeatable and comparable.
  options.seed = 1;
  int pages = 0;
  for (auto _ : state) {
    const GenerationReport report = RunGeneration(*world.store, options);
    pages = report.pagesWritten;
    if (report.endedByError) state.SkipWithError("the run ended by an error");
  }
  rusage usage{};
  // ru_maxrss is the peak of the whole process, including the shared world and earlier arguments;
  // on Linux it is in kilobytes, hence the division by 1024.
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// One iteration per argument, so the 20,000 result can be compared directly with 10,000.
BENCHMARK(BM_GenerationRun)->Arg(2000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace pelmora

BENCHMARK_MAIN();
