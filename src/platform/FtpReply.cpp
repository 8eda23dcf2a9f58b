/*
 * Splits the bytes of the control connection into FTP replies and reads the data they carry, and
 * builds and parses the host-and-port texts used in commands. FtpReplyReader gathers bytes through
 * Feed; each Next cuts out one complete single-line or multi-line reply, keeping a scan position
 * and the pending code of an open multi-line reply between calls. Helpers then read a reply's text
 * for the PWD path, FEAT entries or the PASV and EPSV port. The formatters build PORT and EPRT
 * arguments and host text that ParseFtpHostText reads back.
 */
#include "platform/FtpReply.h"

#include <algorithm>
#include <cctype>

#include "platform/FtpError.h"

namespace pelmora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned decimal number of at most maxDigits digits at text[pos].
std::optional<unsigned> ReadNumber(std::string_view text, std::size_t& pos, int maxDigits) {
  std::size_t start = pos;
  unsigned value = 0;
  while (pos < text.size() && IsDigit(text[pos]) && static_cast<int>(pos - start) < maxDigits) {
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    ++pos;
  }
  // Fails when no digit was read and also when a digit follows the cap, so "1234" with maxDigits 3
  // is refused rather than read as 123.
  if (pos == start || (pos < text.size() && IsDigit(text[pos]))) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
  std::size_t pos = 0;
  auto value = ReadNumber(digits, pos, 5);
  // The whole text must be the number, so "21x" fails because pos stops short of the end; 0 and
  // values above 65535 are refused.
  if (!value || pos != digits.size() || *value == 0 || *value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::string_view FirstLineAfterCode(std::string_view replyText) {
  std::string_view line = replyText.substr(0, replyText.find('\n'));
  // Drops the three-digit code and its separator; a line of four characters or fewer gives empty
  // text.
  return line.size() > 4 ? line.substr(4) : std::string_view{};
}

// Runs parse on the text of every line of a reply, its code taken off, and
// returns the first result: servers put the data of PASV and EPSV on the
// first line or, in a multi-line reply, on any later one.
template <typename Parse>
auto ParseAnyLine(std::string_view replyText, Parse parse) -> decltype(parse(replyText)) {
  while (!replyText.empty()) {
    const std::size_t end = replyText.find('\n');
    std::string_view line = replyText.substr(0, end);
    replyText = end == std::string_view::npos ? std::string_view{} : replyText.substr(end + 1);
    // Lines with a code lose it. A three-character line starting with a digit is skipped, and any
    // other line is parsed whole, since lines inside a multi-line reply may carry no code.
    if (line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
        (line[3] == ' ' || line[3] == '-')) {
      line.remove_prefix(4);
    } else if (line.size() == 3 && IsDigit(line[0])) {
      continue;
    }
    if (auto result = parse(line)) return result;
  }
  return std::nullopt;
}

}  // namespace

void FtpReplyReader::Feed(std::string_view bytes) { buffer_.append(bytes); }

std::optional<FtpReply> FtpReplyReader::Next() {
  for (;;) {
    // The search starts at scanned_, so lines already judged in an earlier call are not read again
    // while a multi-line reply waits for its last line.
    std::size_t lineEnd = buffer_.find('\n', scanned_);
    if (lineEnd == std::string::npos) {
      // With no line end yet, the buffer may not grow past kMaxReplyBytes; past that the reply
      // fails as too long.
      if (buffer_.size() > kMaxReplyBytes) throw FtpError(FtpErrorKind::Protocol, "FTP reply too long");
      return std::nullopt;
    }
    // The buffer from position 0 holds the whole reply so far, so a reply that is longer than the
    // cap up to this line end fails even though the line is complete.
    if (lineEnd + 1 > kMaxReplyBytes) throw FtpError(FtpErrorKind::Protocol, "FTP reply too long");
    std::string_view line(buffer_.data() + scanned_, lineEnd - scanned_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // A code is three digits followed by the end of the line, a blank or a hyphen; "123x" has
    // none.
    bool startsWithCode = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
                          (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    int code = startsWithCode ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
    bool lastLine;
    // A pendingCode_ of zero means a new reply, whose first line must carry a code of at least
    // 100. A hyphen opens a multi-line reply that ends only at a line with the same code and a
    // blank, as in "211-Features" up to "211 End"; the lines between are text.
    if (pendingCode_ == 0) {
      if (!startsWithCode || code < 100) throw FtpError(FtpErrorKind::Protocol, "malformed FTP reply");
      lastLine = line.size() == 3 || line[3] == ' ';
      if (!lastLine) pendingCode_ = code;
    } else {
      lastLine = startsWithCode && code == pendingCode_ && (line.size() == 3 || line[3] == ' ');
    }
    scanned_ = lineEnd + 1;
    if (!lastLine) continue;

    FtpReply reply;
    reply.code = code;
    // The reply spans the buffer from its start to this line end, so every line is kept, joined by
    // LF, with every CR dropped.
    std::string_view all(buffer_.data(), lineEnd);
    reply.text.reserve(all.size());
    for (char c : all) {
      if (c != '\r') reply.text.push_back(c);
    }
    // Only this reply's bytes are removed; anything after it stays for the next call.
    buffer_.erase(0, scanned_);
    scanned_ = 0;
    pendingCode_ = 0;
    return reply;
  }
}

// Only the first line is read. Without a quote, the first blank-delimited word is the path; with
// one, the path runs to the next single quote and a doubled quote stands for one, so 257 "/a""b"
// gives /a"b.
std::optional<std::string> ParsePwdReply(std::string_view replyText) {
  std::string_view rest = FirstLineAfterCode(replyText);
  std::size_t open = rest.find('"');
  if (open == std::string_view::npos) {
    std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t end = rest.find(' ', start);
    return std::string(rest.substr(start, end == std::string_view::npos ? rest.npos : end - start));
  }
  std::string path;
  for (std::size_t i = open + 1; i < rest.size(); ++i) {
    if (rest[i] != '"') {
      path.push_back(rest[i]);
    } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
      path.push_back('"');
      ++i;
    } else {
      return path;
    }
  }
  return std::nullopt;  // no closing quote
}

// A reply without LF lists nothing. Each later line that begins with a blank is compared by its
// first word, ignoring case: " utf8" matches UTF8, but " UTF8X" does not.
bool FeatReplyLists(std::string_view replyText, std::string_view feature) {
  std::size_t start = replyText.find('\n');  // the first line only opens the list
  while (start != std::string_view::npos) {
    std::size_t end = replyText.find('\n', start + 1);
    std::string_view line =
        replyText.substr(start + 1, end == std::string_view::npos ? replyText.npos : end - start - 1);
    start = end;
    // Feature lines begin with a blank; the closing "211 End" line does not.
    if (line.empty() || line.front() != ' ') continue;
    // The min keeps a line made only of blanks from overrunning; such a line becomes empty.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    std::string_view name = line.substr(0, line.find(' '));
    if (name.size() != feature.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(name[i])) ==
             std::toupper(static_cast<unsigned char>(feature[i]));
    if (same) return true;
  }
  return false;
}

namespace {

// Tries each digit that starts a number and takes the first run of six comma-separated numbers,
// each at most three digits and at most 255. The port is the fifth times 256 plus the sixth:
// 10,0,0,1,195,80 gives 195*256+80 = 50000.
std::optional<FtpHostPort> ParsePasvLine(std::string_view text) {
  for (std::size_t start = 0; start < text.size(); ++start) {
    if (!IsDigit(text[start]) || (start > 0 && IsDigit(text[start - 1]))) continue;
    std::size_t pos = start;
    unsigned parts[6];
    int count = 0;
    for (; count < 6; ++count) {
      if (count > 0) {
        if (pos >= text.size() || text[pos] != ',') break;
        ++pos;
      }
      auto value = ReadNumber(text, pos, 3);
      if (!value || *value > 255) break;
      parts[count] = *value;
    }
    if (count != 6) continue;
    unsigned port = parts[4] * 256 + parts[5];
    // A zero port ends the search with nothing instead of trying later numbers.
    if (port == 0) return std::nullopt;
    FtpHostPort result;
    result.host = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
                  std::to_string(parts[3]);
    result.port = static_cast<std::uint16_t>(port);
    return result;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> ParseEpsvLine(std::string_view text) {
  std::size_t open = text.find('(');
  // The opening parenthesis needs room for three equal delimiters and one more character. Any
  // printable non-blank character may be the delimiter, and the port runs to its next occurrence:
  // "(|||6446|)" gives 6446.
  if (open == std::string_view::npos || open + 5 > text.size()) return std::nullopt;
  char d = text[open + 1];
  if (d < 33 || d > 126 || text[open + 2] != d || text[open + 3] != d) return std::nullopt;
  std::size_t close = text.find(d, open + 4);
  if (close == std::string_view::npos) return std::nullopt;
  return ParsePort(text.substr(open + 4, close - open - 4));
}

}  // namespace

std::optional<FtpHostPort> ParsePasvReply(std::string_view replyText) {
  return ParseAnyLine(replyText, ParsePasvLine);
}

std::optional<std::uint16_t> ParseEpsvReply(std::string_view replyText) {
  return ParseAnyLine(replyText, ParseEpsvLine);
}

std::string FormatPortArgument(std::string_view ipv4, std::uint16_t port) {
  std::string argument(ipv4);
  for (char& c : argument) {
    if (c == '.') c = ',';
  }
  argument += "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
  return argument;
}

std::string FormatEprtArgument(std::string_view address, bool ipv6, std::uint16_t port) {
  // "|1|" marks IPv4 and "|2|" IPv6: ::1 with 2121 gives |2|::1|2121|.
  return std::string(ipv6 ? "|2|" : "|1|") + std::string(address) + "|" + std::to_string(port) + "|";
}

std::optional<FtpHostPort> ParseFtpHostText(std::string_view text, std::uint16_t defaultPort) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  FtpHostPort result;
  result.port = defaultPort;
  std::string_view portText;
  bool hasPort = false;
  // A bracketed host may be followed only by ":port". Unbracketed text with exactly one colon
  // splits into host and port, while two or more colons is taken as a bare IPv6 literal on
  // defaultPort, so ::1 gives host ::1.
  if (!text.empty() && text.front() == '[') {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    result.host = std::string(text.substr(1, close - 1));
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      portText = rest.substr(1);
      hasPort = true;
    }
  } else {
    std::size_t first = text.find(':');
    if (first != std::string_view::npos && text.find(':', first + 1) == std::string_view::npos) {
      result.host = std::string(text.substr(0, first));
      portText = text.substr(first + 1);
      hasPort = true;
    } else {
      result.host = std::string(text);  // a name, an IPv4 address or a bare IPv6 literal
    }
  }
  if (result.host.empty()) return std::nullopt;
  for (char c : result.host) {
    // Hosts with control characters, blanks, brackets, slashes or @ are refused.
    if (static_cast<unsigned char>(c) <= ' ' || c == '[' || c == ']' || c == '/' || c == '@') return std::nullopt;
  }
  // An empty or invalid port after the colon fails the whole parse, as with "h:" or "h:0".
  if (hasPort) {
    auto port = ParsePort(portText);
    if (!port) return std::nullopt;
    result.port = *port;
  }
  return result;
}

std::string FormatFtpHostText(const FtpHostPort& host) {
  // Port 21 is left off, and a host holding a colon is bracketed before its port, so
  // ParseFtpHostText reads it back: ::1 on 2121 gives [::1]:2121.
  if (host.port == 21) return host.host;
  bool ipv6 = host.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host.host + "]" : host.host) + ":" + std::to_string(host.port);
}

}  // namespace pelmora
