// Per-request cost of the HTTP client: sequential GETs of a 20 KB page from
// the local Python test server over one client, as the website download does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/platform/HttpTestServer.h"
#include "platform/HttpClient.h"

namespace {

using pelmora::HttpClient;
using pelmora::test::HttpTestServer;

// One server for all runs, serving a folder with one 20 KB page.
class BenchServer {
 public:
  BenchServer() : folder_(std::filesystem::temp_directory_path() / ("pelmora-httpbench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    std::string page = "<html><head><title>Seite</title></head><body>\r\n";
    while (page.size() < 20 * 1024 - 20) page += "<p><a href=\"page.html\">Ein Absatz mit Text.</a></p>\r\n";
    page.resize(20 * 1024 - 16);
    page += "</body></html>\r\n";
    std::ofstream(folder_ / "page.html", std::ios::binary) << page;
    HttpTestServer::Options options;
    options.folder = folder_;
    server_ = std::make_unique<HttpTestServer>(options);
    started_ = server_->Start();
  }
  ~BenchServer() {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }
  bool Started() const { return started_; }
  std::string Url() const { return server_->Url("/page.html"); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<HttpTestServer> server_;
  bool started_ = false;
};

BenchServer& Server() {
  static BenchServer server;
  return server;
}

void Fetch(benchmark::State& state, bool new_connection_each_time) {
  if (!Server().Started()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  const std::string url = Server().Url();
  HttpClient client;
  client.SetUserAgent("Mozilla/5.0 (Windows; U; Windows NT 5.1; de; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6");
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (new_connection_each_time) client.Disconnect();
    const std::string body = client.Get(url);
    if (client.StatusCode() != 200) {
      state.SkipWithError(("request failed: " + client.ErrorText()).c_str());
      return;
    }
    bytes += body.size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // items/s = requests per second
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_HttpGet20KbKeptAlive(benchmark::State& state) { Fetch(state, false); }
BENCHMARK(BM_HttpGet20KbKeptAlive)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// For comparison: what every request would cost without the kept connection.
void BM_HttpGet20KbNewConnection(benchmark::State& state) { Fetch(state, true); }
BENCHMARK(BM_HttpGet20KbNewConnection)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
