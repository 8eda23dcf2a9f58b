// Reply reading, reply parsing, host text, ASCII line ends and the proxy login
// sequences: everything of the FTP client that needs no server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FtpAscii.h"
#include "platform/FtpError.h"
#include "platform/FtpLogin.h"
#include "platform/FtpReply.h"

namespace pelmora {
namespace {

// Feeds each piece to one reader and, after every piece, calls Next until it comes back empty. A
// reply whose bytes span several pieces therefore comes out once, as soon as its closing line is
// complete, and replies keep their arrival order.
std::vector<FtpReply> ReadAll(const std::vector<std::string>& pieces) {
  FtpReplyReader reader;
  std::vector<FtpReply> replies;
  for (const std::string& piece : pieces) {
    reader.Feed(piece);
    while (auto reply = reader.Next()) replies.push_back(*reply);
  }
  return replies;
}

TEST(FtpReplyReader, CutsSingleAndMultiLineRepliesFromArbitraryPieces) {
  // The first reply runs to "220 Ready": "2201 …" has the code digits but no space after them, and
  // the indented line has no code, so neither closes it. The 331 line ends in a bare LF, and the
  // last reply is "230-" followed by "230 ", both with empty text.
  const std::string stream =
      "220-Welcome\r\n"
      "220-still going\r\n"
      "2201 looks like the code but is not\r\n"
      "   indented line\r\n"
      "220 Ready\r\n"
      "331 Password required\n"  // bare LF
      "230-\r\n230 \r\n";
  // Byte by byte and all at once give the same replies.
  std::vector<std::string> bytes;
  // One-byte pieces make the reader keep half-read lines and half-read replies between Feed calls.
  for (char c : stream) bytes.emplace_back(1, c);
  for (const auto& pieces : {bytes, std::vector<std::string>{stream}}) {
    auto replies = ReadAll(pieces);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].code, 220);
    // Lines are joined with "\n" and their CR is dropped. Each line keeps its code prefix and its
    // leading spaces.
    EXPECT_EQ(replies[0].text, "220-Welcome\n220-still going\n2201 looks like the code but is not\n   indented line\n220 Ready");
    EXPECT_EQ(replies[1].code, 331);
    EXPECT_EQ(replies[1].text, "331 Password required");
    EXPECT_EQ(replies[2].code, 230);
  }
  // Only a line with the opening code and a space closes the reply.
  auto nested = ReadAll({"150-a\r\n226 b\r\n150 c\r\n"});
  // "226 b" carries another code, so it stays inside the 150 reply, and only "150 c" ends it: one
  // reply, not two.
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested[0].code, 150);
}

TEST(FtpReplyReader, RejectsGarbageAndEndlessReplies) {
  // The cases are no digits, two digits, four digits, and a code below 100. The error comes from
  // Next, not from Feed.
  for (const char* bad : {"hello\r\n", "22 short\r\n", "2200 four digits\r\n", "099 too low\r\n"}) {
    FtpReplyReader reader;
    reader.Feed(bad);
    EXPECT_THROW(reader.Next(), FtpError) << bad;
  }
  FtpReplyReader endlessLine;
  // A line that never ends still counts toward kMaxReplyBytes, so an endless first line fails
  // instead of growing the buffer.
  endlessLine.Feed(std::string(FtpReplyReader::kMaxReplyBytes + 1, 'x'));
  EXPECT_THROW(endlessLine.Next(), FtpError);

  FtpReplyReader endlessReply;
  endlessReply.Feed("220-start\r\n");
  std::string more;
  // 10000 continuation lines of 20 bytes each come to 200000 bytes with no closing line. The limit
  // covers the whole open reply, not only a single line.
  for (int i = 0; i < 10000; ++i) more += "220-more text here\r\n";
  endlessReply.Feed(more);
  EXPECT_THROW(endlessReply.Next(), FtpError);
}

TEST(FtpReplyParsing, FeatFeatures) {
  const std::string feat = "211-Features supported:\n EPRT\n  utf8\n MLST type*;size*;\n211 End FEAT.";
  // Matching ignores case ("utf8" is found as "UTF8") and extra leading spaces. It looks at the
  // first word of a feature line only, so "MLST type*;size*;" counts as MLST.
  EXPECT_TRUE(FeatReplyLists(feat, "UTF8"));
  EXPECT_TRUE(FeatReplyLists(feat, "MLST"));
  EXPECT_FALSE(FeatReplyLists(feat, "EPSV"));
  EXPECT_FALSE(FeatReplyLists("211-Features:\n UTF8X\n211 End", "UTF8"));
  EXPECT_FALSE(FeatReplyLists("211 UTF8", "UTF8"));  // no list, only a text
  EXPECT_FALSE(FeatReplyLists("500 Unknown command FEAT UTF8", "UTF8"));
}

TEST(FtpReplyParsing, PwdPaths) {
  struct Case {
    const char* reply;
    std::optional<std::string> path;
  } cases[] = {
      {"257 \"/\" is the current directory", "/"},
      {"257 \"/a \"\"quoted\"\" dir\" here", "/a \"quoted\" dir"},
      {"257 \"/with space/x\xE4\"", "/with space/x\xE4"},
      {"257 \"\"\"\"", "\""},
      {"257 /plain is current", "/plain"},
      {"257 \"/unterminated", std::nullopt},
      {"257 ", std::nullopt},
      {"257", std::nullopt},
  };
  // Comparing the optionals means a refused reply must give nullopt, and a parsed one must give
  // exactly the expected path.
  for (const Case& c : cases) EXPECT_EQ(ParsePwdReply(c.reply), c.path) << c.reply;
}

TEST(FtpReplyParsing, PassiveReplies) {
  // The six numbers are four host octets and two port bytes: 195*256+80 = 50000.
  auto pasv = ParsePasvReply("227 Entering Passive Mode (127,0,0,1,195,80).");
  ASSERT_TRUE(pasv);
  EXPECT_EQ(pasv->host, "127.0.0.1");
  EXPECT_EQ(pasv->port, 195 * 256 + 80);
  // Neither parentheses nor any text before the numbers are required. Here the port is 0*256+21 =
  // 21.
  auto bare = ParsePasvReply("227 =10,1,2,3,0,21");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->port, 21);
  // Refused: five numbers, an octet of 256, port 0*256+0 = 0, a port byte of 2345, and no numbers
  // at all.
  for (const char* bad : {"227 Entering Passive Mode (127,0,0,1,195)", "227 (256,0,0,1,1,1)", "227 (1,2,3,4,0,0)",
                          "227 (1,2,3,4,1,2345)", "227 nothing"}) {
    EXPECT_FALSE(ParsePasvReply(bad)) << bad;
  }

  // Multi-line replies: the data may stand on any line, the first one found counts.
  auto multi = ParsePasvReply("227-Passive mode on.\n227-Data follows\n227 Entering Passive Mode (127,0,0,1,4,1)");
  ASSERT_TRUE(multi);
  // The address on the last line gives 4*256+1 = 1025.
  EXPECT_EQ(multi->port, 4 * 256 + 1);
  // The port comes from the line holding "(|||50002|)", although an earlier indented line also
  // mentions 229.
  EXPECT_EQ(ParseEpsvReply("229-Extended passive mode\n 229 is coming\n229 Entering (|||50002|)"), 50002);
  EXPECT_FALSE(ParsePasvReply("227-Passive mode on.\n227 no address"));

  EXPECT_EQ(ParseEpsvReply("229 Entering Extended Passive Mode (|||50001|)"), 50001);
  // Any delimiter character works, as long as it is used three times before the port and once
  // after it.
  EXPECT_EQ(ParseEpsvReply("229 ok (!!!21!)"), 21);
  // Refused: port 0, port 70000 above 65535, only two leading delimiters, no closing delimiter,
  // and no parentheses.
  for (const char* bad : {"229 (|||0|)", "229 (|||70000|)", "229 (||50001|)", "229 (|||50001", "229 no port"}) {
    EXPECT_FALSE(ParseEpsvReply(bad)) << bad;
  }
  // The dots become commas and the port is split into bytes: 50001 = 195*256+81.
  EXPECT_EQ(FormatPortArgument("127.0.0.1", 50001), "127,0,0,1,195,81");
  // With true, the address family field is 2.
  EXPECT_EQ(FormatEprtArgument("::1", true, 50001), "|2|::1|50001|");
}

// 21 is the default port and outer spaces are trimmed. A bare IPv6 literal is a host without a
// port; a port after an IPv6 literal needs brackets. The refused cases are: an empty port, port 0
// or above 65535, trailing junk, no colon after "]", an open bracket, empty brackets, a space, and
// "@".
TEST(FtpHostText, HostsPortsAndIpv6Literals) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
  } cases[] = {
      {"ftp.example.com", "ftp.example.com", 21},
      {" ftp.example.com:2121 ", "ftp.example.com", 2121},
      {"127.0.0.1:65535", "127.0.0.1", 65535},
      {"::1", "::1", 21},
      {"[::1]:2121", "::1", 2121},
      {"[fe80::1]", "fe80::1", 21},
      {"", nullptr, 0},
      {"host:", nullptr, 0},
      {"host:0", nullptr, 0},
      {"host:65536", nullptr, 0},
      {"host:21x", nullptr, 0},
      {"[::1]2121", nullptr, 0},
      {"[::1", nullptr, 0},
      {"[]:21", nullptr, 0},
      {"bad host", nullptr, 0},
      {"user@host", nullptr, 0},
  };
  for (const Case& c : cases) {
    auto parsed = ParseFtpHostText(c.text);
    // A null host marks a refused case, and its port is ignored.
    if (!c.host) {
      EXPECT_FALSE(parsed) << c.text;
      continue;
    }
    // ASSERT ends the test here, because the lines below dereference parsed.
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->host, c.host);
    EXPECT_EQ(parsed->port, c.port);
  }
  // Port 21 is left out, any other port is appended, and IPv6 hosts get brackets so that their
  // colons are not read as the port separator.
  EXPECT_EQ(FormatFtpHostText({"ftp.example.com", 21}), "ftp.example.com");
  EXPECT_EQ(FormatFtpHostText({"ftp.example.com", 2121}), "ftp.example.com:2121");
  EXPECT_EQ(FormatFtpHostText({"::1", 2121}), "[::1]:2121");
}

// One encoder serves every chunk, so a CR at the end of one chunk is judged together with the
// first byte of the next. There is no finish step here.
std::string Encode(const std::vector<std::string>& chunks) {
  FtpAsciiEncoder encoder;
  std::string out;
  for (const std::string& chunk : chunks) encoder.Convert(chunk, out);
  return out;
}

// Finish runs after the last chunk so that a CR held back at the very end is still written out.
std::string Decode(const std::vector<std::string>& chunks, FtpLocalLineEnd lineEnd = FtpLocalLineEnd::Lf) {
  FtpAsciiDecoder decoder(lineEnd);
  std::string out;
  for (const std::string& chunk : chunks) decoder.Convert(chunk, out);
  decoder.Finish(out);
  return out;
}

TEST(FtpAscii, UploadSendsCrLfForEitherLocalLineEnd) {
  // A bare LF gains a CR, an existing CR LF stays as it is, and a lone CR passes through
  // unchanged.
  EXPECT_EQ(Encode({"a\nb\r\nc"}), "a\r\nb\r\nc");
  EXPECT_EQ(Encode({"\n\n"}), "\r\n\r\n");
  EXPECT_EQ(Encode({"lone\rcr"}), "lone\rcr");
  // CR LF split between chunks must not become CR CR LF.
  EXPECT_EQ(Encode({"a\r", "\nb\n"}), "a\r\nb\r\n");
  EXPECT_EQ(Encode({"a", "\n"}), "a\r\n");
  EXPECT_EQ(Encode({"a\r", "", "\nb"}), "a\r\nb");
  // "\r\n" stays, the lone "\n" becomes "\r\n", and the final "\r" is held until "x" shows it is
  // lone. Then "x\n" becomes "x\r\n".
  EXPECT_EQ(Encode({"\r\n\n\r", "x\n"}), "\r\n\r\n\rx\r\n");
  // The first CR is followed by another CR, so it is lone, and the following CR LF is kept.
  EXPECT_EQ(Encode({"\r", "\r\n"}), "\r\r\n");
}

TEST(FtpAscii, DownloadTurnsCrLfIntoTheLocalLineEnd) {
  EXPECT_EQ(Decode({"a\r\nb\r\n"}), "a\nb\n");
  EXPECT_EQ(Decode({"a\r", "\nb"}), "a\nb");
  // The CR at the very end is held back and is written out by Finish.
  EXPECT_EQ(Decode({"lone\rcr\r"}), "lone\rcr\r");
  EXPECT_EQ(Decode({"a\r", "b"}), "a\rb");
  // The first CR stays lone, and the CR LF that follows becomes LF, so the output is CR followed
  // by LF.
  EXPECT_EQ(Decode({"\r\r\n"}), "\r\n");
  EXPECT_EQ(Decode({"x\xE4\r\n"}), "x\xE4\n");
  // With a CrLf local line end, CR LF passes through unchanged, even when it is split between
  // chunks.
  EXPECT_EQ(Decode({"a\r\nb\r", "\n"}, FtpLocalLineEnd::CrLf), "a\r\nb\r\n");
}

// Turns steps into plain text. A Command step gives its command; any other step expands into a
// USER line and a PASS line.
std::vector<std::string> Describe(const std::vector<FtpLoginStep>& steps) {
  std::vector<std::string> lines;
  for (const FtpLoginStep& step : steps) {
    if (step.kind == FtpLoginStep::Kind::Command) {
      lines.push_back(step.command);
    } else {
      lines.push_back("USER " + step.user);
      lines.push_back("PASS " + step.password);
    }
  }
  return lines;
}

// Clearing the proxy user drops the proxy's own USER/PASS pair in every method except UserPass.
// UserPass always joins its fields with "@", so empty proxy fields leave "bob@@…" and "secret@".
TEST(FtpLogin, EachProxyMethodHasItsCommandSequence) {
  using V = std::vector<std::string>;
  const FtpHostPort target{"ftp.example.com", 21};
  struct Case {
    FtpProxyMethod method;
    V withProxyUser;
    V withoutProxyUser;
  } cases[] = {
      {FtpProxyMethod::None, V{"USER bob", "PASS secret"}, V{"USER bob", "PASS secret"}},
      {FtpProxyMethod::UserSite, V{"USER pu", "PASS ppw", "USER bob@ftp.example.com", "PASS secret"},
       V{"USER bob@ftp.example.com", "PASS secret"}},
      {FtpProxyMethod::Site, V{"USER pu", "PASS ppw", "SITE ftp.example.com", "USER bob", "PASS secret"},
       V{"SITE ftp.example.com", "USER bob", "PASS secret"}},
      {FtpProxyMethod::Open, V{"USER pu", "PASS ppw", "OPEN ftp.example.com", "USER bob", "PASS secret"},
       V{"OPEN ftp.example.com", "USER bob", "PASS secret"}},
      {FtpProxyMethod::UserPass, V{"USER bob@pu@ftp.example.com", "PASS secret@ppw"},
       V{"USER bob@@ftp.example.com", "PASS secret@"}},
      {FtpProxyMethod::Transparent, V{"USER pu", "PASS ppw", "USER bob", "PASS secret"}, V{"USER bob", "PASS secret"}},
  };
  for (const Case& c : cases) {
    // The fields are method, proxy host, proxy port, proxy user and proxy password.
    FtpProxySettings proxy{c.method, "proxy.local", 0, "pu", "ppw"};
    EXPECT_EQ(Describe(BuildFtpLoginSteps(proxy, target, "bob", "secret")), c.withProxyUser) << int(c.method);
    proxy.user.clear();
    proxy.password.clear();
    EXPECT_EQ(Describe(BuildFtpLoginSteps(proxy, target, "bob", "secret")), c.withoutProxyUser) << int(c.method);
  }
  // A target on another port is named with it.
  FtpProxySettings open{FtpProxyMethod::Open, "proxy.local", 0, "", ""};
  // A target port other than 21 is named as host:port. The first step is OPEN because there is no
  // proxy user.
  EXPECT_EQ(Describe(BuildFtpLoginSteps(open, {"ftp.example.com", 2121}, "bob", "pw"))[0], "OPEN ftp.example.com:2121");
}

TEST(FtpLogin, ControlConnectionGoesToTheProxy) {
  const FtpHostPort target{"ftp.example.com", 2121};
  // Default-constructed settings lead straight to the target and its port.
  auto direct = FtpControlEndpoint({}, target);
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->host, "ftp.example.com");
  EXPECT_EQ(direct->port, 2121);
  auto viaProxy = FtpControlEndpoint({FtpProxyMethod::Site, "proxy.local", 0, "", ""}, target);
  ASSERT_TRUE(viaProxy);
  EXPECT_EQ(viaProxy->host, "proxy.local");
  // Proxy port 0 falls back to 21. A set port is kept, and an empty proxy host gives no endpoint.
  EXPECT_EQ(viaProxy->port, 21);
  auto withPort = FtpControlEndpoint({FtpProxyMethod::Site, "proxy.local", 8021, "", ""}, target);
  EXPECT_EQ(withPort->port, 8021);
  EXPECT_FALSE(FtpControlEndpoint({FtpProxyMethod::Site, "", 8021, "", ""}, target));
}

}  // namespace
}  // namespace pelmora
