#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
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

  std::unique_ptr<test::HttpTestServer> server;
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

  // The test's own thread blocks SIGINT too, so only the command's watcher takes it.
  std::thread interrupter([] {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(getpid(), SIGINT);
  });
  const auto start = std::chrono::steady_clock::now();
  const int code = Run({"download", "slow"});
  interrupter.join();
  EXPECT_EQ(code, kExitFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(err.str().find("wurde vom Benutzer abgebrochen."), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find(server->Url("/x.html")), std::string::npos) << err.str();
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
