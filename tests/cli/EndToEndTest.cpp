// The five steps against real local servers: the sample site is downloaded
// from an HTTP server, and the result is published to, thinned out on and
// taken off an FTP server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Application.h"
#include "base/Clock.h"
#include "cli/Command.h"
#include "cli/DemoProject.h"
#include "integration/HiddenLinkInsertion.h"
#include "pages/SitemapCode.h"
#include "platform/FtpTestServer.h"
#include "platform/HttpTestServer.h"
#include "platform/SecretStore.h"
#include "project/ProjectStore.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kSite = fs::path(PELMORA_SOURCE_DIR) / "examples" / "site";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Pages are stored and sent with CR LF line ends; the sample's have LF.
std::string WithLf(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// The pages of the sample site, relative to it.
std::vector<fs::path> SitePages(bool staticOnly) {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::recursive_directory_iterator(kSite)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".html" || extension == ".htm" || (!staticOnly && extension == ".php")) {
      pages.push_back(entry.path().lexically_relative(kSite));
    }
  }
  return pages;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pelmora-e2e-XXXXXX";
    root_ = mkdtemp(pattern);
    test::HttpTestServer::Options http;
    http.folder = kSite;
    http_ = std::make_unique<test::HttpTestServer>(http);
    ASSERT_TRUE(http_->Start()) << http_->Error();
    ASSERT_TRUE(ftp_.Start()) << ftp_.Error();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  CliOptions Options() {
    CliOptions options;
    options.dataDir = root_ / "data";
    options.quiet = true;
    options.programFolder = fs::path(PELMORA_SOURCE_DIR) / "tests" / "cli";
    options.appDataFolder = root_ / "appdata";
    options.registryFile = root_ / "registry.ini";
    options.clock = &clock_;
    options.secretStore = &secrets_;
    const std::string password = ftp_.Password();
    options.environment = [password](const std::string& name) -> std::optional<std::string> {
      if (name == "PELMORA_FTP_PASSWORD") return password;
      return std::nullopt;
    };
    return options;
  }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunCli(args, out_, err_, Options());
  }

  // Runs work on the open demo project, in-process, for the steps without a command.
  template <typename Work>
  void WithProject(Work work) {
    CommandContext context(out_, err_, Options());
    EngineSession& session = context.Session();
    ProjectStore& store = session.Store();
    store.FillProjectList();
    store.SelectProjectName(kDemoProjectName);
    ASSERT_TRUE(store.OpenProject()) << err_.str();
    work(session, store);
  }

  // list name -> rel_fn of each record, from "files".
  std::multimap<std::string, std::string> Records() {
    EXPECT_EQ(Run({"files", kDemoProjectName}), kExitOk) << err_.str();
    std::multimap<std::string, std::string> records;
    std::istringstream lines(out_.str());
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (fields.size() >= 3) records.emplace(fields[0], fields[2]);
    }
    return records;
  }

  std::string OnServer(const std::string& relFn) const {
    std::string path = relFn;
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return ftp_.ReadFile("htdocs/" + path);
  }

  fs::path root_;
  std::ostringstream out_, err_;
  FixedClock clock_{{2007, 9, 18, 14, 3, 59}};
  MemorySecretStore secrets_;
  std::unique_ptr<test::HttpTestServer> http_;
  test::FtpTestServer ftp_;
};

TEST_F(EndToEndTest, DownloadGenerateLinkUploadRemoveAndRestore) {
  // Step 1: the project and the download.
  ASSERT_EQ(Run({"new", kDemoProjectName, "options/website/@url=" + http_->Url("/"),
                 "options/ftp/@host=" + ftp_.HostText(), "options/ftp/@user=" + ftp_.User(),
                 "options/ftp/@path=/htdocs", "options/ftp/@connections=3", "options/ftp/@passive_mode=yes"}),
            kExitOk)
      << err_.str();
  ASSERT_EQ(Run({"download", kDemoProjectName}), kExitOk) << err_.str();
  const fs::path www = root_ / "data" / kDemoProjectName / "www";
  // Every page is reached by links and stored under the local file extension.
  const std::vector<fs::path> staticPages = SitePages(true);
  ASSERT_GE(staticPages.size(), 20u);
  for (fs::path page : SitePages(false)) {
    const std::string original = WithLf(ReadBytes(kSite / page));
    EXPECT_EQ(WithLf(ReadBytes(www / page.replace_extension(".html"))), original) << page;
  }

  // Steps 2 to 4: keywords with their best pages, groups, links, typos; the
  // generation run; the hidden link in the site's pages.
  WithProject([&](EngineSession& session, ProjectStore&) {
    const auto content = AddDemoContent(session);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->pages.front(), "brot/roggenbrot.html");
  });
  ASSERT_EQ(Run({"generate", kDemoProjectName, "--seed", "7"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "Es wurden 12 Doorway-Seiten erstellt.\n");
  WithProject([&](EngineSession&, ProjectStore& store) {
    const HiddenLinkReport report = DoorwayEinbindenClick(store, {});
    EXPECT_TRUE(report.started);
    EXPECT_FALSE(report.endedByError);
    EXPECT_EQ(report.written, static_cast<int>(staticPages.size()));
  });

  // Step 5: the upload puts everything on the server.
  ASSERT_EQ(Run({"upload", kDemoProjectName}), kExitOk) << err_.str();
  const auto records = Records();
  std::vector<std::string> doorwayPages, sitePages;
  for (const auto& [list, relFn] : records)
    (list == "doorway_files" ? doorwayPages : sitePages).push_back(relFn);
  ASSERT_EQ(sitePages.size(), staticPages.size());
  ASSERT_GT(doorwayPages.size(), 12u);  // the pages and the sitemap
  for (const std::string& page : doorwayPages) {
    EXPECT_EQ(OnServer(page).rfind("<!--dwp-->", 0), 0u) << page;
  }
  EXPECT_NE(OnServer("brot/roggenbrot_2.html").find("<title>Roggenbrot</title>"), std::string::npos);
  EXPECT_NE(OnServer("dw_style.css"), "<missing>");
  for (const std::string& page : sitePages) {
    const std::string text = OnServer(page);
    EXPECT_EQ(Occurrences(text, kSitemapCodeBegin), 1u) << page;
    EXPECT_EQ(Occurrences(text, kSitemapCodeEnd), 1u) << page;
  }
  // The dynamic pages are not the program's to change.
  EXPECT_EQ(OnServer("service/bestellung.php"), "<missing>");

  // A day later, without one keyword: generated, linked and uploaded again.
  clock_.Set({2007, 9, 19, 9, 0, 0});
  ASSERT_EQ(Run({"keywords", kDemoProjectName, "remove", "Dinkelbrot"}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"generate", kDemoProjectName, "--seed", "7"}), kExitOk) << err_.str();
  WithProject([&](EngineSession&, ProjectStore& store) { DoorwayEinbindenClick(store, {}); });
  ASSERT_EQ(Run({"upload", kDemoProjectName}), kExitOk) << err_.str();
  EXPECT_EQ(Occurrences(OnServer("index.html"), kSitemapCodeBegin), 1u);

  // Removing the old files takes only the page of the dropped keyword off.
  ASSERT_NE(OnServer("brot/dinkelbrot_2.html"), "<missing>");
  ASSERT_EQ(Run({"remove-server", kDemoProjectName, "--old"}), kExitOk) << err_.str();
  EXPECT_EQ(OnServer("brot/dinkelbrot_2.html"), "<missing>");
  EXPECT_NE(OnServer("brot/roggenbrot_2.html"), "<missing>");
  EXPECT_EQ(Occurrences(OnServer("index.html"), kSitemapCodeBegin), 1u);

  // The restore takes everything else off and puts the originals back.
  ASSERT_EQ(Run({"remove-server", kDemoProjectName, "--restore"}), kExitOk) << err_.str();
  for (const std::string& page : doorwayPages) EXPECT_EQ(OnServer(page), "<missing>") << page;
  EXPECT_EQ(OnServer("dw_style.css"), "<missing>");
  // ".htm" pages too, although the download stored them as ".html" below www.
  for (const fs::path& page : staticPages) {
    EXPECT_EQ(WithLf(OnServer(page.string())), WithLf(ReadBytes(kSite / page))) << page;
  }
}

// A page whose address has escapes is one file on the web server: stored
// below www, changed and uploaded under that file's own name, and restored
// there; no second file named like the escaped address appears.
TEST_F(EndToEndTest, EscapedAddressKeepsTheServersFileName) {
  const fs::path site = root_ / "escaped-site";
  // UTF-8, as the web server keeps it; ".htm", so that the copy below www
  // (".html") and the page on the server differ in name.
  const std::string onDisk = "enc\xC3\xBC" "ded.htm";
  const std::string page = "<html><body><p>Umlaut</p></body></html>\n";
  fs::create_directories(site);
  std::ofstream(site / "index.html", std::ios::binary)
      << "<html><body><a href=\"enc%C3%BC" "ded.htm\">e</a></body></html>\n";
  std::ofstream(site / onDisk, std::ios::binary) << page;
  test::HttpTestServer::Options http;
  http.folder = site;
  http_ = std::make_unique<test::HttpTestServer>(http);
  ASSERT_TRUE(http_->Start()) << http_->Error();

  ASSERT_EQ(Run({"new", kDemoProjectName, "options/website/@url=" + http_->Url("/"),
                 "options/ftp/@host=" + ftp_.HostText(), "options/ftp/@user=" + ftp_.User(),
                 "options/ftp/@path=/htdocs", "options/ftp/@passive_mode=yes"}),
            kExitOk)
      << err_.str();
  ASSERT_EQ(Run({"download", kDemoProjectName}), kExitOk) << err_.str();
  const fs::path project = root_ / "data" / kDemoProjectName;
  EXPECT_EQ(WithLf(ReadBytes(project / "www" / "enc\xC3\xBC" "ded.html")), page);
  EXPECT_EQ(ReadBytes(project / "www" / "enc%C3%BC" "ded.html"), "<missing>");

  ASSERT_EQ(Run({"integrate", kDemoProjectName}), kExitOk) << err_.str();
  ASSERT_EQ(Run({"upload", kDemoProjectName}), kExitOk) << err_.str();
  EXPECT_EQ(Occurrences(OnServer(onDisk), kSitemapCodeBegin), 1u);
  EXPECT_EQ(Occurrences(OnServer("index.html"), kSitemapCodeBegin), 1u);
  EXPECT_EQ(OnServer("enc%C3%BC" "ded.htm"), "<missing>");

  // (The run counts the sitemap, pixel and style sheet, never generated here,
  // as files it could not delete.)
  Run({"remove-server", kDemoProjectName, "--restore"});
  EXPECT_EQ(WithLf(OnServer(onDisk)), page);
  EXPECT_EQ(OnServer("enc%C3%BC" "ded.htm"), "<missing>");
}

}  // namespace
}  // namespace pelmora::cli
