#include <gtest/gtest.h>

#include "PublishingWorld.h"
#include "publishing/FtpUpload.h"
#include "publishing/UploadPlan.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;
namespace fs = std::filesystem;

const std::string kHtml = "<html>\n<body>Seite</body>\n</html>\n";
const std::string kBinary = std::string("GIF89a\r\n\x00\x01\r\x1a", 12);

bool Empty(const fs::path& folder) { return fs::is_empty(folder); }

class UploadTest : public ::testing::TestWithParam<bool> {};

// Three files and five connections, passive and active: three workers, each
// file in its place (text as ASCII, the graphic byte for byte), stamped,
// deleted locally, and the stamps written to project.xml.
TEST_P(UploadTest, ThreeFilesOverFiveConnections) {
  PublishingWorld world;
  world.Start(5, /*passive=*/GetParam(), "/www");
  world.AddDoorwayFile("index.html", kHtml);
  world.AddDoorwayFile("img/dw_pixel.gif", kBinary);
  world.AddDoorwayFile("dw_style.CSS", "body {}\r\n");
  world.Record(world.Project().DoorwayFiles(), "img/dw_pixel.gif");
  world.Record(world.Project().DoorwayWebsite(), "index.html");
  // Hand-overs wait for this thread, so all three workers have asked for a
  // file before any gets one: each takes one and connects once. Run freely,
  // a fast worker 1 may take all three before worker 3 starts.
  world.ui.SetQueueHandOver(true);

  std::vector<Setting> announced;  // the path field reloads when the upload appends "/"
  world.Project().settings.SetChangeListener([&](Setting id) { announced.push_back(id); });
  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  EXPECT_FALSE(upload.WindowState().doorwayUploadEnabled);
  ASSERT_TRUE(world.ui.WaitForQueuedUiCalls(3, std::chrono::seconds(30)));
  upload.WaitUntilFinished();
  EXPECT_EQ(announced, std::vector<Setting>{Setting::FtpPath});
  world.Project().settings.SetChangeListener(nullptr);

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
  EXPECT_EQ(upload.LastOutcome()->uploaded, 3);
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpPath), "/www/");
  EXPECT_EQ(world.server.ReadFile("www/index.html"), kHtml);
  EXPECT_EQ(world.server.ReadFile("www/img/dw_pixel.gif"), kBinary);
  EXPECT_EQ(world.server.ReadFile("www/dw_style.CSS"), "body {}\n");  // ASCII: the server's line ends
  EXPECT_TRUE(Empty(world.Project().DoorwayFolder() / "img"));
  EXPECT_FALSE(fs::exists(world.Project().DoorwayFolder() / "index.html"));

  EXPECT_EQ(world.CountLines("FTP-Thread 3: Verbindung hergestellt."), 1u);
  EXPECT_EQ(world.CountLines("FTP-Thread 4"), 0u);
  EXPECT_TRUE(world.Logged("Upload war erfolgreich."));
  EXPECT_TRUE(world.ui.messages.empty());
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "img/dw_pixel.gif"), "2007-09-18 14:03:59");
  EXPECT_EQ(world.Stamp(world.Project().DoorwayWebsite(), "index.html"), "2007-09-18 14:03:59");
  EXPECT_NE(testing::ReadFile(world.Project().DocumentPath()).find("upload=\"2007-09-18 14:03:59\""),
            std::string::npos);
  EXPECT_FALSE(world.flags.OperationRunning.load());
  EXPECT_TRUE(upload.WindowState().doorwayUploadEnabled);
  EXPECT_EQ(world.progress.State().position, 3);
  EXPECT_FALSE(world.progress.State().visible);
}

INSTANTIATE_TEST_SUITE_P(PassiveAndActive, UploadTest, ::testing::Bool());

// 100 files in 20 folders over 10 connections, with every worker call handed
// to this thread as a user-interface thread would run it.
TEST(Upload, HundredFilesInTwentyFoldersOverTenConnections) {
  PublishingWorld world;
  world.Start(10, true, "");
  world.ui.SetQueueHandOver(true);
  for (int i = 0; i < 100; ++i)
    world.AddDoorwayFile("d" + std::to_string(i % 20) + "/f" + std::to_string(i) + ".html", kHtml);
  world.AddDoorwayFile(".htaccess", "secret");

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
  EXPECT_EQ(upload.LastOutcome()->total, 100);
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpPath), "/");
  for (int i = 0; i < 100; ++i) {
    const std::string path = "d" + std::to_string(i % 20) + "/f" + std::to_string(i) + ".html";
    ASSERT_EQ(world.server.ReadFile(path), kHtml) << path;
  }
  EXPECT_EQ(world.server.ReadFile(".htaccess"), "<missing>");
  EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / ".htaccess"));
  EXPECT_EQ(world.CountLines("FTP-Thread 10: Verbindung hergestellt."), 1u);
  EXPECT_EQ(world.progress.State().position, 100);
}

// Every regular file below a folder, as relative paths with "/".
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// A base folder without a leading "/" lies below the folder the login lands
// in, for every connection and every later change of folder: nothing nests
// deeper, nothing lands elsewhere.
TEST(Upload, RelativeBaseFolderLiesBelowTheLoginFolder) {
  test::FtpTestServer::Options options;
  options.login_folder = "home/kunde";
  PublishingWorld world(options);
  world.Start(3, true, "htdocs");
  const std::vector<std::string> files = {"a.html",     "b.html",          "sub/c.html", "sub/d.html",
                                          "sub/e.html", "sub/deep/f.html", "z/g.gif",    "z/h.html"};
  for (const std::string& file : files) world.AddDoorwayFile(file, kHtml);

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
  EXPECT_EQ(upload.LastOutcome()->uploaded, 8);
  EXPECT_EQ(world.Project().settings.Text(Setting::FtpPath), "htdocs/");
  std::vector<std::string> expected;
  for (const std::string& file : files) expected.push_back("home/kunde/htdocs/" + file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(world.server.Root()), expected);
  EXPECT_TRUE(world.Logged("Wechsle in Verzeichnis \"/home/kunde/htdocs/sub/\"")) << world.WindowText();
}

// Names outside ASCII go out in UTF-8 to a server that announces UTF8, and
// byte for byte (Windows-1252) to one that does not; folder names too.
TEST(Upload, NonAsciiNamesFollowTheServersAnnouncement) {
  // "ärger/grüße.html" in UTF-8 and in Windows-1252
  const std::string utf8 = std::string("\xC3\xA4rger/gr\xC3\xBC\xC3\x9F") + "e.html";
  const std::string cp1252 = std::string("\xE4rger/gr\xFC\xDF") + "e.html";
  struct Case {
    bool legacyServer;
    std::string stored;  // the bytes of the path on the server's disk
  } cases[] = {{false, utf8}, {true, cp1252}};
  for (const Case& c : cases) {
    test::FtpTestServer::Options options;
    options.legacy_names = c.legacyServer;
    PublishingWorld world(options);
    world.Start(1, true, "/");
    world.AddDoorwayFile(utf8, kHtml);  // local names are UTF-8
    world.AddDoorwayFile("\xC3\xA4rger/plain.html", kHtml);

    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();

    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
    const std::string folder = c.stored.substr(0, c.stored.find('/') + 1);
    EXPECT_EQ(FilesBelow(world.server.Root()), (std::vector<std::string>{c.stored, folder + "plain.html"}))
        << "legacy server: " << c.legacyServer;
    EXPECT_EQ(world.CountLines("Wechsle in Verzeichnis \"/\xE4rger/\""), 1u) << world.WindowText();
  }
}

// A file whose folder cannot be created is listed under its relative path and
// under its remote path; the other files go up; the local file stays.
TEST(Upload, FolderThatCannotBeCreated) {
  test::FtpTestServer::Options options;
  options.read_only_folder = "ro";
  PublishingWorld world(options);
  world.Start(2);
  world.AddDoorwayFile("ok.html", kHtml);
  world.AddDoorwayFile("ro/sub/x.html", kHtml);

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Failed);
  EXPECT_EQ(upload.LastOutcome()->errors, 1);
  EXPECT_EQ(upload.LastOutcome()->notUploaded, "ro\\sub\\x.html\r\n/ro/sub/x.html\r\n");
  EXPECT_EQ(world.server.ReadFile("ok.html"), kHtml);
  EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "ro/sub/x.html"));
  EXPECT_TRUE(world.Logged("Fehler: Verzeichniswechsel nach \"/ro/sub/\" endg\xFCltig fehlgeschlagen."));
  EXPECT_TRUE(world.Logged("Upload wurde mit 1 Fehler(n) beendet."));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text,
            "Es traten Fehler auf, 1 von 2 Dateien wurden hochgeladen.\r\n\r\nFolgende Dateien konnten nicht "
            "hochgeladen werden:\r\n\r\nro\\sub\\x.html\r\n/ro/sub/x.html\r\n");
}

// Every login fails: the connection error box, no error list, nothing
// deleted, and the password appears nowhere.
TEST(Upload, FailedLoginEndsWithTheConnectionError) {
  PublishingWorld world;
  world.Start(2);
  world.AddDoorwayFile("a.html", kHtml);
  world.AddDoorwayFile("b.html", kHtml);
  world.AddDoorwayFile("c.html", kHtml);
  PublishingEnvironment env = world.Env();
  env.password = "Wr0ng-Secret-7531";

  FtpUpload upload(env);
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::NoConnection);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(
      world.ui.messages[0].text.rfind(
          "Die Verbindung zum Host " + world.server.HostText() + " konnte nicht hergestellt werden.", 0),
      0u);
  EXPECT_EQ(world.CountLines("Verbindung konnte nicht hergestellt werden."), 2u);  // one per worker
  for (const char* name : {"a.html", "b.html", "c.html"})
    EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / name)) << name;
  EXPECT_EQ(world.WindowText().find("Wr0ng-Secret"), std::string::npos);
  EXPECT_EQ(world.MessageTexts().find("Wr0ng-Secret"), std::string::npos);
  EXPECT_EQ(world.WindowText().find(world.server.Password()), std::string::npos);
}

// The server drops the session in the middle of the big file: that file
// fails and stays, the worker reconnects and sends the rest.
TEST(Upload, ServerDropsTheConnectionMidTransfer) {
  test::FtpTestServer::Options options;
  options.drop_after_bytes = 20000;
  PublishingWorld world(options);
  world.Start(1);
  world.AddDoorwayFile("a.html", kHtml);
  world.AddDoorwayFile("big.gif", std::string(200000, 'x'));
  world.AddDoorwayFile("c.html", kHtml);

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Failed) << world.WindowText();
  EXPECT_EQ(upload.LastOutcome()->uploaded, 2);
  EXPECT_EQ(upload.LastOutcome()->notUploaded, "big.gif\r\n");
  EXPECT_EQ(world.server.ReadFile("c.html"), kHtml);
  EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "big.gif"));
  EXPECT_TRUE(world.Logged("FTP-Thread 1: Fehler: Upload der Datei \"big.gif\" fehlgeschlagen."));
  // The first connection, the one for the second try of big.gif (dropped
  // again), and the one for the rest.
  EXPECT_EQ(world.CountLines("FTP-Thread 1: Verbindung hergestellt."), 3u);
}

// A file stays local after a failure, so its record must not look uploaded:
// the removal deletes what carries a stamp. The other file goes up and is
// stamped; a multi-line PASV reply is read like any other.
TEST(Upload, OnlyFilesOnTheServerAreStamped) {
  struct Case {
    const char* fault;
    test::FtpTestServer::Options options;
    bool xUploaded;
  };
  std::vector<Case> cases(5);
  cases[0] = {"500 on MKD", {}, false};
  cases[0].options.fail_mkd = true;
  cases[1] = {"451 on STOR, twice", {}, false};
  cases[1].options.fail_stor = {"x.html:451"};
  cases[2] = {"dropped during STOR, twice", {}, false};
  cases[2].options.drop_stor = {"x.html"};
  cases[3] = {"553 on STOR", {}, false};
  cases[3].options.fail_stor = {"x.html:553"};
  cases[4] = {"multi-line PASV", {}, true};
  cases[4].options.multi_line_pasv = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    PublishingWorld world(c.options);
    world.Start(1, /*passive=*/true);
    world.AddDoorwayFile("ok.html", kHtml);
    world.AddDoorwayFile("sub/x.html", kHtml);
    world.Record(world.Project().DoorwayFiles(), "ok.html");
    world.Record(world.Project().DoorwayFiles(), "sub/x.html");
    if (c.options.fail_mkd) world.server.WriteFile("ok.html", "");  // the root exists; sub/ does not

    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();

    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "ok.html"), "2007-09-18 14:03:59") << world.WindowText();
    EXPECT_EQ(world.server.ReadFile("ok.html"), kHtml);
    if (c.xUploaded) {
      EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
      EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "sub/x.html"), "2007-09-18 14:03:59");
      EXPECT_EQ(world.server.ReadFile("sub/x.html"), kHtml);
    } else {
      EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Failed) << world.WindowText();
      EXPECT_EQ(upload.LastOutcome()->errors, 1);
      EXPECT_EQ(upload.LastOutcome()->notUploaded.rfind("sub\\x.html\r\n", 0), 0u);
      EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "sub/x.html"), "");
      EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "sub/x.html"));
      EXPECT_EQ(testing::ReadFile(world.Project().DocumentPath()).find("rel_url=\"sub/x.html\" upload="),
                std::string::npos);
    }
  }
}

// What fails for a moment is tried once more on a fresh connection, and the
// run ends without errors: a temporary reply, a connection dropped in STOR,
// vsftpd's "500 OOPS" on PASV, a data port that refuses the connection.
TEST(Upload, TransientFailuresAreTriedOnceMore) {
  struct Case {
    const char* fault;
    test::FtpTestServer::Options options;
  };
  std::vector<Case> cases(4);
  cases[0].fault = "451 on STOR once";
  cases[0].options.fail_stor = {"x.html:451:1"};
  cases[1].fault = "dropped during STOR once";
  cases[1].options.drop_stor = {"x.html:1"};
  cases[2].fault = "500 OOPS on PASV once";
  cases[2].options.oops_pasv = 1;
  cases[3].fault = "data port refused once";
  cases[3].options.refuse_data = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    PublishingWorld world(c.options);
    world.Start(1, /*passive=*/true);
    world.AddDoorwayFile("a.html", kHtml);
    world.AddDoorwayFile("x.html", kHtml);
    world.Record(world.Project().DoorwayFiles(), "a.html");
    world.Record(world.Project().DoorwayFiles(), "x.html");

    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();

    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
    EXPECT_EQ(upload.LastOutcome()->uploaded, 2);
    EXPECT_EQ(world.server.ReadFile("a.html"), kHtml);
    EXPECT_EQ(world.server.ReadFile("x.html"), kHtml);
    EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "x.html"), "2007-09-18 14:03:59");
    EXPECT_TRUE(Empty(world.Project().DoorwayFolder()));
    EXPECT_EQ(world.CountLines("FTP-Thread 1: Upload der Datei \"") , 1u) << world.WindowText();
    EXPECT_EQ(world.CountLines("vor\xFC" "bergehend fehlgeschlagen, neuer Versuch"), 1u);
  }
}

// A final reply is not tried again.
TEST(Upload, FinalFailuresAreNotTriedAgain) {
  test::FtpTestServer::Options options;
  options.fail_stor = {"x.html:553:1"};
  PublishingWorld world(options);
  world.Start(1);
  world.AddDoorwayFile("x.html", kHtml);

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Failed);
  EXPECT_EQ(world.CountLines("neuer Versuch"), 0u);
  EXPECT_EQ(world.server.ReadFile("x.html"), "<missing>");
  EXPECT_EQ(world.CountLines("Verbindung hergestellt."), 1u);
}

// Every worker ends on a broken session before the queue is empty: the files
// no worker took are named and counted like the one that failed.
TEST(Upload, FilesLeftInTheQueueAreNamedAndCounted) {
  test::FtpTestServer::Options options;
  options.drop_on = {"CWD"};
  PublishingWorld world(options);
  world.Start(1);
  world.AddDoorwayFile("a/x.html", kHtml);
  world.AddDoorwayFile("b/y.html", kHtml);
  world.AddDoorwayFile("c/z.html", kHtml);

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  const UploadOutcome& outcome = *upload.LastOutcome();
  EXPECT_EQ(outcome.result, UploadResult::Failed) << world.WindowText();
  EXPECT_EQ(outcome.uploaded, 0);
  EXPECT_EQ(outcome.notUploaded, "a\\x.html\r\nb\\y.html\r\nc\\z.html\r\n");
  EXPECT_GE(outcome.errors, 3);
  EXPECT_TRUE(world.Logged("Upload wurde mit " + std::to_string(outcome.errors) + " Fehler(n) beendet."));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_NE(world.ui.messages[0].text.find("a\\x.html\r\nb\\y.html\r\nc\\z.html\r\n"), std::string::npos);
}

// Cancel in the middle: workers finish the file in hand and stop; the warning
// gives the counts; the rest stays in the doorway folder for the next run.
TEST(Upload, CancelDuringARun) {
  PublishingWorld world;
  world.Start(2);
  world.ui.SetQueueHandOver(true);
  for (int i = 0; i < 40; ++i) world.AddDoorwayFile("f" + std::to_string(100 + i) + ".html", kHtml);
  world.ui.OnProcessEvents([&] {
    if (world.progress.State().position >= 5 && world.progress.State().visible) world.progress.PressCancel();
  });

  FtpUpload upload(world.Env());
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();

  ASSERT_TRUE(upload.LastOutcome());
  const UploadOutcome outcome = *upload.LastOutcome();
  EXPECT_EQ(outcome.result, UploadResult::Cancelled);
  EXPECT_GE(outcome.uploaded, 4);
  EXPECT_LT(outcome.uploaded, 40);
  EXPECT_TRUE(world.Logged("Warnung: Upload wurde vom Benutzer abgebrochen!"));
  EXPECT_TRUE(world.Logged(std::to_string(outcome.uploaded) + " von 40 Dateien wurden hochgeladen."));
  EXPECT_EQ(ListUploadFiles(world.Project().DoorwayFolder()).size(), 40u - outcome.uploaded);
  EXPECT_FALSE(world.flags.CancelRequested.load());
  EXPECT_FALSE(world.flags.OperationRunning.load());

  // The next run sends exactly what is left.
  world.ui.OnProcessEvents({});
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded);
  EXPECT_EQ(upload.LastOutcome()->total, 40 - outcome.uploaded);
  EXPECT_TRUE(Empty(world.Project().DoorwayFolder()));
}

TEST(Upload, NothingToUploadOrNotAllowed) {
  PublishingWorld world;
  world.Start(5);
  FtpUpload upload(world.Env());
  EXPECT_EQ(upload.DoorwayUploadClick(), UploadStart::NothingToUpload);
  EXPECT_TRUE(world.Logged("Hinweis: Es konnten keine hochzuladenden Dateien gefunden werden."));
  EXPECT_FALSE(world.flags.OperationRunning.load());
  EXPECT_TRUE(upload.WindowState().pageControlEnabled);

  world.AddDoorwayFile("a.html", kHtml);
  world.flags.OperationRunning.store(true);
  EXPECT_EQ(upload.DoorwayUploadClick(), UploadStart::Refused);
  world.flags.OperationRunning.store(false);
  world.Project().settings.SetText(Setting::FtpUser, "");
  EXPECT_EQ(upload.DoorwayUploadClick(), UploadStart::Refused);
  EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "a.html"));
}

// Closing the window in the middle of a run: the owner goes away, and no
// worker touches the project or the log after that.
TEST(Upload, DestroyingTheOwnerDuringARunStopsTheWorkers) {
  PublishingWorld world;
  world.Start(3);
  world.ui.SetQueueHandOver(true);
  for (int i = 0; i < 30; ++i) world.AddDoorwayFile("f" + std::to_string(i) + ".html", kHtml);
  std::size_t linesAtClose = 0;
  {
    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    ASSERT_TRUE(world.ui.PumpUntil([&] { return world.progress.State().position >= 3; }, std::chrono::seconds(60)))
        << world.WindowText();
    linesAtClose = world.log.WindowLines().size();
  }
  EXPECT_EQ(world.log.WindowLines().size(), linesAtClose);
  EXPECT_FALSE(world.flags.OperationRunning.load());
  EXPECT_EQ(world.ui.PumpUiCalls(), 0);
}

}  // namespace
}  // namespace pelmora
