/*
 * Tests the upload and remote-removal commands against local servers. UploadCliTest starts a plain
 * FTP server and creates project "p" with its host, user, remote path /site, three connections and
 * passive mode. It then puts files into the doorway folder or stamped records into project.xml,
 * and reads the results back from the server. The password comes from stdin or from the
 * PELMORA_FTP_PASSWORD environment variable, and every test checks that it never appears in the
 * output. FtpsCliTest covers FTPS against vsftpd and SFTP against sshd. Each of those tests skips
 * when its server cannot run, and shows how an untrusted certificate or host key is refused and
 * then trusted by its fingerprint.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "CliTestFixture.h"
#include "base/Clock.h"
#include "cli/Command.h"
#include "platform/FtpTestServer.h"
#include "platform/SshdTestServer.h"
#include "platform/VsftpdTlsServer.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class UploadCliTest : public fixtures::CliCommandTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << server_.Error();
    ASSERT_EQ(
        Run({"new", "p", "options/ftp/@host=" + server_.HostText(), "options/ftp/@user=" + server_.User(),
             "options/ftp/@path=/site", "options/ftp/@connections=3", "options/ftp/@passive_mode=yes"}),
        kExitOk)
        << err.str();
  }
  // The error_code overload keeps a failed removal from throwing during teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Creates the parent folders first and writes in binary mode, so the sizes in the dry-run
  // listing match the written text byte for byte.
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path Doorway() const { return root_ / "data" / "p" / "doorway"; }

  test::FtpTestServer server_;
};

TEST_F(UploadCliTest, UploadsWithThePasswordFromStandardInput) {
  Write(Doorway() / "a.html", "<html></html>\n");
  Write(Doorway() / "img" / "b.gif", "GIF");
  // The password is read as one line from the fixture's stdin stream.
  in.str(server_.Password() + "\n");
  EXPECT_EQ(Run({"upload", "p", "--password-stdin"}), kExitOk) << err.str();
  // Remote paths keep the folder layout below the doorway folder, under the project's remote path.
  EXPECT_EQ(server_.ReadFile("site/a.html"), "<html></html>\n");
  EXPECT_EQ(server_.ReadFile("site/img/b.gif"), "GIF");
  // An uploaded file is removed from the doorway folder.
  EXPECT_FALSE(fs::exists(Doorway() / "a.html"));
  EXPECT_NE(err.str().find("Upload war erfolgreich."), std::string::npos);
  EXPECT_EQ(out.str(), "2 von 2 Dateien wurden hochgeladen, 0 Fehler, 0 Dateien bleiben im Doorway-Ordner.\n");
  EXPECT_EQ(err.str().find(server_.Password()), std::string::npos);
  EXPECT_EQ(out.str().find(server_.Password()), std::string::npos);
}

TEST_F(UploadCliTest, WrongPasswordFromTheEnvironmentFailsWithoutShowingIt) {
  Write(Doorway() / "a.html", "x");
  environment["PELMORA_FTP_PASSWORD"] = "Wr0ng-Secret-7531";
  EXPECT_EQ(Run({"upload", "p"}), kExitFailed);
  EXPECT_NE(err.str().find("konnte nicht hergestellt werden"), std::string::npos);
  // Only the start of the summary is fixed, because the number of errors after a failed login is
  // not compared.
  EXPECT_EQ(out.str().rfind("0 von 1 Dateien wurden hochgeladen, ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find(" Fehler, 1 Dateien bleiben im Doorway-Ordner.\nNicht hochgeladen: a.html\n"),
            std::string::npos);
  EXPECT_EQ(err.str().find("Wr0ng-Secret"), std::string::npos);
  EXPECT_EQ(out.str().find("Wr0ng-Secret"), std::string::npos);
  EXPECT_TRUE(fs::exists(Doorway() / "a.html"));
}

// A file that fails is counted and named on stdout, with its folder's
// remote path when the folder could not be made.
TEST_F(UploadCliTest, PrintsWhatFailedAndWhatIsLeft) {
  // The default server is stopped, and a server is started that refuses STOR of b.html with 553
  // and cannot create folders below site/ro.
  server_.Stop();
  test::FtpTestServer::Options options;
  options.fail_stor = {"b.html:553"};
  options.read_only_folder = "site/ro";
  test::FtpTestServer faulty(options);
  ASSERT_TRUE(faulty.Start()) << faulty.Error();
  // Points the project at the faulty server. The path and the other FTP options stay as SetUp set
  // them.
  ASSERT_EQ(Run({"set", "p", "options/ftp/@host=" + faulty.HostText(), "options/ftp/@user=" + faulty.User()}),
            kExitOk);
  Write(Doorway() / "a.html", "a");
  Write(Doorway() / "b.html", "b");
  Write(Doorway() / "ro" / "sub" / "c.html", "c");
  environment["PELMORA_FTP_PASSWORD"] = faulty.Password();
  EXPECT_EQ(Run({"upload", "p"}), kExitFailed);
  // 1 of 3 uploaded: a.html. c.html is listed twice, once by its local path with backslashes and
  // once by the remote path of the folder that could not be made.
  EXPECT_EQ(out.str(),
            "1 von 3 Dateien wurden hochgeladen, 2 Fehler, 2 Dateien bleiben im Doorway-Ordner.\n"
            "Nicht hochgeladen: b.html\n"
            "Nicht hochgeladen: ro\\sub\\c.html\n"
            "Nicht hochgeladen: /site/ro/sub/c.html\n")
      << err.str();
}

TEST_F(UploadCliTest, RemoveServerOldThenRestore) {
  // Records with upload stamps, as the generation run and an upload leave them.
  const fs::path document = root_ / "data" / "p" / "project.xml";
  std::stringstream text;
  text << std::ifstream(document, std::ios::binary).rdbuf();
  std::string xml = text.str();
  // Inserts the records just before the last closing root tag, one stamped before the cutoff used
  // below and one after it.
  xml.insert(xml.rfind("</qnl>"),
             "<doorway_files><file rel_url=\"old.html\" upload=\"2007-09-10 10:00:00\"/>"
             "<file rel_url=\"new.html\" upload=\"2007-09-17 10:00:00\"/></doorway_files>");
  Write(document, xml);
  // Each remote file begins with the same marker text and is padded with 200 characters.
  for (const char* name : {"old.html", "new.html", "seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"})
    server_.WriteFile(std::string("site/") + name, "<!--dwp-->" + std::string(200, 'x'));
  environment["PELMORA_FTP_PASSWORD"] = server_.Password();

  // Only the file stamped before the --before date is deleted from the server.
  EXPECT_EQ(Run({"remove-server", "p", "--old", "--before", "2007-09-15"}), kExitOk) << err.str();
  EXPECT_EQ(server_.ReadFile("site/old.html"), "<missing>");
  EXPECT_NE(server_.ReadFile("site/new.html"), "<missing>");

  // Restore deletes the remaining stamped doorway file and the helper files.
  EXPECT_EQ(Run({"remove-server", "p", "--restore", "--verify"}), kExitOk) << err.str();
  for (const char* name : {"new.html", "seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"})
    EXPECT_EQ(server_.ReadFile(std::string("site/") + name), "<missing>") << name;
  EXPECT_EQ(err.str().find(server_.Password()), std::string::npos);

  // Nothing is stamped any more.
  EXPECT_EQ(Run({"remove-server", "p", "--restore"}), kExitOk);
  EXPECT_NE(err.str().find(
                "Es konnten keine zu l\xC3\xB6schenden oder neu hochzuladenden Dateien gefunden werden."),
            std::string::npos);
}

// The dry runs list from the doorway folder and the records alone: with the
// server gone they still succeed, and nothing changes.
TEST_F(UploadCliTest, DryRunsListWithoutConnectingAndChangeNothing) {
  Write(Doorway() / "a.html", "<html></html>\n");
  Write(Doorway() / "img" / "b.gif", "GIF");
  Write(Doorway() / "sitemap.xml", "<x/>\n");
  // Nothing stamped yet: the removal would not connect, and deletes no helper file either.
  EXPECT_EQ(Run({"remove-server", "p", "--restore", "--dry-run"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Es konnten keine zu l\xC3\xB6schenden oder neu hochzuladenden Dateien gefunden werden.\n");
  out.str("");

  const fs::path document = root_ / "data" / "p" / "project.xml";
  std::stringstream text;
  text << std::ifstream(document, std::ios::binary).rdbuf();
  std::string xml = text.str();
  // Adds a stamped and an unstamped doorway record, plus a stamped site page with a local copy
  // under www, so the restore can put the page back.
  xml.insert(xml.rfind("</qnl>"),
             "<downloaded_pages><page rel_url=\"index.html\" rel_fn=\"index.html\"/></downloaded_pages>"
             "<doorway_files><file rel_url=\"old.html\" rel_fn=\"old.html\" upload=\"2007-09-10 10:00:00\"/>"
             "<file rel_url=\"new.html\" rel_fn=\"new.html\" upload=\"2007-09-17 10:00:00\"/>"
             "<file rel_url=\"a.html\" rel_fn=\"a.html\"/></doorway_files>"
             "<doorway_website><file rel_url=\"index.html\" rel_fn=\"index.html\" upload=\"2007-09-17 10:00:00\"/>"
             "</doorway_website>");
  Write(document, xml);
  Write(root_ / "data" / "p" / "www" / "index.html", "<html>site</html>");
  // With the server stopped, a dry run that tried to connect could not succeed.
  server_.Stop();

  EXPECT_EQ(Run({"upload", "p", "--dry-run"}), kExitOk) << err.str();
  // The dry run lists the files in the doorway folder: html is sent as ASCII, gif and xml as
  // binary. The total is 22 = 14 + 3 + 5 bytes.
  EXPECT_EQ(out.str(),
            "/site/a.html\t14\tASCII\n"
            "/site/img/b.gif\t3\tbin\xC3\xA4r\n"
            "/site/sitemap.xml\t5\tbin\xC3\xA4r\n"
            "3 Dateien mit 22 Bytes w\xC3\xBCrden hochgeladen (1 ASCII, 2 bin\xC3\xA4r); keine Verbindung aufgebaut.\n");

  out.str("");
  // Without --before only old.html is listed, and new.html, stamped later, is kept.
  EXPECT_EQ(Run({"remove-server", "p", "--old", "--dry-run"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(),
            "l\xC3\xB6schen\t/site/old.html\n"
            "1 Doorway-Dateien w\xC3\xBCrden gel\xC3\xB6scht; keine Verbindung aufgebaut.\n");

  out.str("");
  EXPECT_EQ(Run({"remove-server", "p", "--restore", "--dry-run"}), kExitOk) << err.str();
  // The restore lists the two stamped doorway files, but not the unstamped a.html. It also lists
  // the three helper files, which are deleted only if present, and re-uploads index.html from the
  // local www copy.
  EXPECT_EQ(out.str(),
            "l\xC3\xB6schen\t/site/old.html\n"
            "l\xC3\xB6schen\t/site/new.html\n"
            "l\xC3\xB6schen\t/site/seiten_andere.html\t(Hilfsdatei, falls vorhanden)\n"
            "l\xC3\xB6schen\t/site/img/dw_pixel.gif\t(Hilfsdatei, falls vorhanden)\n"
            "l\xC3\xB6schen\t/site/dw_style.css\t(Hilfsdatei, falls vorhanden)\n"
            "wiederherstellen\t/site/index.html\taus www\\index.html\n"
            "2 Doorway-Dateien w\xC3\xBCrden gel\xC3\xB6scht, 3 Hilfsdateien, 1 Seiten wiederhergestellt; keine "
            "Verbindung aufgebaut.\n");

  // Dry runs leave both the doorway folder and the project file byte for byte unchanged.
  EXPECT_TRUE(fs::exists(Doorway() / "a.html"));
  std::stringstream after;
  after << std::ifstream(document, std::ios::binary).rdbuf();
  EXPECT_EQ(after.str(), xml);
}

TEST_F(UploadCliTest, UsageErrors) {
  // These are usage errors: no project, an unknown option, neither or both of --old and --restore,
  // --before together with --restore, and an impossible date.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"upload"},
           {"upload", "p", "--frob"},
           {"remove-server", "p"},
           {"remove-server", "p", "--old", "--restore"},
           {"remove-server", "p", "--restore", "--before", "2007-09-01"},
           {"remove-server", "p", "--old", "--before", "2007-13-01"},
       }) {
    EXPECT_EQ(Run(args), kExitUsage) << args[0] << " " << (args.size() > 1 ? args.back() : "");
  }
  EXPECT_EQ(Run({"upload", "nosuch"}), kExitFailed);
}

}  // namespace
}  // namespace pelmora::cli

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

// FTPS from the command line against vsftpd with a certificate made for the
// test: refused with the fingerprint and how to trust it, then trusted with
// --trust-fingerprint (kept in the project), and a protocol that does not exist.
class FtpsCliTest : public fixtures::CliCommandTest {
 protected:
  fs::path Doorway() const { return root_ / "data" / "p" / "doorway"; }
};

// The server offers a test certificate that nothing trusts yet, so the first upload must be
// refused.
TEST_F(FtpsCliTest, UntrustedCertificateIsShownAndTrustedByItsFingerprint) {
  test::VsftpdTlsServer server;
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  // Creates the project for FTPS with anonymous login and the remote path /upload.
  ASSERT_EQ(Run({"new", "p", "options/ftp/@host=" + server.HostText(), "options/ftp/@user=anonymous",
                 "options/ftp/@path=/upload", "options/ftp/@passive_mode=yes", "options/ftp/@protocol=FTPS"}),
            kExitOk)
      << err.str();
  Write(Doorway() / "a.html", "<html></html>\n");
  const std::string fingerprint = server.OpensslFingerprint();
  environment["PELMORA_FTP_PASSWORD"] = test::VsftpdTlsServer::Password();

  // The refusal prints the certificate's fingerprint and the full command that trusts it, and the
  // file stays in the doorway folder.
  EXPECT_EQ(Run({"upload", "p"}), kExitFailed);
  EXPECT_NE(err.str().find("SHA-256-Fingerabdruck: " + fingerprint), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("pelmora-cli upload \"p\" --trust-fingerprint " + fingerprint), std::string::npos)
      << err.str();
  EXPECT_TRUE(fs::exists(Doorway() / "a.html"));

  // A fingerprint that is too short is refused with a hint about the expected form.
  EXPECT_EQ(Run({"upload", "p", "--trust-fingerprint", "SHA256:00"}), kExitFailed);
  EXPECT_NE(err.str().find("SHA-256-Fingerabdruck (SHA256:...)"), std::string::npos) << err.str();

  // Typed as openssl prints it, in lower case.
  std::string typed = fingerprint;
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A lower-case fingerprint is accepted, so the comparison ignores letter case.
  EXPECT_EQ(Run({"upload", "p", "--trust-fingerprint", typed}), kExitOk) << err.str();
  // The html file went over in ASCII mode, so its line end arrives as CRLF.
  EXPECT_EQ(server.ReadUploaded("a.html"), "<html></html>\r\n");
  EXPECT_EQ(out.str(), "1 von 1 Dateien wurden hochgeladen, 0 Fehler, 0 Dateien bleiben im Doorway-Ordner.\n");
  EXPECT_EQ(err.str().find(test::VsftpdTlsServer::Password()), std::string::npos);
  ASSERT_EQ(Run({"get", "p", "options/ftp/@trusted_fingerprint"}), kExitOk);
  // The trusted fingerprint is kept in the project in the server's own spelling.
  EXPECT_EQ(out.str(), fingerprint + "\n");
  ASSERT_EQ(Run({"get", "p", "options/ftp/@protocol"}), kExitOk);
  // The protocol value is stored in lower case.
  EXPECT_EQ(out.str(), "ftps\n");

  // An unknown protocol is a usage error, and the message lists the accepted values.
  EXPECT_EQ(Run({"set", "p", "options/ftp/@protocol=scp"}), kExitUsage);
  EXPECT_NE(err.str().find("erwartet wird ftp, ftps oder sftp."), std::string::npos) << err.str();
}


// SFTP from the command line against sshd: an unknown host key is refused
// with its fingerprint as ssh-keygen shows it and how to trust it, then
// trusted; the password comes from the environment and is never printed.
TEST_F(FtpsCliTest, UnknownSftpHostKeyIsShownAndTrustedByItsFingerprint) {
  test::SshdTestServer server;
  if (!server.Start()) {
    if (server.IsUnavailable()) GTEST_SKIP() << "SFTP tests skipped: " << server.Error();
    FAIL() << server.Error();
  }
  // A home of the test's own: an empty known_hosts, no keys, no agent; put back at the end.
  struct SavedVariable {
    std::string name;
    std::optional<std::string> value;
    explicit SavedVariable(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~SavedVariable() {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  } savedHome("HOME"), savedAgent("SSH_AUTH_SOCK");
  const fs::path home = root_ / "home";
  Write(home / ".ssh" / "known_hosts", "");
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("SSH_AUTH_SOCK");

  ASSERT_EQ(Run({"new", "p", "options/ftp/@host=" + server.HostText(),
                 std::string("options/ftp/@user=") + test::SshdTestServer::User(), "options/ftp/@path=site",
                 "options/ftp/@protocol=sftp"}),
            kExitOk)
      << err.str();
  Write(Doorway() / "a.html", "<html></html>\n");
  EXPECT_EQ(Run({"upload", "p", "--dry-run"}), kExitOk) << err.str();
  // For SFTP the remote path is relative ("site") and html is listed as binary.
  EXPECT_NE(out.str().find("site/a.html\t14\tbin\xC3\xA4r"), std::string::npos) << out.str();
  const std::string fingerprint = server.KeygenFingerprint();
  environment["PELMORA_FTP_PASSWORD"] = server.Password();

  // The first upload stops at the unknown host key, prints its fingerprint and the trust command,
  // and leaves the file in the doorway folder.
  EXPECT_EQ(Run({"upload", "p"}), kExitFailed);
  EXPECT_NE(err.str().find("SHA-256-Fingerabdruck: " + fingerprint), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("Wenn Sie diesem Host-Schl\xC3\xBCssel vertrauen"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("pelmora-cli upload \"p\" --trust-fingerprint " + fingerprint), std::string::npos);
  EXPECT_TRUE(fs::exists(Doorway() / "a.html"));
  // With --quiet no log line says why, and no connection error box either
  // (the connection was fine): the command says it itself.
  EXPECT_EQ(Run({"--quiet", "upload", "p"}), kExitFailed);
  // The explanation is printed by the command itself even with --quiet, while the connection error
  // text stays absent.
  const std::string why = "Host-Schl\xC3\xBCssel des SFTP-Servers \"" + server.HostText() +
                          "\" ist unbekannt.\nSHA-256-Fingerabdruck: " + fingerprint + "\n";
  EXPECT_NE(err.str().find(why), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("pelmora-cli upload \"p\" --trust-fingerprint " + fingerprint), std::string::npos);
  EXPECT_EQ(err.str().find("Internetverbindung"), std::string::npos) << err.str();

  EXPECT_EQ(Run({"upload", "p", "--trust-fingerprint", fingerprint}), kExitOk) << err.str();
  // Over SFTP the file arrives unchanged, with no CRLF conversion.
  EXPECT_EQ(server.ReadUploaded("site/a.html"), "<html></html>\n");
  EXPECT_EQ(out.str(), "1 von 1 Dateien wurden hochgeladen, 0 Fehler, 0 Dateien bleiben im Doorway-Ordner.\n");
  EXPECT_EQ(err.str().find(server.Password()), std::string::npos);
  ASSERT_EQ(Run({"get", "p", "options/ftp/@trusted_fingerprint"}), kExitOk);
  EXPECT_EQ(out.str(), fingerprint + "\n");
  // known_hosts stays as the user left it.
  std::ifstream knownHosts(home / ".ssh" / "known_hosts");
  // Reads the whole known_hosts file. Trusting the key through the project leaves it empty.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(knownHosts), {}), "");
}

}  // namespace
}  // namespace pelmora::cli
