// "keywords auto" on a large site: 1,000 keywords that still have the start
// page, 2,000 downloaded pages of 20 KB each, files read from disk in every
// run. Target: at most 10 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "base/EngineServices.h"
#include "base/ProgramFlags.h"
#include "testing/ScriptedFrontend.h"
#include "formats/XMLNode.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordList.h"
#include "keywords/PageText.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "base/Clock.h"
#include "project/Project.h"

namespace pelmora {
namespace {

constexpr int kPages = 2000;
constexpr int kKeywords = 1000;
constexpr std::size_t kPageSize = 20 * 1024;
// Only 400 distinct words, so keywords reoccur often across the 2,000 pages.
constexpr int kVocabulary = 400;

// Words made of syllables, so that short words also occur inside longer ones.
std::vector<std::string> MakeVocabulary(std::mt19937& random) {
  const char* syllables[] = {"ber", "lin", "ho", "tel", "zim", "mer", "fe", "ri", "en", "woh", "nung", "ost",
                             "see", "st\xE4", "dt", "rei", "se", "k\xFC", "ste", "sch\xF6", "n", "gar", "ten"};
  std::vector<std::string> words;
  for (int i = 0; i < kVocabulary; ++i) {
    std::string word;
    // Each word has two to four syllables.
    const int parts = 2 + static_cast<int>(random() % 3);
    for (int p = 0; p < parts; ++p) word += syllables[random() % std::size(syllables)];
    words.push_back(std::move(word));
  }
  return words;
}

// Paragraphs of 12 random words, with a comma after the fifth and tenth, and a link to a random
// page number; paragraphs are added until the page reaches 20,480 bytes.
std::string MakePage(std::mt19937& random, const std::vector<std::string>& words, int number) {
  std::string page = "<html><head><title>Seite " + std::to_string(number) +
                     "</title><meta name=\"keywords\" content=\"a, b\"></head>\r\n<body>\r\n";
  while (page.size() < kPageSize) {
    page += "<p class=\"text\">";
    for (int w = 0; w < 12; ++w) {
      page += words[random() % words.size()];
      page += w % 5 == 4 ? ", " : " ";
    }
    page += "<a href=\"seite" + std::to_string(random() % kPages) + ".html\">mehr</a></p>\r\n";
  }
  return page + "</body></html>\r\n";
}

// One generator seeded with 4711 feeds the vocabulary, then the pages, then the keywords, so every
// construction yields the same site as long as that order is kept.
struct SiteWorld {
  SiteWorld() : clock(LocalDateTime{2007, 9, 18, 14, 3, 59}), log(ui, clock, [] { return std::filesystem::path(); }) {
    project.folder = std::filesystem::temp_directory_path() / ("pelmora-kwbench-" + std::to_string(std::random_device()()));
    log.SetWindowCapacity(1 << 20);
    std::mt19937 random(4711);
    const std::vector<std::string> words = MakeVocabulary(random);
    for (int i = 0; i < kPages; ++i) {
      // rel_fn uses a backslash and PageFilePath maps it to the file on disk; the record key uses
      // a slash.
      const std::string relFn = "bereich" + std::to_string(i % 40) + "\\seite" + std::to_string(i) + ".html";
      const std::filesystem::path path = PageFilePath(project, relFn);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << MakePage(random, words, i);
      project.DownloadedPages()
          .Append("bereich" + std::to_string(i % 40) + "/seite" + std::to_string(i) + ".html")
          .Attrs()
          .Set("rel_fn", relFn);
    }
    for (int k = 0; k < kKeywords; ++k) {
      std::string keyword = words[random() % words.size()];
      // Zero to two extra words, so keywords have one to three words.
      for (unsigned extra = random() % 3; extra > 0; --extra) keyword += " " + words[random() % words.size()];
      // Every keyword starts on index.html, which the automatic assignment then tries to replace.
      keywords.push_back({keyword, "index.html", "", {}});
    }
  }
  ~SiteWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(project.folder, ignored);
  }

  ScriptedFrontend ui;
  FixedClock clock;
  ActivityLog log;
  ProgramFlags flags;
  ProgressWindow progress{ui, flags};
  TDSAQuarnelStorage dialogFlags;
  MemorySecretStore secrets;
  GlobalSettings settings;
  HttpClient http;
  Project project;

  EngineServices Services() { return {ui, log, dialogFlags, flags, clock, secrets, settings, progress, http}; }
  std::vector<KeywordEntry> keywords;
};

void BM_KeywordsAuto(benchmark::State& state) {
  SiteWorld world;
  std::size_t assigned = 0;
  for (auto _ : state) {
    // Restored each iteration because the assignment changes the project's keywords; a fresh
    // PageTextCache makes every run read the files from disk again.
    world.project.keywords = world.keywords;
    KeywordList list(world.project, world.log);
    PageTextCache pages(world.project);
    const auto changed = AutoAssignBestPages(list, pages, {world.Services()});
    // A missing result counts as zero assigned.
    assigned = changed.value_or(0);
    // Cleared so the recorded progress updates do not pile up across iterations.
    world.ui.progressUpdates.clear();
  }
  state.counters["assigned"] = static_cast<double>(assigned);
}
BENCHMARK(BM_KeywordsAuto)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pelmora

BENCHMARK_MAIN();
