#pragma once
// Starts tests/servers/http_test_server.py on 127.0.0.1 for a test or a
// benchmark and stops it again. Header only, so that benchmarks can use it too.
//
//   HttpTestServer server;                 // serves tests/data/http
//   ASSERT_TRUE(server.Start()) << server.Error();
//   client.Get(server.Url("/page.html"));
//
// The server also quits on its own when this process dies: it watches the
// pipe on its standard input.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TestServerProcess.h"  // beside this header

namespace pelmora::test {

class HttpTestServer {
 public:
  struct Options {
    std::filesystem::path folder = DefaultFolder();
    std::filesystem::path routes;  // JSON routing table; empty: none
    std::filesystem::path tls_certificate;  // both set: the server speaks HTTPS
    std::filesystem::path tls_key;
  };

  HttpTestServer() : HttpTestServer(Options{}) {}
  explicit HttpTestServer(Options options) : options_(std::move(options)) {}
  ~HttpTestServer() { Stop(); }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Set by the build: __FILE__ may be relative (compiler caches rewrite paths),
  // and the tests run from another folder than the compiler did.
  static std::filesystem::path RepositoryRoot() { return PELMORA_SOURCE_DIR; }
  static std::filesystem::path ScriptPath() { return RepositoryRoot() / "tests" / "servers" / "http_test_server.py"; }
  static std::filesystem::path DefaultFolder() { return RepositoryRoot() / "tests" / "data" / "http"; }

  // Starts the server and waits (up to 15 s) until it names its port.
  bool Start() {
    Stop();
    std::vector<std::string> args = {ScriptPath().string(), options_.folder.string()};
    if (!options_.routes.empty()) args.insert(args.end(), {"--routes", options_.routes.string()});
    if (!options_.tls_certificate.empty())
      args.insert(args.end(), {"--tls", options_.tls_certificate.string(), options_.tls_key.string()});
    if (!process_.Start(std::move(args), error_)) return false;
    port_ = process_.Port();
    return true;
  }

  void Stop() {
    process_.Stop();
    port_ = 0;
  }

  int Port() const { return port_; }
  std::string Url(std::string_view path = "/") const {
    return std::string(options_.tls_certificate.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(path);
  }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  Options options_;
  TestServerProcess process_;
  int port_ = 0;
  std::string error_;
};

}  // namespace pelmora::test
