// Target: reading a key from a 5,000-line INI file takes at most 5 ms,
// file read included (every INI operation reads the file anew).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "formats/KvIniFile.h"

namespace {

namespace fs = std::filesystem;

// 100 sections of 49 keys each plus headers and blank lines: about 5,000 lines.
fs::path MakeIniFile(int lines) {
  const fs::path file = fs::temp_directory_path() / ("pelmora-ini-bench-" + std::to_string(::getpid()) + ".ini");
  std::ofstream out(file, std::ios::binary);
  int written = 0;
  for (int section = 0; written < lines; ++section) {
    out << "[section_" << section << "]\r\n";
    ++written;
    for (int key = 0; key < 48 && written < lines; ++key, ++written) {
      out << "key_" << key << " = value number " << key << " of section " << section << "\r\n";
    }
    out << "\r\n";
    ++written;
  }
  return file;
}

void BM_IniReadLastKey(benchmark::State& state) {
  const fs::path file = MakeIniFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pelmora::TKvIniFile ini(file);
    benchmark::DoNotOptimize(ini.ReadString("section_99", "key_47", ""));
  }
  fs::remove(file);
}
BENCHMARK(BM_IniReadLastKey)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_IniWriteKey(benchmark::State& state) {
  const fs::path file = MakeIniFile(static_cast<int>(state.range(0)));
  pelmora::TKvIniFile ini(file);
  int n = 0;
  for (auto _ : state) ini.WriteInteger("section_50", "counter", ++n);
  fs::remove(file);
}
BENCHMARK(BM_IniWriteKey)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
