#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/HttpTestServer.h"

namespace pelmora {
namespace {

using test::HttpTestServer;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(HttpTestServer::DefaultFolder() / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A port on 127.0.0.1 that nobody listens on: bound once, then released.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<HttpTestServer>();
    if (!server_->Start()) FAIL() << server_->Error();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_GT(server_->Port(), 0); }

  static std::string Url(std::string_view path) { return server_->Url(path); }

  // New connections the server has accepted while `work` ran, counted by a
  // separate client whose own kept-alive connection is counted once before.
  template <typename Work>
  static int NewConnectionsDuring(Work work) {
    HttpClient stats;
    const auto connections = [&] {
      const std::string text = stats.Get(Url("/_/stats"));
      return std::atoi(text.c_str() + text.find('=') + 1);
    };
    const int before = connections();
    work();
    return connections() - before;
  }

  static std::unique_ptr<HttpTestServer> server_;
};

std::unique_ptr<HttpTestServer> HttpClientTest::server_;

TEST_F(HttpClientTest, StatusCodeTextAndLocationWithoutFollowing) {
  struct Case {
    std::string path;
    int code;
    std::string status_text;
    std::string location;
  };
  const Case cases[] = {
      {"/page.html", 200, "HTTP/1.1 200 OK", ""},
      {"/missing.html", 404, "HTTP/1.1 404 Not Found", ""},
      {"/_/status?code=500", 500, "HTTP/1.1 500 Internal Server Error", ""},
      {"/_/status?code=503&reason=Wartung", 503, "HTTP/1.1 503 Wartung", ""},
      {"/_/redirect?status=301&to=/index.php", 301, "HTTP/1.1 301 Moved Permanently", "/index.php"},
      {"/_/redirect?status=302&to=http://outside.invalid/start.html", 302, "HTTP/1.1 302 Found",
       "http://outside.invalid/start.html"},
      {"/_/redirect?status=307&to=" + Url("/page.html"), 307, "HTTP/1.1 307 Temporary Redirect", Url("/page.html")},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    client.Get(Url(c.path));
    EXPECT_EQ(client.StatusCode(), c.code);
    EXPECT_EQ(client.StatusText(), c.status_text);
    EXPECT_EQ(client.Location(), c.location);
    EXPECT_EQ(client.ErrorText(), "");
  }
}

TEST_F(HttpClientTest, BodiesComeBackAsRawBytesAlsoForErrorPages) {
  HttpClient client;
  EXPECT_EQ(client.Get(Url("/dir/")), ReadFixture("dir/index.html"));

  std::string all_bytes;
  for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
  EXPECT_EQ(client.Get(Url("/_/bytes")), all_bytes);

  EXPECT_EQ(client.Get(Url("/_/status?code=404")), "<html><body>status page</body></html>");
  EXPECT_EQ(client.StatusCode(), 404);
}

TEST_F(HttpClientTest, RequestHeadersCarryUserAgentRefererAndAccept) {
  HttpClient client;
  client.SetUserAgent("Mozilla/4.0 (compatible; MSIE 6.00)");
  client.SetReferer(Url("/dir/index.html"));
  std::string echo = client.Get(Url("/_/echo-headers"));
  EXPECT_NE(echo.find("\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.00)\n"), std::string::npos) << echo;
  EXPECT_NE(echo.find("\nReferer: " + Url("/dir/index.html") + "\n"), std::string::npos) << echo;
  EXPECT_NE(echo.find("\nAccept: text/html, */*\n"), std::string::npos) << echo;
  EXPECT_EQ(echo.find("Accept-Encoding"), std::string::npos) << "bodies must arrive as the server stored them";

  // The Referer stays until it is changed; cleared, no header is sent.
  EXPECT_NE(client.Get(Url("/_/echo-headers")).find("\nReferer: "), std::string::npos);
  client.SetReferer("");
  echo = client.Get(Url("/_/echo-headers"));
  EXPECT_EQ(echo.find("Referer:"), std::string::npos) << echo;
}

TEST_F(HttpClientTest, CookiesComeBackToTheSameClientOnly) {
  HttpClient client;
  client.Get(Url("/_/set-cookie?name=session&value=abc123"));
  ASSERT_EQ(client.StatusCode(), 200);
  EXPECT_NE(client.Get(Url("/_/echo-headers")).find("\nCookie: session=abc123\n"), std::string::npos);

  HttpClient other;
  EXPECT_EQ(other.Get(Url("/_/echo-headers")).find("Cookie:"), std::string::npos);

  client.ClearCookies();
  EXPECT_EQ(client.Get(Url("/_/echo-headers")).find("Cookie:"), std::string::npos);
}

TEST_F(HttpClientTest, FormPostIsUrlEncodedAndTheNextGetIsAGetAgain) {
  HttpClient client;
  const std::string echo = client.Post(
      Url("/_/echo"), {{"keyword", "Gr\xFC\xDF" "e & mehr=1"}, {"se", "all"}, {"leer", ""}, {"a+b", "x/y?z"}});
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(echo,
            "POST\napplication/x-www-form-urlencoded\n"
            "keyword=Gr%FC%DFe+%26+mehr%3D1&se=all&leer=&a%2Bb=x%2Fy%3Fz");

  EXPECT_EQ(client.Get(Url("/_/echo")), "GET\n\n");
}

TEST(HttpFormTest, EncodesByteByByte) {
  EXPECT_EQ(FormUrlEncode("AZaz09-._*"), "AZaz09-._*");
  EXPECT_EQ(FormUrlEncode("a b"), "a+b");
  EXPECT_EQ(FormUrlEncode(std::string("\x00\x7F\x80\xFF%&=+", 8)), "%00%7F%80%FF%25%26%3D%2B");
  EXPECT_EQ(EncodeFormFields({}), "");
}

TEST_F(HttpClientTest, KeepsOneConnectionAliveAcrossRequestsAndReportsItsStates) {
  HttpClient client;
  std::vector<std::string> reports;
  client.SetStatusCallback([&](HttpStatus status, const std::string& text) {
    EXPECT_EQ(text, HttpStatusText(status));
    reports.push_back(text);
  });

  const int connections = NewConnectionsDuring([&] {
    client.Get(Url("/page.html"));
    client.Post(Url("/_/echo"), {{"a", "b"}});
    client.Get(Url("/_/status?code=404"));
    client.Get(Url("/page.html"));
  });
  EXPECT_EQ(connections, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"Host wird gesucht...", "Die Verbindung wird hergestellt...",
                                                "Die Verbindung wurde hergestellt."}));

  reports.clear();
  client.Disconnect();
  EXPECT_EQ(reports, (std::vector<std::string>{"Die Verbindung wird getrennt...", "Die Verbindung wurde getrennt."}));

  // A server that closes the connection: the next request connects anew.
  EXPECT_EQ(NewConnectionsDuring([&] {
              client.Get(Url("/_/close"));
              client.Get(Url("/page.html"));
            }),
            2);
  EXPECT_EQ(client.StatusCode(), 200);
}

TEST_F(HttpClientTest, NoResponseGivesMinusOneAndAnErrorText) {
  struct Case {
    std::string url;
    std::string why;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", "connection refused"},
      {Url("/_/drop"), "closed without an answer"},
      {Url("/_/truncated"), "body shorter than announced"},
      {"ftp://127.0.0.1:" + std::to_string(server_->Port()) + "/", "not an HTTP address"},
      {"file:///etc/hostname", "not an HTTP address"},
      {"not an address", "malformed"},
      {"", "empty"},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    client.Get(Url("/_/redirect?status=301&to=/x"));  // leaves results that must be reset
    EXPECT_EQ(client.Get(c.url), "");
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_EQ(client.StatusText(), "");
    EXPECT_EQ(client.Location(), "");
    EXPECT_NE(client.ErrorText(), "");
  }
  // The client is still usable afterwards.
  client.Get(Url("/page.html"));
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(client.ErrorText(), "");
}

TEST_F(HttpClientTest, RefusedConnectionReportsNoConnectedState) {
  HttpClient client;
  std::vector<HttpStatus> reports;
  client.SetStatusCallback([&](HttpStatus status, const std::string&) { reports.push_back(status); });
  client.Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
  EXPECT_EQ(client.StatusCode(), -1);
  EXPECT_EQ(reports, (std::vector<HttpStatus>{HttpStatus::kResolving, HttpStatus::kConnecting}));
}

TEST_F(HttpClientTest, IdleCallbackRunsWhileARequestWaits) {
  HttpClient client;
  int idle_calls = 0;
  client.SetIdleCallback([&] { ++idle_calls; });
  EXPECT_EQ(client.Get(Url("/_/slow?seconds=0.4")), "slow answer");
  EXPECT_EQ(client.StatusCode(), 200);
  // 400 ms at one call per 25 ms; a generous lower bound for a busy machine.
  EXPECT_GE(idle_calls, 4);
}

TEST_F(HttpClientTest, AbortBreaksASlowRequestAtOnce) {
  using Clock = std::chrono::steady_clock;
  struct Case {
    std::string how;
    bool from_other_thread;
  };
  for (const Case& c : {Case{"from the idle callback", false}, Case{"from another thread", true}}) {
    SCOPED_TRACE(c.how);
    HttpClient client;
    std::vector<HttpStatus> reports;
    client.SetStatusCallback([&](HttpStatus status, const std::string&) { reports.push_back(status); });
    const auto start = Clock::now();
    std::thread canceller;
    if (c.from_other_thread) {
      canceller = std::thread([&] {
        while (!client.IsBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.Abort();
      });
    } else {
      client.SetIdleCallback([&] {
        if (Clock::now() - start > std::chrono::milliseconds(100)) client.Abort();
      });
    }
    EXPECT_EQ(client.Get(Url("/_/slow?seconds=30")), "");
    if (canceller.joinable()) canceller.join();
    // Far below the server's 30 s: the request did not wait for the answer.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_NE(client.ErrorText(), "");
    // The aborted connection is closed, as a cancel disconnects the client.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.back(), HttpStatus::kDisconnected);

    client.SetIdleCallback(nullptr);
    client.Abort();  // without a running request: no effect on the next one
    EXPECT_EQ(client.Get(Url("/page.html")), ReadFixture("page.html"));
  }
}

// The peak resident memory of this process (VmHWM), in bytes; -1 when unknown.
long long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return -1;
}

TEST_F(HttpClientTest, HostileAnswersAreBoundedAndSayWhatWentWrong) {
  using Clock = std::chrono::steady_clock;
  struct Case {
    std::string path;
    HttpFailure failure;
    std::string why;
  };
  const Case cases[] = {
      {"/_/huge?mb=2", HttpFailure::kTooLarge, "body beyond the limit, length unknown"},
      {"/_/huge?mb=2&length=1", HttpFailure::kTooLarge, "body beyond the limit, length announced"},
      {"/_/stall?after=nothing", HttpFailure::kStalled, "no answer at all"},
      {"/_/stall?after=headers", HttpFailure::kStalled, "headers, then silence"},
      {"/_/stall?after=body", HttpFailure::kStalled, "part of the body, then silence"},
      {"/_/malformed?kind=garbage", HttpFailure::kMalformedResponse, "no status line"},
      {"/_/malformed?kind=status", HttpFailure::kMalformedResponse, "status code not a number"},
      {"/_/malformed?kind=length", HttpFailure::kMalformedResponse, "negative Content-Length"},
      {"/_/drop", HttpFailure::kNoConnection, "closed without an answer"},
      {"/_/truncated", HttpFailure::kNoConnection, "body shorter than announced"},
  };
  HttpClient client;
  client.SetMaxBodyBytes(1024 * 1024);
  client.SetStallTimeoutMs(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto start = Clock::now();
    EXPECT_EQ(client.Get(Url(c.path)).size(), 0u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_EQ(client.Failure(), c.failure) << client.ErrorText();
    EXPECT_NE(client.ErrorText(), "");
  }
  EXPECT_EQ(client.Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/"), "");
  EXPECT_EQ(client.Failure(), HttpFailure::kNoConnection);
  EXPECT_EQ(client.Get("file:///etc/hostname"), "");
  EXPECT_EQ(client.Failure(), HttpFailure::kNoConnection);

  // Up to the limit the body arrives whole; a slow answer that keeps sending is no stall.
  EXPECT_EQ(client.Get(Url("/_/huge?mb=1")).size(), 1024u * 1024u);
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(client.Failure(), HttpFailure::kNone);
  EXPECT_EQ(client.Get(Url("/_/trickle?bytes=6&interval=0.3")), "tttttt");
  EXPECT_EQ(client.Failure(), HttpFailure::kNone);

  // Values below 1 mean the defaults.
  client.SetMaxBodyBytes(0);
  client.SetStallTimeoutMs(-1);
  EXPECT_EQ(client.MaxBodyBytes(), kDefaultHttpMaxBodyBytes);
  EXPECT_EQ(client.StallTimeoutMs(), kDefaultHttpStallTimeoutMs);
}

TEST_F(HttpClientTest, AnAnswerFarBeyondTheLimitNeverFillsTheMemory) {
  // Resets the peak to the present size where the kernel allows it.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long long before = PeakResidentBytes();
  ASSERT_GT(before, 0);
  HttpClient client;  // the default limit of 50 MiB
  EXPECT_EQ(client.Get(Url("/_/huge?mb=300")).size(), 0u);
  EXPECT_EQ(client.Failure(), HttpFailure::kTooLarge);
  EXPECT_LT(PeakResidentBytes() - before, 100LL * 1024 * 1024);
}

TEST_F(HttpClientTest, CancelStillBreaksAStalledAnswerAtOnce) {
  using Clock = std::chrono::steady_clock;
  HttpClient client;  // the stall timeout stays at its minute
  const auto start = Clock::now();
  client.SetIdleCallback([&] {
    if (Clock::now() - start > std::chrono::milliseconds(100)) client.Abort();
  });
  EXPECT_EQ(client.Get(Url("/_/stall?after=headers")), "");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(client.Failure(), HttpFailure::kAborted);
}

TEST_F(HttpClientTest, ClientsOnTwoThreadsWorkIndependently) {
  // The keyword rating runs its own client on a worker thread while the main
  // client may still be busy.
  std::string worker_body;
  int worker_status = 0;
  std::thread worker([&] {
    HttpClient client;
    client.SetConnectTimeoutMs(200);
    client.SetUserAgent("Mozilla/4.0 (compatible; MSIE 6.00)");
    for (int i = 0; i < 5; ++i) worker_body = client.Get(Url("/page.html"));
    worker_status = client.StatusCode();
  });
  HttpClient client;
  EXPECT_EQ(client.Get(Url("/_/slow?seconds=0.1")), "slow answer");
  worker.join();
  EXPECT_EQ(worker_status, 200);
  EXPECT_EQ(worker_body, ReadFixture("page.html"));
}

TEST_F(HttpClientTest, NoExceptionEscapesFromCallbacksOrNestedRequests) {
  {
    HttpClient client;
    client.SetStatusCallback([](HttpStatus, const std::string&) { throw std::runtime_error("status broke"); });
    EXPECT_NO_THROW(client.Get(Url("/page.html")));
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_NE(client.ErrorText().find("status broke"), std::string::npos) << client.ErrorText();
  }
  {
    HttpClient client;
    client.SetIdleCallback([] { throw std::runtime_error("idle broke"); });
    EXPECT_NO_THROW(client.Get(Url("/_/slow?seconds=5")));
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_NE(client.ErrorText().find("idle broke"), std::string::npos) << client.ErrorText();
  }
  {
    // Processing pending events may start a second request on the same client.
    HttpClient client;
    int nested_status = 0;
    client.SetIdleCallback([&] {
      if (nested_status != 0) return;
      client.Get(Url("/page.html"));
      nested_status = client.StatusCode();
    });
    EXPECT_EQ(client.Get(Url("/_/slow?seconds=0.2")), "slow answer");
    EXPECT_EQ(nested_status, -1);
    EXPECT_EQ(client.StatusCode(), 200);
  }
}

TEST_F(HttpClientTest, ProxyGetsAbsoluteTargetsAndCredentials) {
  HttpClient client;
  client.SetProxy({"127.0.0.1", server_->Port(), "proxyuser", "geheim"});
  // The target host is never resolved: the proxy, here our server, answers.
  std::string echo = client.Get("http://proxied.invalid/_/echo-headers");
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(echo.rfind("Request-Target: http://proxied.invalid/_/echo-headers\n", 0), 0u) << echo;
  EXPECT_NE(echo.find("\nProxy-Authorization: Basic cHJveHl1c2VyOmdlaGVpbQ==\n"), std::string::npos) << echo;

  // Cleared, requests go direct, whatever the environment names as proxy.
  const char* saved = std::getenv("http_proxy");
  const std::string saved_value = saved != nullptr ? saved : "";
  ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(UnusedPort())).c_str(), 1);
  client.SetProxy({});
  echo = client.Get(Url("/_/echo-headers"));
  if (saved != nullptr) {
    ::setenv("http_proxy", saved_value.c_str(), 1);
  } else {
    ::unsetenv("http_proxy");
  }
  EXPECT_EQ(client.StatusCode(), 200) << client.ErrorText();
  EXPECT_EQ(echo.rfind("Request-Target: /_/echo-headers\n", 0), 0u) << echo;
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// A self-signed certificate for 127.0.0.1, made fresh for the test.
class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pelmora-https-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                (dir_ / "key.pem").string() + "' -out '" + (dir_ / "cert.pem").string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(HttpsTest, VerifiesTheCertificateAndFetchesOverTls) {
  HttpTestServer::Options options;
  options.tls_certificate = dir_ / "cert.pem";
  options.tls_key = dir_ / "key.pem";
  HttpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();

  HttpClient client;
  EXPECT_EQ(client.Get(server.Url("/page.html")), "");
  EXPECT_EQ(client.StatusCode(), -1) << "a certificate nobody vouches for must be refused";
  EXPECT_NE(client.ErrorText(), "");

  client.SetCaFile((dir_ / "cert.pem").string());
  EXPECT_EQ(client.Get(server.Url("/page.html")), ReadFixture("page.html"));
  EXPECT_EQ(client.StatusCode(), 200) << client.ErrorText();
  client.Get(server.Url("/_/redirect?status=302&to=/dir/"));
  EXPECT_EQ(client.StatusCode(), 302);
  EXPECT_EQ(client.Location(), "/dir/");
}

}  // namespace
}  // namespace pelmora
