// Opening and saving a large project: 10,000 keywords and 5,000 downloaded
// page records. Targets: opening and saving each take at most 0.3 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "base/ProgramFlags.h"
#include "testing/ScriptedFrontend.h"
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

constexpr int kKeywords = 10000;
constexpr int kPages = 5000;
constexpr const char* kName = "Gro\xDF";

struct BenchWorld {
  BenchWorld()
      : dataFolder(std::filesystem::temp_directory_path() /
                   ("pelmora-bench-" + std::to_string(std::random_device()()))),
        clock(LocalDateTime{2007, 9, 18, 14, 3, 59}),
        log(ui, clock, [] { return std::filesystem::path(); }) {
    std::filesystem::create_directories(dataFolder);
    // 1 << 16 is 65,536 entries.
    log.SetWindowCapacity(1 << 16);
  }
  ~BenchWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }
  // Each call makes a fresh store on the same data folder, so one store can save a project and
  // another can open it.
  std::unique_ptr<ProjectStore> NewStore() {
    return std::make_unique<ProjectStore>(
        ProjectEnvironment{{ui, log, dialogFlags, flags, clock, secrets, settings, progress, http},
                           dataFolder,
                           UiLanguage::German});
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
};

// Fills the current project with 5,000 page records in 50 folders, 10,000 keywords and 20 groups,
// rebuilds the page index and saves; a failed save throws so that no benchmark runs against a
// missing project.
void FillLargeProject(ProjectStore& store) {
  store.ChangeProjectName(kName);
  Project& project = store.Current();
  project.settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
  for (int i = 0; i < kPages; ++i) {
    const std::string folder = "bereich" + std::to_string(i % 50) + "/";
    const std::string file = "seite_" + std::to_string(i) + ".html";
    RecordDownloadedPage(project, "http://www.example.com/" + folder + file,
                         "Titel der Seite " + std::to_string(i) +
                             " \xFC"
                             "ber Schuhe",
                         project.WwwFolder() / ("bereich" + std::to_string(i % 50)) / file);
  }
  for (int i = 0; i < kKeywords; ++i) {
    // Folder i % 50 always matches page i % 5000 because 50 divides 5,000: keyword 7123 gets page
    // 2123 and folder 23, and 2123 % 50 is also 23.
    KeywordEntry entry{"Schlagwort Nummer " + std::to_string(i),
                       "bereich" + std::to_string(i % 50) + "/seite_" + std::to_string(i % kPages) + ".html",
                       std::to_string(i % 7) + " " + std::to_string(i % 11),
                       {}};
    // Every tenth keyword gets an "intro" placeholder with a line break and spaces inside.
    if (i % 10 == 0)
      entry.SetPlaceholder("intro",
                           "<p>Mehr \xFC"
                           "ber\r\n  Schlagwort " +
                               std::to_string(i) + "</p>");
    project.keywords.push_back(std::move(entry));
  }
  for (int i = 1; i <= 20; ++i) project.groups.push_back({"<p>Gruppe " + std::to_string(i) + "</p>", i});
  // Set to the highest group number added above.
  project.groupCounter = 20;
  RebuildPageIndex(project, UiLanguage::German);
  if (!store.SaveProject()) throw std::runtime_error("saving the benchmark project failed");
}

void BM_OpenLargeProject(benchmark::State& state) {
  BenchWorld world;
  // The filling store is a temporary and is gone before the timed loop, so each iteration opens
  // the project with a new store.
  FillLargeProject(*world.NewStore());
  for (auto _ : state) {
    auto store = world.NewStore();
    store->SelectProjectName(kName);
    if (!store->OpenProject()) state.SkipWithError("opening failed");
    benchmark::DoNotOptimize(store->Current().keywords.size());
  }
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State& state) {
  BenchWorld world;
  auto store = world.NewStore();
  FillLargeProject(*store);
  for (auto _ : state) {
    // Settings are committed before every write, as a save would do.
    store->CommitProjectSettings();
    store->WriteProjectDocument();
  }
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

// Looking up every page record by its address, as the generation run does
// when it chooses templates.
void BM_FindEveryPageRecord(benchmark::State& state) {
  BenchWorld world;
  auto store = world.NewStore();
  FillLargeProject(*store);
  std::vector<std::string> keys;
  // Keys are collected from rel_url outside the timed loop, so only the lookups are measured.
  for (TXMLElementClass* page : store->Current().DownloadedPages().Records())
    keys.push_back(page->Attrs().Get("rel_url"));
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::string& key : keys) found += store->Current().DownloadedPages().Find(key) != nullptr;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindEveryPageRecord)->Unit(benchmark::kMillisecond);

// Rebuilding the page index of 5,000 pages after a download.
void BM_RebuildPageIndex(benchmark::State& state) {
  BenchWorld world;
  auto store = world.NewStore();
  FillLargeProject(*store);
  // Rebuilds repeatedly on the same filled project.
  for (auto _ : state) RebuildPageIndex(store->Current(), UiLanguage::German);
}
BENCHMARK(BM_RebuildPageIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
BENCHMARK_MAIN();
