// Reading and writing a project document with many keywords.
//   bench_xml --benchmark_filter=Xml
// Targets: 100,000 keywords (about 20 MB) read into a tree in at most 1 s and
// written in at most 0.5 s; 10,000 keywords (about 2 MB) read in at most 1/8
// of the time for 20 MB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "formats/XMLFile.h"

namespace {

using pelmora::TXMLFile;

// A project document like the program writes it: keywords with attributes,
// text groups and template placeholders held in CDATA sections.
void FillProject(TXMLFile& doc, int keywords) {
  auto& root = doc.Items().FindOrAddElement("qnl");
  root.Attrs().Set("version", "3");
  auto& options = root.Items().FindOrAddElement("options");
  options.Items().FindOrAddElement("website").Attrs().Set("url", "http://www.example.com/");
  auto& list = root.Items().FindOrAddElement("keywords");
  for (int i = 0; i < keywords; ++i) {
    const std::string n = std::to_string(i);
    auto& keyword = list.Items().AppendElement("keyword");
    keyword.Attrs().Set("text", "Gr\xFC\xDF" "e " + n);
    keyword.Attrs().Set("template", "www\\seite" + n + ".html");
    keyword.Attrs().Set("groups", "1,4,7");
    auto& intro = keyword.Items().AppendElement("placeholder");
    intro.Attrs().Set("field", "intro");
    intro.Items().AddCharData("<p>\xDC" "ber %keyword%:\r\n <b>" + n + "</b></p>", true);
  }
}

std::filesystem::path BenchFile(const char* what) {
  return std::filesystem::temp_directory_path() /
         ("pelmora-xmlbench-" + std::to_string(::getpid()) + "-" + what + ".xml");
}

void BM_XmlReadFile(benchmark::State& state) {
  const auto path = BenchFile("read");
  {
    TXMLFile doc;
    FillProject(doc, static_cast<int>(state.range(0)));
    doc.SaveToFile(path);
  }
  const auto bytes = std::filesystem::file_size(path);
  for (auto _ : state) {
    TXMLFile doc(path);
    benchmark::DoNotOptimize(doc.Items().Count());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove(path);
}
BENCHMARK(BM_XmlReadFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_XmlWriteFile(benchmark::State& state) {
  const auto path = BenchFile("write");
  TXMLFile doc;
  FillProject(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) doc.SaveToFile(path);
  const auto bytes = std::filesystem::file_size(path);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove(path);
}
BENCHMARK(BM_XmlWriteFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
