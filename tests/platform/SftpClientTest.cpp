// SFTP against a real OpenSSH sshd on 127.0.0.1 with a host key made for
// the test: logins, the host key rules, requests and their errors.

#include <gtest/gtest.h>

#include <libssh/sftp.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/SftpClient.h"
#include "platform/SshdTestServer.h"

namespace pelmora {
namespace {

using test::SshdTestServer;
namespace fs = std::filesystem;

// Each SFTP status goes through SftpStatusReplyCode and is compared with the FTP reply code
// expected for it. The status 99 is not one of the named ones and is expected to give 500. Each
// resulting code is then wrapped in a Reply error to check the retry rule.
TEST(SftpStatus, MapsToFtpReplyCodesThatKeepTheRetryRules) {
  struct Case {
    int status;
    int code;
  };
  for (const Case& c : {Case{SSH_FX_NO_SUCH_FILE, 550}, Case{SSH_FX_PERMISSION_DENIED, 550},
                        Case{SSH_FX_FAILURE, 550}, Case{SSH_FX_NO_SUCH_PATH, 550},
                        Case{SSH_FX_FILE_ALREADY_EXISTS, 550}, Case{SSH_FX_WRITE_PROTECT, 550},
                        Case{SSH_FX_OP_UNSUPPORTED, 502}, Case{SSH_FX_BAD_MESSAGE, 500}, Case{99, 500}}) {
    const int code = SftpStatusReplyCode(c.status);
    // Streaming the status names the case that broke when a mapping is wrong.
    EXPECT_EQ(code, c.code) << c.status;
    // A status is the server's final word: never worth a retry.
    EXPECT_FALSE(IsTransientFtpFailure(FtpError(FtpErrorKind::Reply, "x", code, std::to_string(code) + " x")));
  }
}

// One sshd runs per test. SetUp starts it, and it stops when server_ is destroyed. knownHosts_ is
// a file for this test alone, and Configure points every client at it. A subclass overrides
// PasswordLogin to start a server that takes keys only.
class SftpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start(PasswordLogin())) {
      // When sshd cannot run here (not installed, or not root), the test is skipped. Any other
      // start failure fails the test.
      if (server_.IsUnavailable()) GTEST_SKIP() << "SFTP tests skipped: " << server_.Error();
      FAIL() << server_.Error();
    }
    // Both the process id and the port go into the name, so test programs that run side by side
    // never write the same known_hosts file.
    knownHosts_ = fs::temp_directory_path() / ("pelmora-known-hosts-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(server_.Port()));
    // The file starts out listing the server's current host key, so most tests connect with no
    // trust setting. The host key tests overwrite it.
    WriteKnownHosts(server_.KnownHostsLine());
  }
  void TearDown() override {
    // The error_code overload keeps a file that is already gone from throwing in TearDown.
    std::error_code ignored;
    fs::remove(knownHosts_, ignored);
  }
  virtual bool PasswordLogin() const { return true; }

  // Each call truncates and rewrites the file. An empty text leaves the host unlisted.
  void WriteKnownHosts(const std::string& text) { std::ofstream(knownHosts_) << text; }

  // Neither the agent nor the keys of the user who runs the tests take part.
  void Configure(SftpClient& client, std::vector<fs::path> keys, const std::string& password = {}) {
    // Calling Configure again on the same client replaces each of these settings. The password
    // tests rely on this to switch credentials between two connects.
    client.SetHost(server_.HostText());
    client.SetUser(SshdTestServer::User());
    client.SetPassword(password);
    client.SetUseAgent(false);
    client.SetIdentityFiles(std::move(keys));
    client.SetKnownHostsFile(knownHosts_);
    // Ten seconds bounds each wait. The time-out tests set a shorter value after Configure.
    client.SetTimeout(std::chrono::seconds(10));
  }

  SshdTestServer server_;
  fs::path knownHosts_;
};

// After a key login the current directory is the upload folder that sshd forces with -d. Relative
// names resolve against it.
TEST_F(SftpClientTest, KeyLoginAndRequestsInTheLoginFolder) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.CurrentDirectory(), server_.UploadFolder().string());

  // No ASCII mode in SFTP: the bytes arrive as they are, in either type.
  const std::string page = "<html>\nzeile\r\nende\n";
  client.SetTransferType(FtpTransferType::Ascii);
  // The page mixes LF and CRLF line ends and is read back byte for byte from the server's disk.
  client.StoreData(page, "a.html");
  EXPECT_EQ(server_.ReadUploaded("a.html"), page);

  client.MakeDirectory("sub");
  client.ChangeDirectory("sub");
  EXPECT_EQ(client.CurrentDirectory(), (server_.UploadFolder() / "sub").string());
  const fs::path local = fs::temp_directory_path() / ("pelmora-sftp-local-" + std::to_string(::getpid()));
  const std::string big(100'000, 'x');  // more than one request's worth
  std::ofstream(local, std::ios::binary) << big;
  client.StoreFile(local, "big.bin");
  // An absolute path overwrites a.html in the upload folder while the current directory is sub.
  client.StoreData("replaced", server_.UploadFolder().string() + "/a.html");
  EXPECT_EQ(client.RetrieveToString("big.bin"), big);
  // From sub, "../a.html" resolves back to the upload folder, so the download gets the replaced
  // contents.
  client.RetrieveFile("../a.html", local);
  EXPECT_EQ(server_.ReadUploaded("a.html"), "replaced");
  std::ifstream in(local, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "replaced");
  fs::remove(local);

  // ReadUploaded returns "<missing>" when the file cannot be opened, which here shows the delete
  // took effect.
  client.DeleteFile(server_.UploadFolder().string() + "/sub/big.bin");
  EXPECT_EQ(server_.ReadUploaded("sub/big.bin"), "<missing>");
  client.Disconnect();
  EXPECT_FALSE(client.Connected());
}

// Each refusal must come as a permanent Reply error with code 550. The session must still work
// afterwards, as the last two checks show.
TEST_F(SftpClientTest, ServerRefusalsComeAsPermanentRepliesOnAUsableSession) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  // Returns the reply code of the FtpError the call throws, or 0 when it throws nothing, so a call
  // that wrongly succeeds fails the comparison with 550.
  const auto replyCode = [](const auto& call) {
    try {
      call();
    } catch (const FtpError& error) {
      EXPECT_EQ(error.Kind(), FtpErrorKind::Reply) << error.what();
      EXPECT_FALSE(IsTransientFtpFailure(error));
      return error.ReplyCode();
    }
    return 0;
  };
  EXPECT_EQ(replyCode([&] { client.RetrieveToString("missing.html"); }), 550);
  EXPECT_EQ(replyCode([&] { client.DeleteFile("missing.html"); }), 550);
  EXPECT_EQ(replyCode([&] { client.ChangeDirectory("missing"); }), 550);
  // The folder "missing" does not exist, so an upload into it is refused.
  EXPECT_EQ(replyCode([&] { client.StoreData("x", "missing/a.html"); }), 550);
  client.StoreData("x", "file");
  // "file" is a regular file, so changing into it and making a folder of that name are both
  // refused.
  EXPECT_EQ(replyCode([&] { client.ChangeDirectory("file"); }), 550);
  EXPECT_EQ(replyCode([&] { client.MakeDirectory("file"); }), 550);
  // The failed download left the local file alone.
  const fs::path local = fs::temp_directory_path() / ("pelmora-sftp-keep-" + std::to_string(::getpid()));
  std::ofstream(local) << "kept";
  EXPECT_EQ(replyCode([&] { client.RetrieveFile("missing.html", local); }), 550);
  std::ifstream in(local);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  fs::remove(local);
  EXPECT_TRUE(client.Connected());
  EXPECT_EQ(client.RetrieveToString("file"), "x");
}

TEST_F(SftpClientTest, PasswordLoginAndAWrongPasswordThatNoMessageShows) {
  SftpClient client;
  // With an empty key list and the test user's password, the login can only be by password.
  Configure(client, {}, server_.Password());
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Disconnect();

  const std::string wrong = "Geheim-falsch-4711";
  // The key path names a file that does not exist, so only the wrong password can be tried. The
  // error must name the user but never hold the password, in what() or in ReplyText().
  Configure(client, {server_.ClientKey().string() + ".missing"}, wrong);
  try {
    client.Connect();
    FAIL() << "a wrong password logged in";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Reply) << error.what();
    EXPECT_EQ(error.ReplyCode(), 530);
    EXPECT_FALSE(IsTransientFtpFailure(error));
    EXPECT_NE(std::string(error.what()).find(SshdTestServer::User()), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find(wrong), std::string::npos);
    EXPECT_EQ(error.ReplyText().find(wrong), std::string::npos);
  }
  EXPECT_FALSE(client.Connected());
}

// With an empty known_hosts the key is unknown. The error offers its fingerprint for trust, and
// RefusedKeyFingerprint stays empty because no listed key was contradicted.
TEST_F(SftpClientTest, UnknownHostKeyIsRefusedWithItsFingerprintUntilTrusted) {
  WriteKnownHosts("");
  const std::string fingerprint = server_.KeygenFingerprint();
  // rfind from position 0 is a prefix check.
  ASSERT_EQ(fingerprint.rfind("SHA256:", 0), 0u) << fingerprint;
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  try {
    client.Connect();
    FAIL() << "an unknown host key was taken";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Certificate) << error.what();
    EXPECT_EQ(error.CertificateFingerprint(), fingerprint);  // what ssh-keygen -l shows the user
    EXPECT_EQ(error.RefusedKeyFingerprint(), "");
  }
  EXPECT_FALSE(client.Connected());

  client.SetTrustedFingerprint(fingerprint);
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Disconnect();
  // The same digest written as openssl would is the same trust.
  client.SetTrustedFingerprint(*NormalizeCertificateFingerprint(
      "SHA256:" + [&] {
        // Rebuilds the same digest as "SHA256:" followed by uppercase hex, two digits per byte
        // (high nibble, then low). After normalizing, it must be taken as the same trust as the
        // base64 form.
        const std::string digest = *FingerprintDigest(fingerprint);
        std::string hex;
        for (unsigned char c : digest) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
        return hex;
      }()));
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Disconnect();
  // Trusting by fingerprint never writes known_hosts.
  std::ifstream in(knownHosts_);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
}

// A restart makes a new host key on the same port. Three setups must then be refused, with the new
// key named as refused and nothing offered for trust. A fourth, where known_hosts lists the
// current key, is accepted.
TEST_F(SftpClientTest, ChangedOrMismatchedHostKeyIsRefusedAndNotOfferedForTrust) {
  const std::string oldKnown = server_.KnownHostsLine();
  const std::string oldFingerprint = server_.KeygenFingerprint();
  ASSERT_TRUE(server_.Restart()) << server_.Error();  // a new host key on the same port
  const std::string newFingerprint = server_.KeygenFingerprint();
  ASSERT_NE(newFingerprint, oldFingerprint);

  // Shared check: a Certificate error, no fingerprint offered, the new key's fingerprint reported
  // as refused, and no session left open.
  const auto expectRefused = [&](SftpClient& client) {
    try {
      client.Connect();
      ADD_FAILURE() << "a refused host key was taken";
    } catch (const FtpError& error) {
      EXPECT_EQ(error.Kind(), FtpErrorKind::Certificate) << error.what();
      EXPECT_EQ(error.CertificateFingerprint(), "");
      EXPECT_EQ(error.RefusedKeyFingerprint(), newFingerprint);
    }
    EXPECT_FALSE(client.Connected());
  };
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  // known_hosts lists the old key: refused, even with the new one trusted.
  WriteKnownHosts(oldKnown);
  expectRefused(client);
  // A known_hosts mismatch wins over a trusted fingerprint even when that fingerprint matches the
  // new key.
  client.SetTrustedFingerprint(newFingerprint);
  expectRefused(client);
  // Not listed, but the trusted fingerprint is another key's.
  WriteKnownHosts("");
  client.SetTrustedFingerprint(oldFingerprint);
  expectRefused(client);
  // Listed as it is now: taken whatever the trusted fingerprint says.
  WriteKnownHosts(server_.KnownHostsLine());
  client.Connect();
  EXPECT_TRUE(client.Connected());
}

// Once sshd's session processes are killed, the next request must fail as a transient Connection
// error and leave the client disconnected. A new Connect on the same client then works.
TEST_F(SftpClientTest, BrokenConnectionIsTransientAndANewSessionWorks) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  client.StoreData("1", "one.html");
  server_.KillSessions();
  // Gives the killed session time to close the connection before the next request.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  try {
    client.StoreData("2", "two.html");
    FAIL() << "stored over a killed session";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Connection) << error.what();
    EXPECT_TRUE(IsTransientFtpFailure(error));
  }
  EXPECT_FALSE(client.Connected());
  client.Connect();
  client.StoreData("2", "two.html");
  EXPECT_EQ(server_.ReadUploaded("two.html"), "2");
}

TEST_F(SftpClientTest, HangingServerFailsAfterTheTimeOut) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  // Set after Configure, so it replaces the ten seconds set there.
  client.SetTimeout(std::chrono::milliseconds(1500));
  client.Connect();
  // SIGSTOP freezes the session processes, so the request gets no answer. Either a Timeout or a
  // Connection error is accepted.
  server_.SignalSessions(SIGSTOP);
  const auto start = std::chrono::steady_clock::now();
  try {
    client.StoreData("x", "a.html");
    ADD_FAILURE() << "stored on a stopped server";
  } catch (const FtpError& error) {
    EXPECT_TRUE(error.Kind() == FtpErrorKind::Timeout || error.Kind() == FtpErrorKind::Connection) << error.what();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  server_.SignalSessions(SIGCONT);
  // Ten seconds is far above the 1.5 second time-out, so passing shows the client gave up rather
  // than waiting for the server.
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_FALSE(client.Connected());
}

// A window that removes files keeps its events going through the hook: it
// runs on the calling thread while a request waits for a slow server, and
// neither the time-out nor an abort waits for the server.
TEST_F(SftpClientTest, WaitHookRunsOnTheCallingThreadWhileARequestWaits) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  // The hook records whether any of its calls ran on a thread other than this one.
  const auto caller = std::this_thread::get_id();
  int calls = 0;
  bool elsewhere = false;
  client.SetWaitHook([&] {
    ++calls;
    if (std::this_thread::get_id() != caller) elsewhere = true;
  });
  server_.SignalSessions(SIGSTOP);
  // Resumes the server after 400 ms. StoreData waits at least that long, and at least four hook
  // calls are expected over that wait.
  std::thread resume([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    server_.SignalSessions(SIGCONT);
  });
  client.StoreData("slow", "slow.html");
  resume.join();
  EXPECT_GE(calls, 4);
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(server_.ReadUploaded("slow.html"), "slow");
  EXPECT_EQ(client.RetrieveToString("slow.html"), "slow");
  client.Disconnect();
}

// Ends a wait on a stopped server in three ways, each with a new client. Every one must end within
// 3 seconds, after at least four hook calls, and leave the client disconnected.
TEST_F(SftpClientTest, AbortAndTimeOutEndAWaitWhileTheHookRuns) {
  enum class End { AbortFromHook, AbortFromOtherThread, TimeOut };
  for (const End end : {End::AbortFromHook, End::AbortFromOtherThread, End::TimeOut}) {
    SCOPED_TRACE(static_cast<int>(end));
    SftpClient client;
    Configure(client, {server_.ClientKey()});
    // Only the TimeOut case gets 1 second. The abort cases get 10 seconds, so within 3 seconds
    // only the abort can end their wait.
    client.SetTimeout(end == End::TimeOut ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(10000));
    client.Connect();
    int calls = 0;
    client.SetWaitHook([&] {
      // The abort comes from inside the hook on its fourth call, on the thread that waits.
      if (++calls == 4 && end == End::AbortFromHook) client.Abort();
    });
    server_.SignalSessions(SIGSTOP);
    std::thread aborter;
    if (end == End::AbortFromOtherThread) {
      // Aborts from another thread 300 ms into the wait, while the hook keeps running on the
      // waiting thread.
      aborter = std::thread([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Abort();
      });
    }
    const auto start = std::chrono::steady_clock::now();
    try {
      client.MakeDirectory("stopped");
      ADD_FAILURE() << "made a folder on a stopped server";
    } catch (const FtpError& error) {
      if (end == End::TimeOut) {
        EXPECT_TRUE(error.Kind() == FtpErrorKind::Timeout || error.Kind() == FtpErrorKind::Connection) << error.what();
      } else {
        EXPECT_EQ(error.Kind(), FtpErrorKind::Aborted) << error.what();
      }
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // The aborter is joined before the next round, so it never outlives the client it refers to.
    if (aborter.joinable()) aborter.join();
    server_.SignalSessions(SIGCONT);
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_GE(calls, 4);
    EXPECT_FALSE(client.Connected());
  }
}

// Connected() must notice the killed session by itself, with no request made.
TEST_F(SftpClientTest, ConnectedNoticesAServerThatWentAway) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  server_.KillSessions();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(client.Connected());
}

// After Abort every request fails as Aborted and the client is disconnected. Connect works again
// only after ClearAbort.
TEST_F(SftpClientTest, AbortEndsTheSessionUntilCleared) {
  SftpClient client;
  Configure(client, {server_.ClientKey()});
  client.Connect();
  client.Abort();
  try {
    client.StoreData("x", "a.html");
    FAIL() << "stored after an abort";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.Kind(), FtpErrorKind::Aborted) << error.what();
  }
  EXPECT_FALSE(client.Connected());
  client.ClearAbort();
  client.Connect();
  client.StoreData("x", "a.html");
  EXPECT_EQ(server_.ReadUploaded("a.html"), "x");
}

// A server that takes keys only: the password opens the protected key.
class SftpKeyOnlyTest : public SftpClientTest {
 protected:
  // The fixture then starts sshd with PasswordAuthentication no.
  bool PasswordLogin() const override { return false; }
};

// The protected key's passphrase is the test user's password, so the password given to Configure
// must unlock the key on a server that refuses passwords.
TEST_F(SftpKeyOnlyTest, PasswordServesAsTheKeyPassphrase) {
  SftpClient client;
  Configure(client, {server_.ProtectedKey()}, server_.Password());
  client.Connect();
  EXPECT_TRUE(client.Connected());
  client.Disconnect();

  // Without it the key stays locked (never asked for on a terminal): refused.
  Configure(client, {server_.ProtectedKey()}, "");
  try {
    client.Connect();
    FAIL() << "logged in with a locked key";
  } catch (const FtpError& error) {
    // Only the reply code is checked: 530, the same as for a wrong password.
    EXPECT_EQ(error.ReplyCode(), 530) << error.what();
  }
}

}  // namespace
}  // namespace pelmora
