// The FTP client against a real FTP server process on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/FtpClient.h"
#include "platform/FtpTestServer.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::FtpTestServer;

// Binary mode, so CR LF and other bytes come back exactly as stored.
std::string ReadLocal(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of this statement, so the file is complete before the
// caller goes on.
void WriteLocal(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every error a test sees is checked for the password (when given) on the way.
template <class Call>
FtpError ExpectFtpError(Call call, const std::string& password) {
  try {
    call();
  } catch (const FtpError& error) {
    // With no password to look for, nothing is searched: finding an empty string would always
    // match at position 0.
    if (password.empty()) return error;
    EXPECT_EQ(std::string(error.what()).find(password), std::string::npos) << error.what();
    EXPECT_EQ(error.ReplyText().find(password), std::string::npos) << error.ReplyText();
    return error;
  }
  // A call that returns normally fails the test; the placeholder of kind Usage only lets the
  // caller's own checks run on something.
  ADD_FAILURE() << "no FtpError";
  return FtpError(FtpErrorKind::Usage, "none");
}

class FtpSession {
 public:
  // Every line the client traces lands in trace, so tests can check what was sent ("> ") and
  // received ("< "); the 10 second timeout keeps a fault from hanging the suite.
  explicit FtpSession(const FtpTestServer& server, bool passive = true) {
    client.SetHost(server.HostText());
    client.SetUser(server.User());
    client.SetPassword(server.Password());
    client.SetPassive(passive);
    client.SetTimeout(10s);
    client.SetTrace([this](const std::string& line) { trace.push_back(line); });
  }
  FtpClient client;
  std::vector<std::string> trace;
};

class FtpClientTest : public ::testing::Test {
 protected:
  // If the server cannot start, the test stops here with the server's error text.
  void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Error(); }
  FtpTestServer server_;
};

TEST_F(FtpClientTest, LogsInAndOutAndMasksThePasswordInTheTrace) {
  FtpSession session(server_);
  session.client.Connect();
  EXPECT_TRUE(session.client.Connected());
  session.client.Disconnect();
  EXPECT_FALSE(session.client.Connected());
  bool sawPass = false;
  for (const std::string& line : session.trace) {
    EXPECT_EQ(line.find(server_.Password()), std::string::npos) << line;
    // The password command is traced with "***" in place of the password.
    sawPass = sawPass || line == "> PASS ***";
  }
  EXPECT_TRUE(sawPass);
  // The sent QUIT is the last traced line.
  EXPECT_EQ(session.trace.back(), "> QUIT");
}

TEST_F(FtpClientTest, FailedLoginCarriesTheReplyButNotThePassword) {
  FtpSession session(server_);
  // Checking that this wrong password never shows up covers the error text, the reply text and the
  // trace.
  const std::string wrong = server_.Password() + "-wrong";
  session.client.SetPassword(wrong);
  FtpError error = ExpectFtpError([&] { session.client.Connect(); }, wrong);
  EXPECT_EQ(error.Kind(), FtpErrorKind::Reply);
  // 530 is the refused login; the message holds the code and the user name, but no password.
  EXPECT_EQ(error.ReplyCode(), 530);
  EXPECT_NE(std::string(error.what()).find("530"), std::string::npos);
  EXPECT_NE(std::string(error.what()).find(server_.User()), std::string::npos);
  EXPECT_FALSE(session.client.Connected());
  for (const std::string& line : session.trace) EXPECT_EQ(line.find(wrong), std::string::npos) << line;
}

TEST_F(FtpClientTest, UnreachableHostAndBadHostTextFail) {
  FtpSession session(server_);
  // With the port closed, Connect fails as a Connection error.
  server_.Stop();  // its port is now closed
  EXPECT_EQ(ExpectFtpError([&] { session.client.Connect(); }, "").Kind(), FtpErrorKind::Connection);
  // Port 99999 is above 65535, so the host text itself is refused, as a Usage error.
  session.client.SetHost("127.0.0.1:99999");
  EXPECT_EQ(ExpectFtpError([&] { session.client.Connect(); }, "").Kind(), FtpErrorKind::Usage);
  // Asking for the directory with no session is a Connection error, not a send on a dead socket.
  EXPECT_EQ(ExpectFtpError([&] { session.client.CurrentDirectory(); }, "").Kind(), FtpErrorKind::Connection);
}

TEST_F(FtpClientTest, DirectoriesPwdCwdMkd) {
  FtpSession session(server_);
  FtpClient& ftp = session.client;
  ftp.Connect();
  EXPECT_EQ(ftp.CurrentDirectory(), "/");
  ftp.MakeDirectory("/a");
  // The client must undo the doubled quote, as the next check shows.
  ftp.MakeDirectory("/a/b \"q\"");  // a quote in the name comes back doubled in the PWD reply
  ftp.ChangeDirectory("/a/b \"q\"");
  EXPECT_EQ(ftp.CurrentDirectory(), "/a/b \"q\"");
  EXPECT_TRUE(std::filesystem::is_directory(server_.Root() / "a" / "b \"q\""));

  // 550 for an existing folder; the reply text is kept for the user.
  FtpError exists = ExpectFtpError([&] { ftp.MakeDirectory("/a"); }, server_.Password());
  EXPECT_EQ(exists.Kind(), FtpErrorKind::Reply);
  EXPECT_EQ(exists.ReplyCode(), 550);
  EXPECT_FALSE(exists.ReplyText().empty());
  FtpError missing = ExpectFtpError([&] { ftp.ChangeDirectory("/no/such"); }, server_.Password());
  EXPECT_EQ(missing.ReplyCode(), 550);
  // A negative reply leaves the session usable.
  EXPECT_TRUE(ftp.Connected());
  EXPECT_EQ(ftp.CurrentDirectory(), "/a/b \"q\"");
  // A line break in a name would become a second command; it is refused.
  EXPECT_EQ(ExpectFtpError([&] { ftp.MakeDirectory("x\r\nDELE y"); }, "").Kind(), FtpErrorKind::Usage);
}

// Latin-1 <-> UTF-8 is enough for the names below (the program converts
// Windows-1252, of which Latin-1 letters are a part).
FtpNameCodec Latin1Codec() {
  // toUtf8 turns each byte of 0x80 or more into two: 0xC0 | (c >> 6), then 0x80 | (c & 0x3F); 0xE4
  // becomes 0xC3 0xA4.
  FtpNameCodec codec;
  codec.toUtf8 = [](std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  };
  codec.fromUtf8 = [](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // Only a lead byte from 0xC0 to 0xDF with a byte after it is joined; toUtf8 above only ever
      // makes such pairs, and anything else passes through unchanged.
      if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
        // The pre-increment consumes the continuation byte so the loop does not emit it again.
        out.push_back(static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F)));
      } else {
        out.push_back(static_cast<char>(c));
      }
    }
    return out;
  };
  return codec;
}

// The server announces UTF8: names outside ASCII go out in UTF-8 after the
// switch is asked for, and PWD comes back in the program's text. A session
// with plain names alone never asks FEAT.
TEST_F(FtpClientTest, NamesOutsideAsciiGoInUtf8WhenTheServerAnnouncesIt) {
  FtpSession session(server_);
  FtpClient& ftp = session.client;
  ftp.SetNameCodec(Latin1Codec());
  ftp.Connect();
  ftp.MakeDirectory("/plain");
  ftp.ChangeDirectory("/plain");
  EXPECT_EQ(ftp.CurrentDirectory(), "/plain");
  auto count = [&](const std::string& line) {
    return std::count(session.trace.begin(), session.trace.end(), line);
  };
  // Plain names never make the client ask the server about UTF8.
  EXPECT_EQ(count("> FEAT"), 0);

  const std::string folder = "/\xE4rger";
  const std::string name = std::string("gr\xFC\xDF") + "e.txt";
  ftp.MakeDirectory(folder);
  ftp.ChangeDirectory(folder);
  EXPECT_EQ(ftp.CurrentDirectory(), folder);
  ftp.StoreData("inhalt", name);
  // On disk the names hold the codec's UTF-8 bytes, two for each letter outside ASCII.
  EXPECT_EQ(server_.ReadFile(std::string("\xC3\xA4rger/gr\xC3\xBC\xC3\x9F") + "e.txt"), "inhalt");
  EXPECT_EQ(ftp.RetrieveToString(folder + "/" + name), "inhalt");
  ftp.DeleteFile(name);
  EXPECT_TRUE(std::filesystem::is_empty(server_.Root() / "\xC3\xA4rger"));
  // FEAT and OPTS went out once each although several non-ASCII names followed, so the answer is
  // kept for the whole session.
  EXPECT_EQ(count("> FEAT"), 1);
  EXPECT_EQ(count("> OPTS UTF8 ON"), 1);
}

TEST(FtpClientReadOnly, MkdAndStorInAReadOnlyFolderFailWithTheReply) {
  FtpTestServer::Options options;
  // Writes inside this folder are refused by the server; the checks show each refusal is a 550
  // reply and the session stays up.
  options.read_only_folder = "locked";
  FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  FtpSession session(server);
  session.client.Connect();
  session.client.ChangeDirectory("/locked");
  FtpError mkd = ExpectFtpError([&] { session.client.MakeDirectory("sub"); }, server.Password());
  EXPECT_EQ(mkd.ReplyCode(), 550);
  FtpError stor = ExpectFtpError([&] { session.client.StoreData("x", "file.txt"); }, server.Password());
  EXPECT_EQ(stor.ReplyCode(), 550);
  EXPECT_FALSE(std::filesystem::exists(server.Root() / "locked" / "sub"));
  EXPECT_TRUE(session.client.Connected());
}

// Transfers in both data connection modes.
class FtpTransferTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FtpTestServer::Options options;
    options.ascii_raw = true;  // the file on disk shows exactly what went over the wire
    server_ = std::make_unique<FtpTestServer>(options);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    // The parameter picks passive (true) or active (false) data connections, as the suite's name
    // generator spells out.
    session_ = std::make_unique<FtpSession>(*server_, GetParam());
    session_->client.Connect();
    // The local folder sits beside the server root; TearDown removes it, the server object its own
    // root.
    local_ = server_->Root().parent_path() / (server_->Root().filename().string() + "-local");
    std::filesystem::create_directories(local_);
  }
  void TearDown() override { std::filesystem::remove_all(local_); }

  std::unique_ptr<FtpTestServer> server_;
  std::unique_ptr<FtpSession> session_;
  std::filesystem::path local_;
};

TEST_P(FtpTransferTest, StoreBinaryKeepsEveryByteAndReplaces) {
  FtpClient& ftp = session_->client;
  std::string binary;
  // Multiplying by 7, odd and so coprime to 256, cycles through every byte value, zero, CR and LF
  // included, which a text-mode transfer would change.
  for (int i = 0; i < 300000; ++i) binary.push_back(static_cast<char>((i * 7) % 256));
  WriteLocal(local_ / "big.bin", binary);
  // The old 500000 bytes outnumber the new 300000, so a store that did not truncate would leave a
  // tail.
  server_->WriteFile("big.bin", std::string(500000, 'o'));  // longer old content must go
  ftp.SetTransferType(FtpTransferType::Binary);
  ftp.StoreFile(local_ / "big.bin", "big.bin");
  EXPECT_EQ(server_->ReadFile("big.bin"), binary);
  // Storing empty data must still create a zero-length file.
  ftp.StoreData("", "empty.bin");
  EXPECT_EQ(server_->ReadFile("empty.bin"), "");
  EXPECT_EQ(ftp.RetrieveToString("big.bin"), binary);
}

TEST_P(FtpTransferTest, AsciiSendsCrLfAndRetrieveGivesLocalLineEnds) {
  FtpClient& ftp = session_->client;
  ftp.MakeDirectory("/web");
  ftp.ChangeDirectory("/web");
  ftp.SetTransferType(FtpTransferType::Ascii);
  EXPECT_EQ(ftp.TransferType(), FtpTransferType::Ascii);
  // Mixes LF-only, CR LF, a lone CR and a byte above 0x7F.
  WriteLocal(local_ / "page.htm", "<p>unix\n<p>dos\r\n<p>cr\ronly\xE4\n");
  ftp.StoreFile(local_ / "page.htm", "page.htm");
  // The upload turns LF and CR LF into CR LF, and leaves the lone CR and the high byte alone.
  EXPECT_EQ(server_->ReadFile("web/page.htm"), "<p>unix\r\n<p>dos\r\n<p>cr\ronly\xE4\r\n");

  // By default a download gives LF line ends; after SetLocalLineEnd(CrLf) the file keeps CR LF.
  EXPECT_EQ(ftp.RetrieveToString("page.htm"), "<p>unix\n<p>dos\n<p>cr\ronly\xE4\n");
  ftp.SetLocalLineEnd(FtpLocalLineEnd::CrLf);
  ftp.RetrieveFile("/web/page.htm", local_ / "copy.htm");
  EXPECT_EQ(ReadLocal(local_ / "copy.htm"), "<p>unix\r\n<p>dos\r\n<p>cr\ronly\xE4\r\n");
}

TEST_P(FtpTransferTest, RetrieveFileReplacesOnlyOnSuccessAndDeleteRemoves) {
  FtpClient& ftp = session_->client;
  server_->WriteFile("dir/data.bin", "new content");
  WriteLocal(local_ / "target", "old");
  ftp.RetrieveFile("/dir/data.bin", local_ / "target");
  EXPECT_EQ(ReadLocal(local_ / "target"), "new content");

  // The failed download leaves the old target untouched, and the directory count below shows no
  // partial file beside it.
  FtpError missing = ExpectFtpError([&] { ftp.RetrieveFile("/dir/none.bin", local_ / "target"); }, server_->Password());
  EXPECT_EQ(missing.ReplyCode(), 550);
  EXPECT_EQ(ReadLocal(local_ / "target"), "new content");
  // No partial file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local_), {}), 1);

  ftp.DeleteFile("/dir/data.bin");
  EXPECT_FALSE(std::filesystem::exists(server_->Root() / "dir" / "data.bin"));
  // Deleting the same file again gets 550.
  EXPECT_EQ(ExpectFtpError([&] { ftp.DeleteFile("/dir/data.bin"); }, server_->Password()).ReplyCode(), 550);
  // A missing local file fails before anything is sent.
  EXPECT_EQ(ExpectFtpError([&] { ftp.StoreFile(local_ / "absent", "x"); }, "").Kind(), FtpErrorKind::Local);
  EXPECT_TRUE(ftp.Connected());
}

TEST_P(FtpTransferTest, ManyFilesOverOneSession) {
  FtpClient& ftp = session_->client;
  // Fifty stores over one control connection; every seventh file, 0 to 49, is checked.
  for (int i = 0; i < 50; ++i) ftp.StoreData("file " + std::to_string(i), "f" + std::to_string(i));
  for (int i = 0; i < 50; i += 7) EXPECT_EQ(server_->ReadFile("f" + std::to_string(i)), "file " + std::to_string(i));
}

// Names the instances Passive and Active instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, FtpTransferTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpClientFailures, ADroppedTransferFailsAndTheNextConnectWorks) {
  FtpTestServer::Options options;
  // The server cuts each data connection after 64 KiB; the 1 MiB download and 4 MiB upload both
  // pass that mark, in both modes.
  options.drop_after_bytes = 64 * 1024;
  FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  server.WriteFile("big.bin", std::string(1 << 20, 'b'));
  for (bool passive : {true, false}) {
    FtpSession session(server, passive);
    session.client.Connect();
    FtpError download = ExpectFtpError([&] { session.client.RetrieveToString("big.bin"); }, server.Password());
    EXPECT_EQ(download.Kind(), FtpErrorKind::Connection) << download.what();
    // A broken transfer ends the whole session, yet the same client connects again right after.
    EXPECT_FALSE(session.client.Connected());

    session.client.Connect();
    FtpError upload =
        ExpectFtpError([&] { session.client.StoreData(std::string(4 << 20, 'u'), "up.bin"); }, server.Password());
    EXPECT_EQ(upload.Kind(), FtpErrorKind::Connection) << upload.what();
    EXPECT_FALSE(session.client.Connected());
  }
}

TEST(FtpClientFailures, ASilentServerTimesOutInsteadOfHanging) {
  FtpTestServer::Options options;
  // The server never answers PWD, so the reply wait can only end by timeout or abort.
  options.mute_command = "PWD";
  FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  FtpSession session(server);
  session.client.SetTimeout(300ms);
  int hookCalls = 0;
  // The hook runs while the client waits; at least two calls show it runs repeatedly within one
  // wait, not once.
  session.client.SetWaitHook([&] { ++hookCalls; });
  session.client.Connect();
  const auto start = std::chrono::steady_clock::now();
  FtpError error = ExpectFtpError([&] { session.client.CurrentDirectory(); }, server.Password());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error.Kind(), FtpErrorKind::Timeout);
  // The 300 ms timeout must be waited out, within a slack of 250 ms to 5 s.
  EXPECT_GE(waited, 250ms);
  EXPECT_LT(waited, 5s);
  EXPECT_GE(hookCalls, 2);  // the waiting caller got its turns
  // A timeout also drops the connection.
  EXPECT_FALSE(session.client.Connected());
}

TEST(FtpClientFailures, AbortFromAnotherThreadEndsABlockedCallAtOnce) {
  FtpTestServer::Options options;
  options.mute_command = "PWD";
  FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  FtpSession session(server);
  session.client.SetTimeout(60s);
  session.client.Connect();
  const auto start = std::chrono::steady_clock::now();
  // The 60 s timeout is far off, so ending in under 5 s can only come from this Abort.
  std::thread aborter([&] {
    std::this_thread::sleep_for(200ms);
    session.client.Abort();
  });
  FtpError error = ExpectFtpError([&] { session.client.CurrentDirectory(); }, server.Password());
  aborter.join();
  EXPECT_EQ(error.Kind(), FtpErrorKind::Aborted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(session.client.Connected());
  // Aborted stays aborted until cleared.
  EXPECT_EQ(ExpectFtpError([&] { session.client.Connect(); }, "").Kind(), FtpErrorKind::Aborted);
  // After ClearAbort the same client can connect again.
  session.client.ClearAbort();
  session.client.Connect();
  EXPECT_TRUE(session.client.Connected());
}

TEST(FtpClientServer, MultiLineGreetingIsRead) {
  FtpTestServer::Options options;
  // The first traced line is the "220-" continuation form; a working PWD afterwards shows the
  // greeting was read to its end.
  options.multi_line_banner = true;
  FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  FtpSession session(server);
  session.client.Connect();
  EXPECT_EQ(session.client.CurrentDirectory(), "/");
  ASSERT_FALSE(session.trace.empty());
  EXPECT_EQ(session.trace.front().rfind("< 220-", 0), 0u) << session.trace.front();
}

TEST(FtpClientProxy, UserSiteAndUserPassThroughAProxyThatTakesTheCombinedLogin) {
  // The proxy sees the combined names; the test server stands in for it by
  // knowing those names as users.
  FtpTestServer::Options options;
  // One account per combined login form the proxy may see; the second joins the proxy user and
  // both passwords with '@'.
  options.extra_users = {{"bob@ftp.example.com", "bobs-secret"}, {"bob@pu@ftp.example.com", "bobs-secret@proxy-secret"}};
  FtpTestServer proxy(options);
  ASSERT_TRUE(proxy.Start()) << proxy.Error();
  for (FtpProxyMethod method : {FtpProxyMethod::UserSite, FtpProxyMethod::UserPass}) {
    FtpClient client;
    client.SetHost("ftp.example.com");  // never contacted: the control connection goes to the proxy
    client.SetUser("bob");
    client.SetPassword("bobs-secret");
    client.SetPassive(true);
    client.SetTimeout(10s);
    // The proxy user is given only for UserPass; the proxy password is passed for both methods.
    FtpProxySettings settings{method, "127.0.0.1", static_cast<std::uint16_t>(proxy.Port()),
                              method == FtpProxyMethod::UserPass ? "pu" : "", "proxy-secret"};
    client.SetProxy(settings);
    client.Connect();
    client.StoreData("via proxy", "p.txt");
    EXPECT_EQ(proxy.ReadFile("p.txt"), "via proxy");
    client.Disconnect();

    client.SetPassword("wrong-password");
    // The proxy password is the secret searched for, and the wrong user password must not appear
    // in the message either.
    FtpError error = ExpectFtpError([&] { client.Connect(); }, "proxy-secret");
    EXPECT_EQ(error.ReplyCode(), 530);
    EXPECT_EQ(std::string(error.what()).find("wrong-password"), std::string::npos);
  }
}

}  // namespace
}  // namespace pelmora
