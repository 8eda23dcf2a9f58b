/*
 * Measures Windows-1252 to UTF-8 conversion and the reverse over about one mebibyte of repeated
 * sample text. Each benchmark builds its input once, outside the timed loop, and reports
 * throughput per iteration.
 */
#include <benchmark/benchmark.h>

#include "formats/Cp1252.h"

namespace {

// Repeats the fixed piece until the text holds at least size bytes, so the result can be up to one
// piece longer than asked.
std::string SampleText(std::size_t size) {
  std::string text;
  text.reserve(size);
  const std::string piece = "Gr\xFC\xDF" "e aus M\xFCnchen \x84zitiert\x93 \x80 10 <P>Text</P>\r\n";
  while (text.size() < size) text += piece;
  return text;
}

void BM_Cp1252ToUtf8(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::Cp1252ToUtf8(text));
  // Throughput counts the requested size per iteration, not the actual input length, which differs
  // after padding or conversion.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Cp1252ToUtf8)->Arg(1 << 20);

void BM_Utf8ToCp1252(benchmark::State& state) {
  const std::string text = pelmora::Cp1252ToUtf8(SampleText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::Utf8ToCp1252(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Utf8ToCp1252)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
