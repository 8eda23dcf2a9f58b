// Upload and removal over FTPS to a real vsftpd with TLS on 127.0.0.1, and
// a protocol that cannot publish.

#include <gtest/gtest.h>

#include "PublishingWorld.h"
#include "platform/VsftpdTlsServer.h"
#include "publishing/FtpRemoval.h"
#include "publishing/FtpUpload.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;
namespace fs = std::filesystem;

// Differs from kOnServer only in the final line end, so comparing the server's bytes with
// kOnServer shows whether the ASCII-mode conversion happened.
const std::string kDoorwayPage = "<!--dwp--><html><body>" + std::string(200, 'd') + "</body></html>\n";
// Pages go up in ASCII mode, with CR LF; vsftpd keeps the bytes as they come.
const std::string kOnServer = "<!--dwp--><html><body>" + std::string(200, 'd') + "</body></html>\r\n";

// Opens project "p" and points it at the vsftpd account with base folder "/upload/", passive mode
// and three connections. It then saves, so the settings also reach project.xml. A failed ASSERT
// here returns only from this helper, and the calling test goes on.
void OpenProjectFor(PublishingWorld& world, const std::string& host, const std::string& protocol) {
  world.store->SelectProjectName("p");
  ASSERT_TRUE(world.store->OpenProject());
  ProjectSettings& settings = world.Project().settings;
  settings.SetText(Setting::FtpHost, host);
  settings.SetText(Setting::FtpUser, test::VsftpdTlsServer::User());
  settings.SetText(Setting::FtpPassword, test::VsftpdTlsServer::Password());
  settings.SetText(Setting::FtpPath, "/upload/");
  settings.SetBool(Setting::FtpPassiveMode, true);
  settings.SetInt(Setting::FtpConnections, 3);
  // The protocol goes through SetFromUser like a user's choice; the asserts treat a false return
  // as acceptance.
  ASSERT_FALSE(settings.SetFromUser(Setting::FtpProtocol, protocol));
  ASSERT_TRUE(world.store->SaveProject());
}

TEST(FtpsPublishing, UploadAndRemovalOverTlsOnceTheCertificateIsTrusted) {
  test::VsftpdTlsServer server;
  // A server that cannot run on this machine skips the test; any other start failure fails it with
  // the server's error.
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  PublishingWorld world;
  OpenProjectFor(world, server.HostText(), "ftps");
  RecordList& files = world.Project().DoorwayFiles();
  for (const char* name : {"a.html", "b.html", "sub/c.html"}) {
    world.Record(files, name);
    world.AddDoorwayFile(name, kDoorwayPage);
  }
  // The helper files, which the restore deletes as well.
  world.AddDoorwayFile("seiten_andere.html", kDoorwayPage);
  // The helper files are not recorded, so they get no stamp, but they still count as uploads and
  // are deleted by the removal.
  world.AddDoorwayFile("img/dw_pixel.gif", "GIF89a");
  world.AddDoorwayFile("dw_style.css", "body{}");
  const std::string fingerprint = server.OpensslFingerprint();

  {
    // The test's own certificate verifies nowhere: refused, its fingerprint
    // reported once although three connections met it, nothing sent.
    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();
    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(upload.LastOutcome()->result, UploadResult::NoConnection) << world.WindowText();
    // untrustedCertificate carries the refused certificate's fingerprint, so the window can offer
    // to trust exactly that certificate.
    EXPECT_EQ(upload.LastOutcome()->untrustedCertificate, fingerprint);
    EXPECT_EQ(world.CountLines("SHA-256-Fingerabdruck: " + fingerprint), 1u) << world.WindowText();
    EXPECT_EQ(world.CountLines("Zertifikat des FTP-Servers \"" + server.HostText() + "\""), 1u);
    // The window asks whether to trust it; no box about the internet connection.
    EXPECT_TRUE(world.ui.messages.empty()) << world.WindowText();
    EXPECT_EQ(server.ReadUploaded("a.html"), "<missing>");
    EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "a.html"));
  }

  // Trusting goes through SetFromUser; the check of project.xml further down shows the fingerprint
  // is stored next to the protocol.
  ASSERT_FALSE(world.Project().settings.SetFromUser(Setting::FtpTrustedFingerprint, fingerprint));
  {
    FtpUpload upload(world.Env());
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();
    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
    // Six files: the three recorded pages plus the three helper files.
    EXPECT_EQ(upload.LastOutcome()->uploaded, 6);
    EXPECT_EQ(upload.LastOutcome()->untrustedCertificate, "");
  }
  for (const char* name : {"a.html", "b.html", "sub/c.html"}) {
    EXPECT_EQ(server.ReadUploaded(name), kOnServer) << name;
    // Only the recorded pages can carry a stamp; the helper files have no record.
    EXPECT_NE(world.Stamp(files, name), "") << name;
  }
  const std::string onDisk = testing::ReadFile(world.Project().DocumentPath());
  EXPECT_NE(onDisk.find("protocol=\"ftps\" trusted_fingerprint=\"" + fingerprint + "\""), std::string::npos);

  // With verification every file is downloaded over TLS first, then deleted.
  FtpRemoval removal(world.Env());
  // After the removal, all six files are gone from the server and the three stamps are cleared.
  const RemovalOutcome outcome = removal.AllesEntfernenClick(true);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  for (const char* name : {"a.html", "b.html", "sub/c.html", "seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"}) {
    EXPECT_EQ(server.ReadUploaded(name), "<missing>") << name;
  }
  for (const char* name : {"a.html", "b.html", "sub/c.html"}) {
    EXPECT_EQ(world.Stamp(files, name), "") << name;
  }
}

TEST(FtpsPublishing, ChangedCertificateStopsTheRemovalWithItsFingerprint) {
  test::VsftpdTlsServer server;
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  // The fingerprint is read before Restart and then trusted. The test expects the certificate
  // presented after Restart to be refused with its own fingerprint, so it relies on Restart
  // changing the certificate.
  const std::string trusted = server.OpensslFingerprint();
  ASSERT_TRUE(server.Restart()) << server.Error();
  PublishingWorld world;
  OpenProjectFor(world, server.HostText(), "ftps");
  ASSERT_FALSE(world.Project().settings.SetFromUser(Setting::FtpTrustedFingerprint, trusted));
  // The explicit stamp lets the last check prove that a refused removal leaves the record
  // untouched.
  world.Record(world.Project().DoorwayFiles(), "a.html", "2007-09-17 12:00:00");

  FtpRemoval removal(world.Env());
  // Even without verification, the untrusted certificate stops the run before any file is deleted.
  const RemovalOutcome outcome = removal.AllesEntfernenClick(false);
  EXPECT_EQ(outcome.result, RemovalResult::NoConnection) << world.WindowText();
  EXPECT_EQ(outcome.untrustedCertificate, server.OpensslFingerprint());
  EXPECT_TRUE(world.Logged("SHA-256-Fingerabdruck: " + server.OpensslFingerprint())) << world.WindowText();
  EXPECT_TRUE(world.ui.messages.empty()) << world.WindowText();
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "a.html"), "2007-09-17 12:00:00");
}

TEST(FtpsPublishing, UnknownProtocolIsRefusedBeforeAnyConnection) {
  PublishingWorld world;
  // The port-1 host is never contacted, because the protocol check refuses the run first.
  OpenProjectFor(world, "127.0.0.1:1", "ftp");
  // Only a hand-edited project.xml holds such a value.
  world.Project().settings.SetText(Setting::FtpProtocol, "gopher");
  world.AddDoorwayFile("a.html", kDoorwayPage);
  world.Record(world.Project().DoorwayFiles(), "a.html", "2007-09-17 12:00:00");
  const std::string reason =
      "Fehler: Unbekanntes Protokoll \"gopher\" f\xFCr den FTP-Server. Bitte w\xE4hlen Sie FTP, FTPS oder SFTP.";

  FtpUpload upload(world.Env());
  EXPECT_EQ(upload.DoorwayUploadClick(), UploadStart::Refused);
  FtpRemoval removal(world.Env());
  EXPECT_EQ(removal.AllesEntfernenClick(false).result, RemovalResult::Refused);
  // Upload and removal each write the reason once to the log and once in a message box, which
  // gives two log lines and two newline-joined message texts.
  EXPECT_EQ(world.CountLines(reason), 2u) << world.WindowText();
  EXPECT_EQ(world.MessageTexts(), reason + "\n" + reason + "\n");
  EXPECT_FALSE(world.flags.OperationRunning.load());
  // The refusal comes before any file handling, so the local page and its stamp remain.
  EXPECT_TRUE(fs::exists(world.Project().DoorwayFolder() / "a.html"));
}

}  // namespace
}  // namespace pelmora
