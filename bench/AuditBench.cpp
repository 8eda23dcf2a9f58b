// The audit of a large project: 10,000 doorway pages of about 20 KB waiting
// in the doorway folder, with the sitemap pages that name their keywords and
// the changed copies of a site of 200 pages. Target: at most 5 s for 10,000.
//
// The doorway pages are what the generation makes of a few templates: the
// same frame around text paragraphs drawn per page from a shared pool, so
// that many pages are alike and the near-duplicate buckets are crowded, and
// every page has a twin that differs only in its keyword (which the page
// repeats, so the pair lies near the 90 % threshold).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "audit/Audit.h"
#include "formats/XMLNode.h"
#include "project/Project.h"

namespace pelmora {
namespace {

constexpr int kSitePages = 200;
constexpr int kParagraphs = 60;
constexpr const char* kCode =
    "<!--sitemap_code_begin--><div align=\"center\"><a href=\"http://www.example.com/seiten_andere.html\" "
    "title=\"Sitemap 1\" style=\"color:gray\">Suchmaschinen-Sitemap 1</a></div><!--sitemap_code_end-->\r\n";

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Keyword(int i) { return "schlagwort " + std::to_string(i) + " kaufen"; }
std::string FileName(int i) { return "schlagwort_" + std::to_string(i) + "_kaufen.html"; }

std::string Paragraph(int n) {
  std::mt19937 random(static_cast<unsigned>(n));
  std::string text = "<p>";
  for (int w = 0; w < 60; ++w) text += "wort" + std::to_string(random() % 5000) + " ";
  return text + "</p>\r\n";
}

// Pages 2k and 2k + 1 draw the same paragraphs: they differ only in their
// keyword, a pair of near duplicates.
std::string DoorwayPage(int i, const std::vector<std::string>& paragraphs) {
  std::mt19937 random(static_cast<unsigned>(i / 2));
  const std::string keyword = Keyword(i);
  std::string page = "<!--dwp-->\r\n<html>\r\n<head>\r\n<title>" + keyword + " - Beispiel</title>\r\n" +
                     "<meta name=\"description\" content=\"Alles zu " + keyword + "\">\r\n" +
                     "<link rel=\"stylesheet\" href=\"style.css\">\r\n</head>\r\n<body>\r\n<h1>" + keyword + "</h1>\r\n" +
                     "<div id=\"menu\">";
  for (int l = 0; l < 10; ++l) page += "<a href=\"seite" + std::to_string(l) + ".html\">Seite " + std::to_string(l) + "</a> ";
  page += "<a href=\"http://www.partner.example/\">Partner</a></div>\r\n";
  while (page.size() < 20000) {
    page += paragraphs[random() % paragraphs.size()];
    page += "<p>" + keyword + "</p>\r\n";
  }
  return page + kCode + "</body>\r\n</html>\r\n";
}

struct BenchProject {
  explicit BenchProject(int doorways)
      : folder(std::filesystem::temp_directory_path() / ("pelmora-auditbench-" + std::to_string(std::random_device()()))) {
    project.folder = folder;
    project.settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
    std::vector<std::string> paragraphs;
    for (int n = 0; n < kParagraphs; ++n) paragraphs.push_back(Paragraph(n));
    for (int s = 0; s < kSitePages; ++s) {
      const std::string name = "seite" + std::to_string(s) + ".html";
      const std::string text = "<html><head><title>Seite</title></head><body>" + paragraphs[static_cast<std::size_t>(s % kParagraphs)] +
                               "<a href=\"index.html\">Start</a></body></html>\r\n";
      Write(folder / "www" / name, text);
      project.DownloadedPages().Append(name).Attrs().Set("rel_fn", name);
      const std::string changed = "<html><head><title>Seite</title></head><body>" +
                                  paragraphs[static_cast<std::size_t>(s % kParagraphs)] + kCode + "</body></html>\r\n";
      Write(folder / "doorway" / name, changed);
      project.DoorwayWebsite().Append(name).Attrs().Set("rel_fn", name);
    }
    Write(folder / "www" / "index.html", "<html><body>Start</body></html>");
    project.DownloadedPages().Append("index.html").Attrs().Set("rel_fn", "index.html");
    std::string sitemap;
    int sitemapPages = 0;
    auto flush = [&] {
      const std::string name = sitemapPages == 0 ? "seiten_andere.html" : "seiten_andere" + std::to_string(sitemapPages) + ".html";
      Write(folder / "doorway" / name, "<!--dwp-->\r\n<html><body><ul>\r\n" + sitemap + "</ul></body></html>\r\n");
      project.DoorwayFiles().Append(name).Attrs().Set("rel_fn", name);
      sitemap.clear();
      ++sitemapPages;
    };
    for (int i = 0; i < doorways; ++i) {
      project.keywords.push_back(KeywordEntry{Keyword(i), "", "", {}});
      Write(folder / "doorway" / FileName(i), DoorwayPage(i, paragraphs));
      project.DoorwayFiles().Append(FileName(i)).Attrs().Set("rel_fn", FileName(i));
      sitemap += "<li><a href=\"http://www.example.com/" + FileName(i) + "\">" + Keyword(i) + "</a></li>\r\n";
      if ((i + 1) % 100 == 0) flush();
    }
    if (!sitemap.empty()) flush();
    Write(folder / "doorway" / "style.css", "body { color: black }");
    project.DoorwayFiles().Append("style.css").Attrs().Set("rel_fn", "style.css");
  }
  ~BenchProject() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  Project project;
};

void BM_Audit(benchmark::State& state) {
  BenchProject world(static_cast<int>(state.range(0)));
  std::size_t findings = 0, pages = 0, near = 0;
  for (auto _ : state) {
    const AuditReport report = RunAudit(world.project, AuditThresholds{});
    findings = report.findings.size();
    pages = report.pages.size();
    near = report.Count(finding::kNearDuplicate);
    benchmark::DoNotOptimize(findings);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["findings"] = static_cast<double>(findings);
  state.counters["near_duplicates"] = static_cast<double>(near);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Audit)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora

BENCHMARK_MAIN();
