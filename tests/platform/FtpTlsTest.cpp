// Explicit FTPS against a real vsftpd with TLS on 127.0.0.1 and a certificate
// made for the test, which no system store trusts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/FtpClient.h"
#include "platform/FtpTls.h"
#include "platform/VsftpdTlsServer.h"

namespace pelmora {
namespace {

using test::VsftpdTlsServer;

// The canonical form is "SHA256:" followed by 32 upper-case hex pairs joined by colons. Accepted:
// bare lower-case hex, and a prefix in either case. Refused: empty text, a prefix alone, 62 or 66
// hex digits, a SHA1 prefix, and a non-hex letter in 64 characters.
TEST(CertificateFingerprint, NormalizesTheFormsAUserTypes) {
  const std::string canonical =
      "SHA256:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF";
  const std::string bare = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  for (const std::string& text : {canonical, bare, "sha256:" + bare, "SHA256:" + canonical.substr(7)}) {
    EXPECT_EQ(NormalizeCertificateFingerprint(text), canonical) << text;
  }
  for (const std::string& text : {std::string(), std::string("SHA256:"), bare.substr(2), bare + "00",
                                  "SHA1:" + bare, bare.substr(1) + "g"}) {
    EXPECT_EQ(NormalizeCertificateFingerprint(text), std::nullopt) << text;
  }
}

TEST(CertificateFingerprint, TakesTheOpenSshFormAndComparesAcrossForms) {
  // The same digest as ssh-keygen -l prints it and as openssl does.
  const std::string openssh = "SHA256:ASNFZ4mrze8BI0VniavN7wEjRWeJq83vASNFZ4mrze8";
  const std::string hex =
      "SHA256:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF";
  // The base64 form stays base64 rather than being turned into hex. Trailing "=" padding is
  // dropped and the prefix is upper-cased.
  EXPECT_EQ(NormalizeCertificateFingerprint(openssh), openssh);
  EXPECT_EQ(NormalizeCertificateFingerprint(openssh + "="), openssh);
  EXPECT_EQ(NormalizeCertificateFingerprint("sha256:" + openssh.substr(7)), openssh);
  EXPECT_TRUE(SameFingerprint(openssh, hex));
  EXPECT_TRUE(SameFingerprint(hex, NormalizeCertificateFingerprint(openssh).value()));
  EXPECT_FALSE(SameFingerprint(openssh, "SHA256:ASNFZ4mrze8BI0VniavN7wEjRWeJq83vASNFZ4mrze0"));
  // Two texts that are not fingerprints never compare equal, not even to each other.
  EXPECT_FALSE(SameFingerprint("", ""));
  // Base64 needs its prefix; wrong length, letters outside base64 and stray
  // low bits (no 32-byte digest prints so) are refused.
  for (const std::string& text : {openssh.substr(7), openssh.substr(0, 49), openssh + "AA", "SHA256:" +
                                  std::string(42, 'A') + "!", "SHA256:" + std::string(42, 'A') + "B"}) {
    EXPECT_EQ(NormalizeCertificateFingerprint(text), std::nullopt) << text;
  }
}

class FtpTlsTest : public ::testing::Test {
 protected:
  // When vsftpd cannot be started at all, the test is skipped. Any other start failure fails the
  // test.
  void SetUp() override {
    if (!server_.Start()) {
      if (server_.IsUnavailable()) GTEST_SKIP() << "FTPS tests skipped: " << server_.Error();
      FAIL() << server_.Error();
    }
  }

  // Turns on explicit TLS and trusts only the given fingerprint. The trace keeps every line, and
  // sent commands begin with "> ".
  void Configure(FtpClient& client, const std::string& trusted) {
    client.SetHost(server_.HostText());
    client.SetUser(VsftpdTlsServer::User());
    client.SetPassword(VsftpdTlsServer::Password());
    client.SetTls(FtpTlsSettings{true, trusted});
    client.SetTimeout(std::chrono::seconds(10));
    client.SetTrace([this](const std::string& line) { trace_.push_back(line); });
  }

  // Matches whole trace lines exactly.
  bool Traced(const std::string& line) const {
    return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
  }

  VsftpdTlsServer server_;
  std::vector<std::string> trace_;
};

// An empty trusted fingerprint trusts nothing. AUTH TLS is traced but no USER line is, so the
// certificate is checked before any credentials leave the client.
TEST_F(FtpTlsTest, UntrustedCertificateIsRefusedWithItsFingerprintBeforeTheLogin) {
  FtpClient client;
  Configure(client, "");
  try {
    client.Connect();
    FAIL() << "connected despite an untrusted certificate";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Certificate) << error.what();
    EXPECT_EQ(error.CertificateFingerprint(), server_.OpensslFingerprint());
    EXPECT_NE(std::string(error.what()).find(server_.OpensslFingerprint()), std::string::npos) << error.what();
  }
  EXPECT_FALSE(client.Connected());
  EXPECT_TRUE(Traced("> AUTH TLS"));
  for (const std::string& line : trace_) {
    EXPECT_EQ(line.rfind("> USER", 0), std::string::npos) << "login sent to an untrusted server: " << line;
  }
}

TEST_F(FtpTlsTest, TrustedFingerprintCarriesTransfersInBothModes) {
  // 300000 bytes need many TLS records, in both passive and active mode.
  const std::string content(300000, 'x');
  for (bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    FtpClient client;
    Configure(client, server_.OpensslFingerprint());
    client.SetPassive(passive);
    ASSERT_NO_THROW(client.Connect());
    // PBSZ 0 and PROT P must be sent so that the data connections are encrypted too.
    EXPECT_TRUE(Traced("> PBSZ 0"));
    EXPECT_TRUE(Traced("> PROT P"));
    client.ChangeDirectory("upload");
    // Several transfers: each data connection resumes the control session,
    // which vsftpd insists on.
    const std::string name = passive ? "p.html" : "a.html";
    client.StoreData(content, name);
    client.StoreData("<p>short</p>", "second-" + name);
    EXPECT_EQ(server_.ReadUploaded(name), content);
    EXPECT_EQ(server_.ReadUploaded("second-" + name), "<p>short</p>");
    EXPECT_EQ(client.RetrieveToString(name), content);
    client.DeleteFile(name);
    // The file is read on the server side, and "<missing>" shows that the delete took effect
    // there.
    EXPECT_EQ(server_.ReadUploaded(name), "<missing>");
    EXPECT_TRUE(client.Connected());
    client.Disconnect();
  }
}

TEST_F(FtpTlsTest, ChangedCertificateIsRefusedAgain) {
  const std::string trusted = server_.OpensslFingerprint();
  // The restarted server has a new certificate. The old fingerprint must now be refused, and the
  // error must report the new one.
  ASSERT_TRUE(server_.Restart()) << server_.Error();
  const std::string changed = server_.OpensslFingerprint();
  ASSERT_NE(changed, trusted);
  FtpClient client;
  Configure(client, trusted);
  try {
    client.Connect();
    FAIL() << "connected to a server whose certificate changed";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Certificate) << error.what();
    EXPECT_EQ(error.CertificateFingerprint(), changed);
  }
}

}  // namespace
}  // namespace pelmora
