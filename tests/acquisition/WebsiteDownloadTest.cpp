/*
 * Tests that drive WebsiteDownloadClick against a local HttpTestServer and check what the crawl
 * leaves behind in an AcquisitionWorld: the addresses logged as fetched, the page records with
 * their file names and titles, the files stored under www, the messages shown to the user and the
 * error count in the returned outcome. WebsiteDownloadTest starts a server for a test data folder
 * and points the project's website URL at it; Base and Download need that server running, so Serve
 * or an equivalent setup always comes first. WrittenSiteTest builds its site from pages written at
 * run time into a sibling folder. Several tests change global limits such as redirects, page size,
 * stall time, URL depth and length, then run Download again on the same world.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>

#include "acquisition/AcquisitionTestSupport.h"
#include "acquisition/SiteCrawler.h"
#include "acquisition/WebsiteDownload.h"
#include "platform/HttpClient.h"
#include "platform/HttpTestServer.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

using testing::AcquisitionData;
using testing::PageRecord;
using testing::ReadFile;
namespace fs = std::filesystem;

// Fixture holding one AcquisitionWorld and at most one running server; assigning a new server to
// the member replaces the previous one.
class WebsiteDownloadTest : public ::testing::Test {
 public:
  // Serves a folder under the acquisition test data, with a JSON route file only when one is
  // named. The ASSERT returns from this helper alone, so a failed start leaves the calling test
  // running without a server. Setting the website URL last points the next Download at this
  // server's root.
  void Serve(const std::string& folder, const std::string& routes = {}) {
    test::HttpTestServer::Options options;
    options.folder = AcquisitionData() / folder;
    if (!routes.empty()) options.routes = AcquisitionData() / routes;
    server = std::make_unique<test::HttpTestServer>(options);
    ASSERT_TRUE(server->Start()) << server->Error();
    world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  }
  // The server root URL. The port is only known once the server runs, so every expected address
  // below is built from it.
  std::string Base() const { return server->Url("/"); }
  // Runs one complete download with the world's context and HTTP client and returns its outcome:
  // whether it ran, whether it was cancelled, its error count and the pages it stored.
  DownloadOutcome Download() { return WebsiteDownloadClick(world.context, world.http); }

  testing::AcquisitionWorld world;
  std::unique_ptr<test::HttpTestServer> server;
};

// One crawl of the shared "site" data with its routes is checked for fetch order, stored records,
// errors, messages and the state left afterwards.
TEST_F(WebsiteDownloadTest, CrawlsDepthFirstOnceEachAndRecordsThePages) {
  Serve("site", "site-routes.json");
  const DownloadOutcome outcome = Download();
  // Logged addresses are absolute, so the expected list is the root plus relative paths.
  const std::string b = Base();

  // Order of the fetches: depth first; dir/ and dir/index.html, pages linking
  // to each other, page.php with different queries, all fetched once; images,
  // mailto, javascript, other hosts and the doorway page's links never.
  EXPECT_EQ(world.LoggedAfter("Downloade Datei: "),
            (std::vector<std::string>{
                b, b + "a/b/page.html", b + "a/x.html", b + "a/b/y.html", b + "root.html", b + "dir/",
                b + "contact", b + "page.php", b + "doorway.html", b + "missing.html", b + "escape.html",
                b + "x/../../../outside.html", b + "long.html", b + "multi/line.html"}));
  // Each record holds the relative URL, the file name with backslashes, and the title. Examples:
  // the start address is recorded under the index file name, "contact" gets a ".html" file name,
  // page.php is stored as page.html, and the expected long title is 100 characters, 75 'T'
  // followed by 25 'u'.
  EXPECT_EQ(world.Records(),
            (std::vector<PageRecord>{{"index.html", "index.html", "Start & Ziel"},
                                     {"a/b/page.html", "a\\b\\page.html", "Seite B"},
                                     {"a/x.html", "a\\x.html", "X"},
                                     {"a/b/y.html", "a\\b\\y.html", "Y"},
                                     {"root.html", "root.html", "Root"},
                                     {"dir/index.html", "dir\\index.html", "Verzeichnis"},
                                     {"contact", "contact.html", ""},
                                     {"page.php", "page.html", "Dynamisch"},
                                     {"long.html", "long.html", std::string(75, 'T') + std::string(25, 'u')},
                                     {"multi/line.html", "multi\\line.html", "Zeile"}}));

  // The 404 and the redirect whose file name would leave www are the two errors.
  EXPECT_TRUE(outcome.ran);
  // Not cancelled, and exactly two errors: the 404 page and the redirect whose target climbs out
  // with "../" segments.
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.errors, 2);
  EXPECT_EQ(world.LoggedAfter("Fehler: HTTP-Status-Code 404").size(), 1u);
  EXPECT_EQ(world.LoggedAfter("Weiterleitung: ").front(), b + "x/../../../outside.html");
  // Neither the data folder nor its parent gets outside.html, so the climbing redirect target
  // never becomes a file outside the project.
  EXPECT_FALSE(fs::exists(world.dataFolder / "outside.html"));
  EXPECT_FALSE(fs::exists(world.dataFolder.parent_path() / "outside.html"));
  EXPECT_EQ(world.LoggedAfter("Die Datei ist eine fr\xFCher angelegte Doorway-Seite").size(), 1u);
  EXPECT_FALSE(fs::exists(world.Www() / "doorway.html"));

  // The closing line carries the error count and is both logged and the only message the user
  // sees.
  const std::string end = "Download der Website \"" + b + "\" mit 2 Fehlern beendet.";
  EXPECT_EQ(world.LoggedAfter(end).size(), 1u);
  EXPECT_EQ(world.MessageTexts(), std::vector<std::string>{end});

  // Pages are stored with CR LF after every line; the page index is rebuilt and the project saved.
  EXPECT_EQ(ReadFile(world.Www() / "a" / "b" / "page.html").substr(0, 50),
            "<html><head><title>Seite B</title></head><body>\r\n<");
  EXPECT_EQ(ReadFile(world.Www() / "a" / "x.html"),
            "<html><head><title>X</title></head><body>x</body></html>\r\n");
  // After the run the page index file exists, the project is saved, the running flag is cleared
  // and the progress display is hidden.
  EXPECT_TRUE(fs::exists(world.project().folder / "files.dat"));
  EXPECT_FALSE(world.project().modified);
  EXPECT_FALSE(world.flags.OperationRunning);
  EXPECT_FALSE(world.progress.State().visible);
}

// The start URL redirects to index.php, and other redirects keep their query string.
TEST_F(WebsiteDownloadTest, StartRedirectSetsIndexFileAndRedirectTargetsKeepTheirQuery) {
  Serve("redirect-site", "redirect-routes.json");
  const DownloadOutcome outcome = Download();
  const std::string b = Base();

  EXPECT_EQ(outcome.errors, 0);
  // The redirect of the start address replaced the project's index file setting.
  EXPECT_EQ(world.projectSettings().Text(Setting::WebsiteIndexFile), "index.php");
  EXPECT_EQ(world.LoggedAfter("Downloade Datei: "),
            (std::vector<std::string>{b, b + "index.php", b + "old.html", b + "new.php?x=1",
                                      b + "frames.html", b + "top.html", b + "bottom.html",
                                      b + "frames2.html", b + "_/echo-headers"}));
  // Nine addresses are logged as fetched but only seven records are kept.
  const std::vector<PageRecord> records = world.Records();
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0], (PageRecord{"index.php", "index.html", "PHP-Start"}));
  // A query is kept in the file name: "?" turns into "#", "=" is percent-encoded as %3D, and
  // ".html" is appended.
  EXPECT_EQ(records[1], (PageRecord{"new.php?x=1", "new.php#x%3D1.html", "Neu"}));

  // Requests carry the page they were found on and the user agent of the global settings.
  const std::string headers = ReadFile(world.Www() / "_" / "echo-headers.html");
  EXPECT_NE(headers.find("Referer: " + b + "index.php\r\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find(std::string("User-Agent: ") + kDefaultHttpUserAgent + "\r\n"), std::string::npos);

  const std::vector<std::string> messages = world.MessageTexts();
  // The three messages are the index-file notice, the frames warning and the success line.
  ASSERT_EQ(messages.size(), 3u);  // the frames warning only once
  EXPECT_EQ(messages[0],
            "Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur Datei \"index.php\". "
            "Diese wird "
            "als neue Indexdatei gesetzt.");
  EXPECT_NE(messages[1].find("Frames"), std::string::npos);
  EXPECT_EQ(messages[2], "Download der Website \"" + b + "\" war erfolgreich.");

  // Pages from the default template do not care about frames.
  world.ui.messages.clear();
  world.projectSettings().SetBool(Setting::DoorwayUseDefaultPage, true);
  Download();
  EXPECT_EQ(world.ui.messages.size(), 1u);
}

// Table-driven test: each case runs its own world and server over redirect-folder-site with a
// different route file. It checks which index file results, how often the setting change is
// announced, what gets fetched and which relative URLs get recorded.
TEST(WebsiteDownloadRedirect, OnlyAFileInTheBaseFolderBecomesTheIndexFile) {
  struct Case {
    const char* routes;
    const char* indexFile;  // the server index file name afterwards
    std::vector<std::string> fetched;  // relative to the base
    std::vector<std::string> relUrls;
  };
  // indexFile is the expected setting after the run; fetched and relUrls are relative to the root.
  // In the second case the start page redirects to "?sid=1" on the root itself, so the index file
  // stays index.html and the first record is index.html?sid=1.
  const Case cases[] = {
      {"redirect-folder-routes.json", "index.html", {"", "de/", "de/sub/", "de/seite.html"},
       {"de/index.html", "de/sub/index.html", "de/seite.html"}},
      {"redirect-query-routes.json", "index.html", {"", "?sid=1", "de/", "de/sub/", "de/seite.html"},
       {"index.html?sid=1", "de/index.html", "de/sub/index.html", "de/seite.html"}},
      // The site's own folders answer with index.html, which is another page
      // once the server's index file is start.php.
      {"redirect-file-query-routes.json", "start.php",
       {"", "start.php?sid=1", "de/", "de/sub/", "de/seite.html", "de/index.html"},
       {"start.php?sid=1", "de/start.php", "de/sub/start.php", "de/seite.html", "de/index.html"}},
      {"redirect-subfolder-file-routes.json", "index.html",
       {"", "de/seite.html?sid=1", "de/index.html", "de/sub/", "de/seite.html"},
       {"de/seite.html?sid=1", "de/index.html", "de/sub/index.html", "de/seite.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routes);
    testing::AcquisitionWorld world;
    test::HttpTestServer::Options options;
    options.folder = AcquisitionData() / "redirect-folder-site";
    options.routes = AcquisitionData() / c.routes;
    test::HttpTestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string b = server.Url("/");
    world.projectSettings().SetText(Setting::WebsiteUrl, b);
    // The index file box reloads when the download takes another index file.
    const std::string indexBefore = world.projectSettings().Text(Setting::WebsiteIndexFile);
    int indexAnnounced = 0;
    // The listener adds one for every change notification of the index file setting, because a
    // true bool adds as 1.
    world.projectSettings().SetChangeListener([&](Setting id) { indexAnnounced += id == Setting::WebsiteIndexFile; });
    HttpClient http;
    const DownloadOutcome outcome = WebsiteDownloadClick(world.context, http);
    // The listener is removed before this iteration's counter goes out of scope, since the lambda
    // captures that counter by reference.
    world.projectSettings().SetChangeListener(nullptr);

    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(world.projectSettings().Text(Setting::WebsiteIndexFile), c.indexFile);
    // Exactly one announcement is expected when the index file changed and none when it stayed the
    // same.
    EXPECT_EQ(indexAnnounced, c.indexFile == indexBefore ? 0 : 1);
    std::vector<std::string> fetched;
    for (const std::string& address : world.LoggedAfter("Downloade Datei: "))
      fetched.push_back(address.substr(0, b.size()) == b ? address.substr(b.size()) : address);
    EXPECT_EQ(fetched, c.fetched);
    std::vector<std::string> relUrls;
    for (const PageRecord& record : world.Records()) relUrls.push_back(record.relUrl);
    EXPECT_EQ(relUrls, c.relUrls);
    const bool indexChanged = std::string(c.indexFile) != "index.html";
    // The final message always appears, and the index-change notice is added whenever the expected
    // index file is not index.html.
    ASSERT_EQ(world.ui.messages.size(), indexChanged ? 2u : 1u);
    if (indexChanged) {
      EXPECT_EQ(world.ui.messages[0].text,
                "Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur Datei \"" +
                    std::string(c.indexFile) + "\". Diese wird als neue Indexdatei gesetzt.");
    }
  }
}

// A start page that redirects to another host counts as one error, records nothing and shows an
// Error-kind message naming the target.
TEST_F(WebsiteDownloadTest, RedirectOfTheStartPageToAnotherSiteDownloadsNothing) {
  Serve("site", "external-routes.json");
  const DownloadOutcome outcome = Download();
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_TRUE(world.Records().empty());
  ASSERT_EQ(world.ui.messages.size(), 2u);
  EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(world.ui.messages[0].text,
            "Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur externen URL "
            "\"http://elsewhere.invalid/\".\r\nDie Website kann nicht optimiert werden.");
}

// Directory filters are separated by CR LF. Addresses below a/b and dir are skipped. With
// parameters allowed, the page.php addresses that differ only in their id are fetched separately.
TEST_F(WebsiteDownloadTest, FiltersAndParameterRules) {
  Serve("site", "site-routes.json");
  ProjectSettings& settings = world.projectSettings();
  settings.SetText(Setting::FilterDirectories, "a/b\r\ndir");
  settings.SetBool(Setting::FilterAllowParameters, true);
  settings.SetText(Setting::FilterParameters, "x");
  Download();
  const std::string b = Base();
  const std::vector<std::string> fetched = world.LoggedAfter("Downloade Datei: ");
  const auto was = [&](const std::string& address) {
    return std::find(fetched.begin(), fetched.end(), b + address) != fetched.end();
  };
  EXPECT_FALSE(was("a/b/page.html"));
  EXPECT_FALSE(was("dir/"));
  EXPECT_TRUE(was("page.php?id=1"));  // x=2 dropped
  EXPECT_TRUE(was("page.php?id=2"));
  EXPECT_TRUE(was("contact"));

  // An empty line excludes everything but the start page.
  settings.SetText(Setting::FilterDirectories, "shop\r\n\r\nother");
  Download();
  // Only the start page is recorded.
  EXPECT_EQ(world.Records().size(), 1u);
}

// The server still starts, but the URL points at an address where, as the logged line shows, the
// connection fails. The start page counts as the one error.
TEST_F(WebsiteDownloadTest, UnreachableServerFailsTheStartPage) {
  Serve("site");
  world.projectSettings().SetText(Setting::WebsiteUrl, "http://127.0.0.1:1/");
  const DownloadOutcome outcome = Download();
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(world.LoggedAfter("Fehler: Die Verbindung konnte nicht hergestellt werden.").size(), 1u);
  EXPECT_EQ(world.MessageTexts(),
            std::vector<std::string>{"Download der Website \"http://127.0.0.1:1/\" mit 1 Fehlern beendet."});
}

// The start page links a route that holds its answer for 30 seconds and then x.html. The
// process-events hook presses cancel while that second request is in progress.
TEST_F(WebsiteDownloadTest, CancelBreaksTheRunningRequestAtOnce) {
  testing::WriteFile(world.dataFolder / "slow" / "index.html",
                     "<a href=\"/_/slow?seconds=30\">s</a><a href=x.html>");
  test::HttpTestServer::Options options;
  options.folder = world.dataFolder / "slow";
  server = std::make_unique<test::HttpTestServer>(options);
  ASSERT_TRUE(server->Start());
  world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  // Parameters must be allowed, or the "?seconds=30" link would not be followed.
  world.projectSettings().SetBool(Setting::FilterAllowParameters, true);
  world.ui.OnProcessEvents([&] {
    if (world.http.IsBusy() && world.LoggedAfter("Downloade Datei: ").size() == 2)
      world.progress.PressCancel();
  });
  const auto start = std::chrono::steady_clock::now();
  const DownloadOutcome outcome = Download();
  // Finishing well under the 30-second hold shows that the request was broken off, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(outcome.cancelled);
  // Only the start page was stored. The cancellation is logged but not shown as a message, and
  // both flags are cleared.
  EXPECT_EQ(world.LoggedAfter("Downloade Datei: ").size(), 2u);  // x.html is never fetched
  EXPECT_EQ(world.Records().size(), 1u);
  EXPECT_EQ(
      world.LoggedAfter("Download der Website \"" + Base() + "\" wurde vom Benutzer abgebrochen.").size(),
      1u);
  EXPECT_TRUE(world.ui.messages.empty());
  EXPECT_FALSE(world.flags.CancelRequested);
  EXPECT_FALSE(world.flags.OperationRunning);
}

// http_stall_seconds may be 1: one "Sekunde", one "second".
TEST(StalledDownloadText, SaysSecondsInTheRightNumber) {
  // Singular at 1 and plural at 60 in the default texts.
  EXPECT_EQ(StalledDownloadText(1),
            "Fehler: Der Server hat 1 Sekunde lang keine Daten gesendet; der Download wurde abgebrochen.");
  EXPECT_EQ(StalledDownloadText(60),
            "Fehler: Der Server hat 60 Sekunden lang keine Daten gesendet; der Download wurde abgebrochen.");
  // The English catalogue is read from the source tree. It is uninstalled before any expectation
  // runs, so a failure cannot leave it installed for later tests.
  auto english = LoadTranslationCatalogue(fs::path(PELMORA_SOURCE_DIR) / "lang" / "pelmora.ENG");
  ASSERT_TRUE(english) << english.Error();
  InstallTranslation(std::make_unique<const TranslationCatalogue>(std::move(*english)));
  const std::string one = StalledDownloadText(1);
  const std::string two = StalledDownloadText(2);
  InstallTranslation(nullptr);
  EXPECT_EQ(one, "Error: The server sent no data for 1 second; the download was cancelled.");
  EXPECT_EQ(two, "Error: The server sent no data for 2 seconds; the download was cancelled.");
}

// A site of hostile answers: each fails its own page with a line that says
// what was wrong, and the crawl goes on with the next link.
TEST_F(WebsiteDownloadTest, HostileAnswersFailTheirPageAndTheCrawlGoesOn) {
  // Six links lead to hostile answers: two redirects to non-http schemes, a redirect chain, an
  // oversized body, a stall after the headers and a malformed length. The seventh is a normal page
  // that must still be reached.
  testing::WriteFile(world.dataFolder / "hostile" / "index.html",
                     "<a href=\"/_/redirect?status=302&to=file:///etc/passwd\">1</a>"
                     "<a href=\"/_/redirect?status=301&to=ftp://localhost/x\">2</a>"
                     "<a href=\"/_/redirect-chain/0\">3</a>"
                     "<a href=\"/_/huge?mb=3\">4</a>"
                     "<a href=\"/_/stall?after=headers&seconds=30\">5</a>"
                     "<a href=\"/_/malformed?kind=length\">6</a>"
                     "<a href=\"ok.html\">7</a>");
  testing::WriteFile(world.dataFolder / "hostile" / "ok.html", "<title>OK</title>");
  test::HttpTestServer::Options options;
  options.folder = world.dataFolder / "hostile";
  server = std::make_unique<test::HttpTestServer>(options);
  ASSERT_TRUE(server->Start()) << server->Error();
  world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  world.projectSettings().SetBool(Setting::FilterAllowParameters, true);
  // A 1 MB page limit and a 2-second stall limit make the 3 MB body and the 30-second stall fail
  // quickly.
  world.settings.SetInt(GlobalSetting::HttpMaxPageMb, 1);
  world.settings.SetInt(GlobalSetting::HttpStallSeconds, 2);

  const auto start = std::chrono::steady_clock::now();
  const DownloadOutcome outcome = Download();
  // The whole run stays under 20 seconds even though the stall route would hold for 30.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const std::string b = Base();

  const auto logged = [&](const std::string& line) { return world.LoggedAfter(line).size(); };
  // Each of the two non-http redirects gets its own log line.
  EXPECT_EQ(logged("Fehler: Die Weiterleitung f\xFChrt zu keiner http- oder https-Adresse und wird nicht verfolgt."),
            2u);
  EXPECT_EQ(logged("Fehler: Mehr als 20 Weiterleitungen hintereinander; die Weiterleitung wird nicht verfolgt."), 1u);
  EXPECT_EQ(logged("Fehler: Die Datei ist gr\xF6\xDF" "er als 1 MB; ihr Download wurde abgebrochen."), 1u);
  EXPECT_EQ(logged("Fehler: Der Server hat 2 Sekunden lang keine Daten gesendet; der Download wurde abgebrochen."),
            1u);
  EXPECT_EQ(logged("Fehler: Die Antwort des Servers ist keine g\xFCltige HTTP-Antwort."), 1u);
  EXPECT_EQ(logged("Fehler: Die Verbindung konnte nicht hergestellt werden."), 0u);
  // Six errors: two for schemes and one each for the chain, the size, the stall and the malformed
  // answer.
  EXPECT_EQ(outcome.errors, 6);

  // The other scheme is never taken as a path on the server; the chain's
  // start and its 20 redirect targets are fetched, no more.
  const std::vector<std::string> fetched = world.LoggedAfter("Downloade Datei: ");
  // Counts the chain addresses: the chain's start plus 20 targets gives 21, matching the limit
  // named in the log line.
  std::size_t chain = 0;
  for (const std::string& address : fetched) {
    // The redirect links themselves are skipped because their query text contains "file:" and
    // "ftp:".
    if (address.starts_with(b + "_/redirect?")) continue;  // the links themselves
    EXPECT_EQ(address.find("file:"), std::string::npos) << address;
    EXPECT_EQ(address.find("ftp:"), std::string::npos) << address;
    if (address.starts_with(b + "_/redirect-chain/")) ++chain;
  }
  EXPECT_EQ(chain, 21u);
  EXPECT_EQ(fetched.back(), b + "ok.html");
  // The written start page has no title, so its record title is empty.
  EXPECT_EQ(world.Records(), (std::vector<PageRecord>{{"index.html", "index.html", ""}, {"ok.html", "ok.html", "OK"}}));

  // Fewer redirects when the setting says so.
  world.settings.SetInt(GlobalSetting::HttpMaxRedirects, 3);
  Download();
  EXPECT_EQ(logged("Fehler: Mehr als 3 Weiterleitungen hintereinander; die Weiterleitung wird nicht verfolgt."), 1u);
}

// A start-page redirect to the file scheme is handled like a redirect to another site: one fetch,
// one error, the index file unchanged, and the external-URL message.
TEST_F(WebsiteDownloadTest, StartPageRedirectToAnotherSchemeIsOneToAnotherSite) {
  testing::WriteFile(world.dataFolder / "routes.json",
                     R"({"/": {"status": 302, "headers": {"Location": "file:///etc/passwd"}}})");
  test::HttpTestServer::Options options;
  options.folder = world.dataFolder;
  options.routes = world.dataFolder / "routes.json";
  server = std::make_unique<test::HttpTestServer>(options);
  ASSERT_TRUE(server->Start()) << server->Error();
  world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  const DownloadOutcome outcome = Download();
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(world.LoggedAfter("Downloade Datei: ").size(), 1u);
  EXPECT_EQ(world.projectSettings().Text(Setting::WebsiteIndexFile), "index.html");
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages[0].text,
            "Ihre angegebene Website-URL macht eine serverseitige Weiterleitung zur externen URL "
            "\"file:///etc/passwd\".\r\nDie Website kann nicht optimiert werden.");
}

// Serves pages written into a folder of the test's own.
class WrittenSiteTest : public WebsiteDownloadTest {
 public:
  // The site folder sits next to the data folder, not inside it.
  fs::path Site() const { return world.dataFolder.parent_path() / "site-root"; }
  void Page(const std::string& path, const std::string& text) { testing::WriteFile(Site() / path, text); }
  // Like Serve, but without routes and over the written site folder.
  void ServeWritten() {
    test::HttpTestServer::Options options;
    options.folder = Site();
    server = std::make_unique<test::HttpTestServer>(options);
    ASSERT_TRUE(server->Start()) << server->Error();
    world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  }
  // Joins the log window lines for failure output.
  std::string LogText() const {
    std::string text;
    for (const std::string& line : world.log.WindowLines()) text += line + "\n";
    return text;
  }
  // Shortens logged addresses under the root to relative paths; the start page becomes "".
  std::vector<std::string> Fetched() {
    std::vector<std::string> fetched;
    for (const std::string& address : world.LoggedAfter("Downloade Datei: "))
      fetched.push_back(address.substr(0, Base().size()) == Base() ? address.substr(Base().size()) : address);
    return fetched;
  }
};

// A fragment holding "</" once made "core.html#</" a folder, and every page
// below it linked one level deeper: the crawl never ended.
TEST_F(WrittenSiteTest, FragmentWithSlashEndsTheCrawl) {
  // Fragments holding "</" must be dropped before resolving, so a.html#</x> and
  // core.html#</directory> count as pages already known. Three fetches in total.
  Page("index.html", "<a href=\"sub/a.html\">a</a>");
  Page("sub/a.html", "<a href=\"a.html#</x>\">x</a> <a href=\"../index.html\">h</a>\n"
                     "<a href=\"../mod/core.html#</directory>\">c</a>");
  Page("mod/core.html", "<a href=\"core.html#</directory>\">self</a>");
  ServeWritten();
  const DownloadOutcome outcome = Download();
  EXPECT_EQ(outcome.errors, 0);
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"", "sub/a.html", "mod/core.html"}));
  EXPECT_EQ(world.Records().size(), 3u);
}

// The last guard: a folder that links to itself under a new name at every
// level (here a symbolic link to its own folder) ends at the limits of the
// global settings, with a log line for the address refused.
TEST_F(WrittenSiteTest, AddressesTooDeepOrTooLongAreRefused) {
  // "loop" links back to its own folder, so loop/, loop/loop/ and so on are all served, each page
  // linking one level deeper.
  Page("index.html", "<a href=\"loop/\">tiefer</a>");
  fs::create_directory_symlink(".", Site() / "loop");
  ServeWritten();
  const struct {
    long long maxLength, maxDepth;
    std::size_t pages;
    const char* logged;
  } cases[] = {
      {2000, 5, 6, "\" liegt tiefer als 5 Verzeichnisse und wird nicht heruntergeladen."},
      {static_cast<long long>(Base().size()) + 5 * 5, 10000, 6,
       "\" ist l\xE4nger als "},
  };
  for (const auto& c : cases) {
    world.settings.SetInt(GlobalSetting::DownloadMaxUrlLength, c.maxLength);
    world.settings.SetInt(GlobalSetting::DownloadMaxUrlDepth, c.maxDepth);
    const DownloadOutcome outcome = Download();
    // A refused address is logged as a warning and does not count as an error.
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.pagesStored, c.pages);
    const std::string refused = Base() + "loop/loop/loop/loop/loop/loop/";
    EXPECT_EQ(world.LoggedAfter("Warnung: Die Adresse \"" + refused + c.logged).size(), 1u)
        << LogText();
  }
}

// Links a scan by the first ">" and the first " href" missed or got wrong,
// and addresses that are not pages: each page once, no errors.
TEST_F(WrittenSiteTest, FindsEveryLinkAndRecordsEachPageOnce) {
  // The start page holds links a simple scan would miss or misread: a tab before href, ">" inside
  // an attribute, hreflang before href, uppercase extensions, an entity inside the name, area and
  // iframe sources. It also has non-page schemes, a raw space next to its %20 form, three
  // spellings of one folder index, and a percent-encoded name.
  Page("index.html",
       "<html><head><title>Start</title></head><body>\n"
       "<a\thref=\"tab.html\">t</a> <a title=\"x > y\" href=\"gt.html\">g</a>\n"
       "<a hreflang=\"de\" href=\"lang.html\">l</a>\n"
       "<a href=\"UPPER.HTML\">u</a> <a href=\"Mixed.Htm\">m</a> <a href=\"dot&#46;html\">d</a>\n"
       "<map><area shape=\"rect\" href=\"area.html\"></map> <iframe src=\"inner.html\"></iframe>\n"
       "<a href=\"tel:+49301234\">t</a> <a href=\"data:text/html,<b>x</b>\">d</a> <a href=\"file:///etc/passwd\">f</a>\n"
       "<a href=\"sms:123\">s</a> <a href=\"JavaScript:void(0)\">j</a>\n"
       "<a href=\"a b.html\">blank</a> <a href=\"a%20b.html\">escaped</a>\n"
       "<a href=\"dir/index.html\">di</a> <a href=\"dir/\">d</a> <a href=\"./dir/index.html#top\">d2</a>\n"
       "<a href=\"enc%C3%BC" "ded.html\">e</a>\n"
       "</body></html>\n");
  // Each target page's title is its own path, so the records show which file answered.
  for (const char* page : {"tab.html", "gt.html", "lang.html", "UPPER.HTML", "Mixed.Htm", "dot.html", "area.html",
                           "inner.html", "a b.html", "dir/index.html", "enc\xC3\xBC" "ded.html"}) {
    Page(page, std::string("<title>") + page + "</title>");
  }
  ServeWritten();
  const DownloadOutcome outcome = Download();
  EXPECT_EQ(outcome.errors, 0) << LogText();
  // No scheme link is fetched. The raw-space and %20 links are one fetch under the %20 form, the
  // three dir links are one fetch, and the entity link is fetched as dot.html.
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"", "tab.html", "gt.html", "lang.html", "UPPER.HTML", "Mixed.Htm",
                                                 "dot.html", "area.html", "inner.html", "a%20b.html",
                                                 "dir/index.html", "enc%C3%BC" "ded.html"}));
  // Uppercase and .Htm extensions get ".html" file names, and the %20 address gets a file name
  // with a real space.
  EXPECT_EQ(world.Records(),
            (std::vector<PageRecord>{{"index.html", "index.html", "Start"},
                                     {"tab.html", "tab.html", "tab.html"},
                                     {"gt.html", "gt.html", "gt.html"},
                                     {"lang.html", "lang.html", "lang.html"},
                                     {"UPPER.HTML", "UPPER.html", "UPPER.HTML"},
                                     {"Mixed.Htm", "Mixed.html", "Mixed.Htm"},
                                     {"dot.html", "dot.html", "dot.html"},
                                     {"area.html", "area.html", "area.html"},
                                     {"inner.html", "inner.html", "inner.html"},
                                     {"a%20b.html", "a b.html", "a b.html"},
                                     {"dir/index.html", "dir\\index.html", "dir/index.html"},
                                     // a UTF-8 page that declares no charset: its title read as UTF-8
                                     {"enc%C3%BC" "ded.html", "enc\xFC" "ded.html", "enc\xFC" "ded.html"}}));
  // Stored under the server's own name, on disk in UTF-8 as on the server.
  EXPECT_TRUE(fs::exists(world.Www() / "enc\xC3\xBC" "ded.html"));
  EXPECT_TRUE(fs::exists(world.Www() / "a b.html"));
  EXPECT_EQ(world.MessageTexts(),
            std::vector<std::string>{"Download der Website \"" + Base() + "\" war erfolgreich."});
  EXPECT_TRUE(world.LoggedAfter("Fehler").empty());
}

// The folder first, its index file later, and the other way round: one
// fetch, one record, one file.
TEST_F(WrittenSiteTest, FolderAndItsIndexFileAreOnePage) {
  // Folder a is linked by its index file first and b by its folder first, and the index page links
  // itself twice. Each is fetched only once.
  Page("index.html", "<a href=\"a/index.html\">1</a> <a href=\"a/\">2</a> <a href=\"b/\">3</a> "
                     "<a href=\"b/index.html\">4</a> <a href=\"index.html\">self</a> <a href=\"./\">self</a>");
  Page("a/index.html", "<title>A</title><a href=\"./\">self</a> <a href=\"../b/\">b</a>");
  Page("b/index.html", "<title>B</title><a href=\"index.html\">self</a>");
  ServeWritten();
  Download();
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"", "a/index.html", "b/"}));
  EXPECT_EQ(world.Records(), (std::vector<PageRecord>{{"index.html", "index.html", ""},
                                                      {"a/index.html", "a\\index.html", "A"},
                                                      {"b/index.html", "b\\index.html", "B"}}));
  // A page recorded again under its other address keeps its one record.
  RecordDownloadedPage(world.project(), Base() + "b/", "B2", world.Www() / "b" / "index.html");
  EXPECT_EQ(world.Records().back(), (PageRecord{"b/index.html", "b\\index.html", "B2"}));
  EXPECT_EQ(world.project().DownloadedPages().Count(), 3u);
}

// A chain of 1500 pages, each linking the next, is crawled on a thread with a small stack, so
// recursion depth per page would show up as a crash.
TEST_F(WebsiteDownloadTest, LongChainOfPagesNeedsNoDeepStack) {
  Serve("site");
  constexpr int kPages = 1500;
  const std::string start = server->Url("/_/chain/" + std::to_string(kPages) + "/");
  world.projectSettings().SetText(Setting::WebsiteUrl, start);
  world.projectSettings().SetText(Setting::WebsiteIndexFile, "0.html");
  // A walk that recursed once per page would need far more than this stack.
  DownloadOutcome outcome;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 256 KiB of stack for the whole download.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  struct Call {
    WebsiteDownloadTest* test;
    DownloadOutcome* outcome;
  } call{this, &outcome};
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* data) -> void* {
                  auto* c = static_cast<Call*>(data);
                  // The download runs as the UI thread on this small-stack thread.
                  c->test->world.ui.RunAsUiThread([c] { *c->outcome = c->test->Download(); });
                  return nullptr;
                },
                &call),
            0);
  // The outcome is read only after join, once the thread has written it.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(outcome.errors, 0);
  // The start address and 0.html are one page; 1.html .. 1499.html follow.
  EXPECT_EQ(outcome.pagesStored, static_cast<std::size_t>(kPages));
  const std::vector<PageRecord> records = world.Records();
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kPages));
  EXPECT_EQ(records.back(), (PageRecord{"1499.html", "1499.html", "Seite 1499"}));
}

// A page that names its character set only in the HTTP header: the title is
// read in that set, as the browser shows it.
TEST_F(WebsiteDownloadTest, TitleFollowsTheCharsetOfTheHttpHeader) {
  // The route gives the charset only in the Content-Type header. The expected title shows the
  // &nbsp; entity turned into a plain space.
  testing::WriteFile(world.dataFolder / "routes.json",
                     R"({"/": {"headers": {"Content-Type": "text/html; charset=UTF-8"},)"
                     R"( "body": "<title>M\u00c3\u00bcller&nbsp;GmbH</title>"}})");
  test::HttpTestServer::Options options;
  options.folder = world.dataFolder;
  options.routes = world.dataFolder / "routes.json";
  server = std::make_unique<test::HttpTestServer>(options);
  ASSERT_TRUE(server->Start()) << server->Error();
  world.projectSettings().SetText(Setting::WebsiteUrl, Base());
  EXPECT_EQ(Download().errors, 0);
  EXPECT_EQ(world.Records(), (std::vector<PageRecord>{{"index.html", "index.html", "M\xFCller GmbH"}}));
}

}  // namespace
}  // namespace pelmora
