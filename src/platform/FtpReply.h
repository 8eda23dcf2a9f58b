#pragma once
// Reading the control connection's replies, single-line ("200 OK") and
// multi-line ("123-first" ... "123 last"), from a byte stream that arrives in
// arbitrary pieces, and parsing the replies whose text carries data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

struct FtpReply {
  int code = 0;
  // All lines of the reply without their line ends, joined by "\n", codes included.
  std::string text;

  bool IsPreliminary() const { return code >= 100 && code < 200; }
  bool IsPositive() const { return code >= 200 && code < 300; }
  bool IsIntermediate() const { return code >= 300 && code < 400; }
};

// Collects bytes and cuts complete replies out of them. Lines may end in CR LF
// or a bare LF. Throws FtpError (Protocol) on a line that cannot start a reply
// or on a reply longer than kMaxReplyBytes, so a hostile server cannot make it
// grow without bound.
class FtpReplyReader {
 public:
  static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

  void Feed(std::string_view bytes);
  // The next complete reply, or nothing when more bytes are needed.
  std::optional<FtpReply> Next();
  // Bytes received but not yet part of a returned reply.
  bool HasBufferedBytes() const { return !buffer_.empty(); }

 private:
  std::string buffer_;
  std::size_t scanned_ = 0;  // start of the first line not yet examined
  int pendingCode_ = 0;      // code of an open multi-line reply, 0 if none
};

// The directory named in a 257 reply: the text between the first quote and the
// next quote that is not doubled, with "" turned into ". Without quotes, the
// first word after the code. Nothing when the reply names no directory.
std::optional<std::string> ParsePwdReply(std::string_view replyText);

// Whether a FEAT reply (211, one feature per inner line, RFC 2389) lists the
// feature; the name is compared without letter case, parameters after it
// are ignored.
bool FeatReplyLists(std::string_view replyText, std::string_view feature);

struct FtpHostPort {
  std::string host;  // an address or a name; IPv6 literals without brackets
  std::uint16_t port = 0;
};

// The address and port of a 227 reply, "(h1,h2,h3,h4,p1,p2)" with or without
// the parentheses.
std::optional<FtpHostPort> ParsePasvReply(std::string_view replyText);
// The port of a 229 reply, "(|||port|)" with any delimiter character.
std::optional<std::uint16_t> ParseEpsvReply(std::string_view replyText);
// The arguments of PORT ("127,0,0,1,4,1") and EPRT ("|2|::1|1025|").
std::string FormatPortArgument(std::string_view ipv4, std::uint16_t port);
std::string FormatEprtArgument(std::string_view address, bool ipv6, std::uint16_t port);

// Host text as the user enters it: "name", "name:port", "1.2.3.4:port",
// "::1" (a bare IPv6 literal takes the default port) or "[::1]:port".
// Surrounding blanks are ignored. Nothing for an empty host or a bad port.
std::optional<FtpHostPort> ParseFtpHostText(std::string_view text, std::uint16_t defaultPort = 21);
// The reverse, for proxy commands: "name" when the port is 21, else
// "name:port"; IPv6 literals get brackets when a port follows.
std::string FormatFtpHostText(const FtpHostPort& host);

}  // namespace pelmora
