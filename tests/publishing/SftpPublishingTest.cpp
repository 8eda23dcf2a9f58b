// Upload, removal and restore over SFTP to a real OpenSSH sshd on
// 127.0.0.1, with the user's known_hosts and key taken from a home folder
// made for the test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "PublishingWorld.h"
#include "platform/SshdTestServer.h"
#include "publishing/FtpRemoval.h"
#include "publishing/FtpUpload.h"
#include "publishing/ServerTrust.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;
namespace fs = std::filesystem;

// CRLF line ends and a body of 200 bytes: a transfer that changed bytes would fail the
// byte-for-byte checks.
const std::string kDoorwayPage = "<!--dwp--><html><body>" + std::string(200, 'd') + "</body></html>\r\n";

// HOME points to a folder of the test's own (its .ssh holds known_hosts and
// perhaps a key) and no SSH agent takes part; both are put back afterwards.
class SftpPublishingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a usable sshd the test is skipped; any other start failure fails it.
    if (!server_.Start()) {
      if (server_.IsUnavailable()) GTEST_SKIP() << "SFTP tests skipped: " << server_.Error();
      FAIL() << server_.Error();
    }
    // A nullopt marks a variable that was unset, so TearDown unsets it again instead of setting it
    // empty.
    for (const char* name : {"HOME", "SSH_AUTH_SOCK"}) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, std::string(value));
      else saved_.emplace_back(name, std::nullopt);
    }
    // The test's home folder lies beside the upload folder.
    home_ = server_.UploadFolder().parent_path() / "home";
    fs::create_directories(home_ / ".ssh");
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("SSH_AUTH_SOCK");
    // By default known_hosts lists the server's current key; tests call KnowHost("") to make the
    // key unknown.
    KnowHost(server_.KnownHostsLine());
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

  void KnowHost(const std::string& line) { testing::WriteFile(home_ / ".ssh" / "known_hosts", line); }
  void GiveUserTheKey() {
    // Both halves of the client key go into the home .ssh, so the login with an empty password can
    // use them.
    fs::copy_file(server_.ClientKey(), home_ / ".ssh" / "id_ed25519");
    fs::copy_file(server_.ClientKey().string() + ".pub", home_ / ".ssh" / "id_ed25519.pub");
  }

  // Project "p" for the server; the base folder lies below the login folder.
  void OpenProject(int connections, const std::string& password) {
    world_.store->SelectProjectName("p");
    ASSERT_TRUE(world_.store->OpenProject());
    ProjectSettings& settings = world_.Project().settings;
    settings.SetText(Setting::FtpHost, server_.HostText());
    settings.SetText(Setting::FtpUser, test::SshdTestServer::User());
    settings.SetText(Setting::FtpPassword, password);
    // A relative path puts the base folder below the login folder; OnServer adds the same "www/".
    settings.SetText(Setting::FtpPath, "www/");
    settings.SetInt(Setting::FtpConnections, connections);
    ASSERT_FALSE(settings.SetFromUser(Setting::FtpProtocol, "sftp"));
    ASSERT_TRUE(world_.store->SaveProject());
  }

  // The outcome is empty if the upload left none.
  std::optional<UploadOutcome> Upload() {
    FtpUpload upload(world_.Env());
    EXPECT_EQ(upload.DoorwayUploadClick(), UploadStart::Started) << world_.WindowText();
    upload.WaitUntilFinished();
    return upload.LastOutcome();
  }

  std::string OnServer(const std::string& relative) const { return server_.ReadUploaded("www/" + relative); }

  test::SshdTestServer server_;
  PublishingWorld world_;
  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SftpPublishingTest, UploadOverTenConnectionsThenRestoreTakesEverythingOffAgain) {
  GiveUserTheKey();
  OpenProject(10, "");
  RecordList& files = world_.Project().DoorwayFiles();
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    // Every fourth page sits at the top and the rest in dir1 to dir3: i=5 gives "dir1/page5.html"
    // and i=8 gives "page8.html".
    const std::string name = (i % 4 == 0 ? "" : "dir" + std::to_string(i % 4) + "/") + "page" + std::to_string(i) + ".html";
    names.push_back(name);
    world_.Record(files, name);
    world_.AddDoorwayFile(name, kDoorwayPage);
  }
  world_.AddDoorwayFile("seiten_andere.html", kDoorwayPage);
  // The length 9 keeps the embedded NUL, and CR LF follows, so binary bytes are checked too.
  world_.AddDoorwayFile("img/dw_pixel.gif", std::string("GIF89a\0\r\n", 9));
  world_.AddDoorwayFile("dw_style.css", "body{}\n");
  // A page of the site that carries the sitemap link on the server.
  RecordList& site = world_.Project().DoorwayWebsite();
  // The site page is present both in the doorway folder and in the www folder, each with the
  // sitemap block.
  world_.Record(site, "index.html").Attrs().Set("rel_fn", "index.html");
  world_.AddDoorwayFile("index.html", "<html><body>Hallo\r\n<!--sitemap_code_begin--><a href=\"x\">x</a>"
                                      "<!--sitemap_code_end-->\r\n</body></html>\r\n");
  testing::WriteFile(world_.Project().WwwFolder() / "index.html",
                     "<html><body>Hallo\r\n<!--sitemap_code_begin--><a href=\"x\">x</a><!--sitemap_code_end-->\r\n"
                     "</body></html>\r\n");

  const auto outcome = Upload();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, UploadResult::Succeeded) << world_.WindowText();
  // 40 pages, the three helper files and the site page make 44.
  EXPECT_EQ(outcome->uploaded, 44);
  EXPECT_EQ(outcome->untrustedCertificate, "");
  // Ten sessions side by side, each logged in with the user's key.
  for (int worker = 1; worker <= 10; ++worker)
    EXPECT_EQ(world_.CountLines("FTP-Thread " + std::to_string(worker) + ": Verbindung hergestellt."), 1u) << worker;
  for (const std::string& name : names) {
    EXPECT_EQ(OnServer(name), kDoorwayPage) << name;  // byte for byte: SFTP has no ASCII mode
    EXPECT_NE(world_.Stamp(files, name), "") << name;
    // A page that was uploaded is removed from the doorway folder.
    EXPECT_FALSE(fs::exists(world_.Project().DoorwayFolder() / name)) << name;
  }
  EXPECT_EQ(OnServer("img/dw_pixel.gif"), std::string("GIF89a\0\r\n", 9));
  EXPECT_NE(world_.Stamp(site, "index.html"), "");

  // Verified: every doorway page is downloaded first, then deleted; the
  // site's page goes up again without the link.
  FtpRemoval removal(world_.Env());
  const RemovalOutcome removed = removal.AllesEntfernenClick(true);
  EXPECT_EQ(removed.result, RemovalResult::Succeeded) << world_.WindowText();
  EXPECT_EQ(removed.found, 41);
  for (const std::string& name : names) {
    // ReadUploaded returns "<missing>" for a file that is not on the server.
    EXPECT_EQ(OnServer(name), "<missing>") << name;
    EXPECT_EQ(world_.Stamp(files, name), "") << name;
  }
  for (const char* helper : {"seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"})
    EXPECT_EQ(OnServer(helper), "<missing>") << helper;
  // The restore uploads the site page without the sitemap block; the CRLF around it stays.
  EXPECT_EQ(OnServer("index.html"), "<html><body>Hallo\r\n</body></html>\r\n");
  EXPECT_EQ(world_.Stamp(site, "index.html"), "");
}

TEST_F(SftpPublishingTest, UnknownHostKeyIsOfferedOnceThenTrustedWithPasswordLogin) {
  // An empty known_hosts makes the host key unknown.
  KnowHost("");
  OpenProject(3, server_.Password());
  RecordList& files = world_.Project().DoorwayFiles();
  for (const char* name : {"a.html", "b.html", "sub/c.html"}) {
    world_.Record(files, name);
    world_.AddDoorwayFile(name, kDoorwayPage);
  }
  const std::string fingerprint = server_.KeygenFingerprint();

  auto outcome = Upload();
  ASSERT_TRUE(outcome);
  // The first upload stops with NoConnection but reports the key's fingerprint for trust, and
  // nothing is uploaded.
  EXPECT_EQ(outcome->result, UploadResult::NoConnection) << world_.WindowText();
  EXPECT_EQ(outcome->untrustedCertificate, fingerprint);
  EXPECT_EQ(world_.CountLines("SHA-256-Fingerabdruck: " + fingerprint), 1u) << world_.WindowText();
  EXPECT_EQ(world_.CountLines("Host-Schl\xFCssel des SFTP-Servers \"" + server_.HostText() + "\" ist unbekannt"), 1u);
  EXPECT_EQ(OnServer("a.html"), "<missing>");

  // Once the fingerprint is trusted in the project, the same key is accepted and the password
  // login goes through.
  ASSERT_FALSE(world_.Project().settings.SetFromUser(Setting::FtpTrustedFingerprint, fingerprint));
  outcome = Upload();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, UploadResult::Succeeded) << world_.WindowText();
  EXPECT_EQ(outcome->uploaded, 3);
  EXPECT_EQ(OnServer("sub/c.html"), kDoorwayPage);
  // Stored as the user compares it with ssh-keygen -l.
  const std::string onDisk = testing::ReadFile(world_.Project().DocumentPath());
  EXPECT_NE(onDisk.find("protocol=\"sftp\" trusted_fingerprint=\"" + fingerprint + "\""), std::string::npos);
  // The password never appears in the log.
  EXPECT_EQ(world_.WindowText().find(server_.Password()), std::string::npos);
}

// The server answered; only its key is not known yet. The window asks the
// trust question for the outcome, and no box claims the internet connection
// failed, neither after the upload nor after the removal.
TEST_F(SftpPublishingTest, UnknownHostKeyLeadsToOneTrustQuestionAndNoConnectionBox) {
  KnowHost("");
  OpenProject(2, server_.Password());
  RecordList& files = world_.Project().DoorwayFiles();
  world_.Record(files, "a.html");
  world_.AddDoorwayFile("a.html", kDoorwayPage);
  // A stamped record that the failing removal must leave stamped.
  world_.Record(files, "old.html", "2007-09-17 12:00:00");
  const std::string fingerprint = server_.KeygenFingerprint();

  const auto outcome = Upload();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, UploadResult::NoConnection) << world_.WindowText();
  // The trust question replaces the connection box, so no box is shown.
  EXPECT_TRUE(world_.ui.messages.empty()) << world_.WindowText();
  const auto question = TrustQuestionFor(world_.Project().settings, outcome->untrustedCertificate);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->fingerprint, fingerprint);
  // The log still says what happened.
  EXPECT_EQ(world_.CountLines("SHA-256-Fingerabdruck: " + fingerprint), 1u) << world_.WindowText();
  EXPECT_EQ(world_.CountLines("Die Verbindung zum Host " + server_.HostText()), 1u) << world_.WindowText();

  FtpRemoval removal(world_.Env());
  const RemovalOutcome removed = removal.AllesEntfernenClick(false);
  EXPECT_EQ(removed.result, RemovalResult::NoConnection) << world_.WindowText();
  EXPECT_EQ(removed.untrustedCertificate, fingerprint);
  EXPECT_TRUE(world_.ui.messages.empty()) << world_.WindowText();
  // The connection failure is logged once per run: once after the upload, twice after the removal.
  EXPECT_EQ(world_.CountLines("Die Verbindung zum Host " + server_.HostText()), 2u) << world_.WindowText();
  EXPECT_EQ(world_.Stamp(files, "old.html"), "2007-09-17 12:00:00");
}

TEST_F(SftpPublishingTest, ChangedHostKeyIsRefusedWithoutOfferingIt) {
  // Restarting gives the server a new host key while known_hosts still lists the old one.
  ASSERT_TRUE(server_.Restart()) << server_.Error();  // known_hosts still lists the old key
  const std::string fingerprint = server_.KeygenFingerprint();
  OpenProject(3, server_.Password());
  // Trusting the new key by its fingerprint does not overrule known_hosts.
  ASSERT_FALSE(world_.Project().settings.SetFromUser(Setting::FtpTrustedFingerprint, fingerprint));
  RecordList& files = world_.Project().DoorwayFiles();
  world_.Record(files, "a.html");
  world_.AddDoorwayFile("a.html", kDoorwayPage);
  world_.Record(files, "old.html", "2007-09-17 12:00:00");

  const auto outcome = Upload();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, UploadResult::NoConnection) << world_.WindowText();
  // Nothing is offered for trust, which is why the error box appears here.
  EXPECT_EQ(outcome->untrustedCertificate, "");
  const std::string refused = "Host-Schl\xFCssel des SFTP-Servers \"" + server_.HostText() + "\" weicht";
  EXPECT_EQ(world_.CountLines(refused), 1u) << world_.WindowText();
  EXPECT_EQ(world_.CountLines("SHA-256-Fingerabdruck: " + fingerprint), 1u);
  // The local file stays when nothing was uploaded.
  EXPECT_TRUE(fs::exists(world_.Project().DoorwayFolder() / "a.html"));
  // Nothing is offered for trust here, so the error box is what tells the user.
  ASSERT_EQ(world_.ui.messages.size(), 1u) << world_.WindowText();
  EXPECT_EQ(world_.ui.messages[0].kind, MessageKind::Error);

  FtpRemoval removal(world_.Env());
  const RemovalOutcome removed = removal.AllesEntfernenClick(false);
  EXPECT_EQ(removed.result, RemovalResult::NoConnection) << world_.WindowText();
  EXPECT_EQ(removed.untrustedCertificate, "");
  EXPECT_EQ(world_.CountLines(refused), 2u);
  EXPECT_EQ(world_.Stamp(files, "old.html"), "2007-09-17 12:00:00");
}

TEST_F(SftpPublishingTest, WrongPasswordEndsWithoutConnectionAndIsNeverLogged) {
  const std::string wrong = "falsches-Passwort-0815";
  OpenProject(2, wrong);
  world_.Record(world_.Project().DoorwayFiles(), "a.html");
  world_.AddDoorwayFile("a.html", kDoorwayPage);
  const auto outcome = Upload();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, UploadResult::NoConnection) << world_.WindowText();
  EXPECT_EQ(outcome->untrustedCertificate, "");
  // The wrong password appears neither in the log nor in any box.
  EXPECT_EQ(world_.WindowText().find(wrong), std::string::npos);
  EXPECT_EQ(world_.MessageTexts().find(wrong), std::string::npos);
  EXPECT_TRUE(fs::exists(world_.Project().DoorwayFolder() / "a.html"));
}

}  // namespace
}  // namespace pelmora
