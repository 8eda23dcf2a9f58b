// Per-file overhead of the FTP client: 1,000 files of 10 KB stored over one
// session to a local pyftpdlib server, as the upload workers do it (the
// current directory asked before every file). Reports files per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/platform/FtpTestServer.h"
#include "platform/FtpClient.h"

namespace {

using pelmora::FtpClient;
using pelmora::FtpTransferType;
using pelmora::test::FtpTestServer;

constexpr int kFiles = 1000;
constexpr std::size_t kFileSize = 10 * 1024;

void BM_FtpStoreSmallFiles(benchmark::State& state) {
  const bool passive = state.range(0) != 0;
  FtpTestServer server;
  if (!server.Start()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  const std::filesystem::path local = server.Root().string() + "-bench.bin";
  std::ofstream(local, std::ios::binary) << std::string(kFileSize, 'x');

  FtpClient client;
  client.SetHost(server.HostText());
  client.SetUser(server.User());
  client.SetPassword(server.Password());
  client.SetPassive(passive);
  client.Connect();
  client.MakeDirectory("/bench");
  client.ChangeDirectory("/bench");
  client.SetTransferType(FtpTransferType::Binary);
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      benchmark::DoNotOptimize(client.CurrentDirectory());
      client.StoreFile(local, "file" + std::to_string(i) + ".bin");
    }
  }
  client.Disconnect();
  std::filesystem::remove(local);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FtpStoreSmallFiles)->ArgName("passive")->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
