#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/HttpTestServer.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class DownloadCommandTest : public fixtures::CliCommandTest {
 protected:
  void Serve(const fs::path& folder) {
    test::HttpTestServer::Options options;
    options.folder = folder;
    server = std::make_unique<test::HttpTestServer>(options);
    ASSERT_TRUE(server->Start()) << server->Error();
  }

  // Runs the command line like Run, with the log lines going to errStream.
  int RunWithErr(std::vector<std::string> args, std::ostream& errStream) {
    out.str("");
    CliOptions options;
    options.programFolder = programFolder_;
    options.appDataFolder = root_ / "appdata";
    options.registryFile = root_ / "registry.ini";
    options.clock = &clock;
    options.secretStore = &secrets;
    args.insert(args.begin(), {"--data-dir", (root_ / "data").string()});
    return RunCli(args, out, errStream, options);
  }

  std::unique_ptr<test::HttpTestServer> server;
};

// What a command prints on its error stream, which another thread can wait
// on until a given text has been printed.
class ErrorLines : public std::streambuf {
 public:
  explicit ErrorLines(std::string mark) : mark_(std::move(mark)) {}

  // True once the mark is printed; false when Finish came first.
  bool WaitForMark() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return seen_ || finished_; });
    return seen_;
  }
  void Finish() {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }
  bool MarkSeen() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string Text() {
    const std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const std::lock_guard lock(mutex_);
    text_.append(data, static_cast<std::size_t>(count));
    Check();
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const std::lock_guard lock(mutex_);
    text_ += traits_type::to_char_type(c);
    Check();
    return c;
  }

 private:
  void Check() {
    if (seen_ || text_.find(mark_) == std::string::npos) return;
    seen_ = true;
    changed_.notify_all();
  }

  const std::string mark_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  bool seen_ = false;
  bool finished_ = false;
};

TEST_F(DownloadCommandTest, DownloadThenListPagesInUtf8) {
  Serve(fs::path(PELMORA_TEST_DATA_DIR) / "acquisition" / "site");
  ASSERT_EQ(Run({"new", "site", "options/website/@url=" + server->Url("/"),
                 "options/website/filter/directories=a\nmulti\ncontact"}),
            kExitOk)
      << err.str();
  // missing.html and escape.html (not routed here) answer 404: errors give exit code 1.
  EXPECT_EQ(Run({"download", "site"}), kExitFailed);
  EXPECT_NE(err.str().find("Downloade Datei: " + server->Url("/dir/")), std::string::npos);
  EXPECT_NE(err.str().find("mit 2 Fehlern beendet."), std::string::npos);

  EXPECT_EQ(Run({"pages", "site"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(),
            "index.html\tindex.html\tStart & Ziel\n"
            "dir/index.html\tdir\\index.html\tVerzeichnis\n"
            "page.php\tpage.html\tDynamisch\n"
            "long.html\tlong.html\t" +
                std::string(75, 'T') + std::string(25, 'u') + "\n");
}

TEST_F(DownloadCommandTest, InterruptCancelsTheDownload) {
  const fs::path site = root_ / "slow-site";
  fs::create_directories(site);
  std::ofstream(site / "index.html") << "<a href=\"/_/slow?seconds=30\">s</a><a href=\"x.html\">x</a>";
  std::ofstream(site / "x.html") << "x";
  Serve(site);
  ASSERT_EQ(Run({"new", "slow", "options/website/@url=" + server->Url("/"),
                 "options/website/filter/parameters/@allow=yes"}),
            kExitOk);

  // Ctrl+C comes once the download is known to wait for the slow page: then
  // the command's watcher holds SIGINT, and the test's own thread blocks it
  // too, so only the watcher takes it.
  ErrorLines lines("Downloade Datei: " + server->Url("/_/slow"));
  std::ostream errStream(&lines);
  std::thread interrupter([&lines] {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    if (lines.WaitForMark()) kill(getpid(), SIGINT);
  });
  const auto start = std::chrono::steady_clock::now();
  const int code = RunWithErr({"download", "slow"}, errStream);
  lines.Finish();  // an interrupter still waiting gives up, and no signal comes
  interrupter.join();
  const std::string printed = lines.Text();
  ASSERT_TRUE(lines.MarkSeen()) << printed;
  EXPECT_EQ(code, kExitFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(printed.find("wurde vom Benutzer abgebrochen."), std::string::npos) << printed;
  EXPECT_EQ(printed.find(server->Url("/x.html")), std::string::npos) << printed;
}

// A page in UTF-8 that does not say so: its title is read as UTF-8, and the
// characters Windows-1252 lacks, stored as references, are printed as such.
TEST_F(DownloadCommandTest, PagesPrintsTitlesOfUndeclaredUtf8Pages) {
  const fs::path source = root_ / "utf8";
  fs::create_directories(source);
  std::ofstream(source / "index.html") << "<title>M\xC3\xBCller &amp; \xD0\xB2\xD0\xB5\xD1\x80\xD0\xB0</title>";
  ASSERT_EQ(Run({"new", "utf8", "options/website/@url=http://host/"}), kExitOk);
  ASSERT_EQ(Run({"copy-site", "utf8", source.string()}), kExitOk) << err.str();
  EXPECT_EQ(Run({"pages", "utf8"}), kExitOk);
  EXPECT_EQ(out.str(), "index.html\tindex.html\tM\xC3\xBCller & \xD0\xB2\xD0\xB5\xD1\x80\xD0\xB0\n");
}

TEST_F(DownloadCommandTest, CopySiteAndUsageErrors) {
  const fs::path source = root_ / "source";
  fs::create_directories(source / "shop");
  std::ofstream(source / "index.html") << "<title>M\xFCller</title>";  // Windows-1252 on disk
  std::ofstream(source / "shop" / "item.php") << "php";
  ASSERT_EQ(Run({"new", "copy", "options/website/@url=http://host/"}), kExitOk);
  EXPECT_EQ(Run({"copy-site", "copy", source.string()}), kExitOk) << err.str();
  EXPECT_NE(err.str().find("2 Dateien der Website wurden kopiert."), std::string::npos);
  EXPECT_EQ(Run({"pages", "copy"}), kExitOk);
  EXPECT_EQ(out.str(), "shop/item.php\tshop\\item.php\t\nindex.html\tindex.html\tM\xC3\xBCller\n");
  EXPECT_EQ(Run({"get", "copy", "options/website/@hd_src_dir"}), kExitOk);
  EXPECT_EQ(out.str(), source.string() + "/\n");

  EXPECT_EQ(Run({"copy-site", "copy", (root_ / "nowhere").string()}), kExitFailed);
  EXPECT_EQ(Run({"download", "nosuchproject"}), kExitFailed);
  EXPECT_EQ(Run({"new", "nourl"}), kExitOk);
  EXPECT_EQ(Run({"download", "nourl"}), kExitFailed);  // the website address is still "http://"
  EXPECT_NE(err.str().find("Sie m\xC3\xBCssen die URL der Website angeben!"), std::string::npos);
  EXPECT_EQ(Run({"download"}), kExitUsage);
  EXPECT_EQ(Run({"pages", "a", "b"}), kExitUsage);
  EXPECT_EQ(Run({"copy-site", "copy"}), kExitUsage);
}

}  // namespace
}  // namespace pelmora::cli
