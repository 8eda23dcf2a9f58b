/*
 * Runs an FTP client session over one control connection. Connect resolves the host or proxy and
 * reads the 220 greeting. With TLS it then upgrades via AUTH TLS, and after the login steps it
 * sends PBSZ 0 and PROT P. Commands go through SendLine and ReadReply, and preliminary 1xx replies
 * are skipped. The transfer type sent to the server and its UTF-8 name support are cached per
 * session and reset by CloseSession. Transfers open a passive or active data channel, send the
 * command, move the data with optional ASCII line-end conversion and wait for the final reply.
 * Failures that leave the session state uncertain close the session, while a plain negative reply
 * keeps it open.
 */
#include "platform/FtpClient.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>


namespace pelmora {
namespace {

// Size of each read from a local file or the data connection, and of each piece StoreData hands
// on.
constexpr std::size_t kChunkSize = 64 * 1024;
// Upper bound on waiting for the reply to QUIT, so a silent server does not hold up disconnecting
// for the full time-out.
constexpr std::chrono::milliseconds kQuitTimeout{3000};
// Shorter passwords would scrub ordinary words out of server texts; a server
// that echoes a password of one or two characters gives little away.
constexpr std::size_t kMinScrubbedLength = 3;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Masked(const std::string& line) {
  // Only the command word is checked, in upper or lower case; the whole line is replaced so the
  // password never reaches the trace.
  if (line.size() >= 5 && (line.compare(0, 5, "PASS ") == 0 || line.compare(0, 5, "pass ") == 0)) return "PASS ***";
  return line;
}

[[noreturn]] void ThrowLocal(const std::string& what, int error) {
  throw FtpError(FtpErrorKind::Local, what + ": " + std::strerror(error));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FtpClient::FtpClient() = default;

FtpClient::~FtpClient() = default;

// The waiter points at the client's abort flag and hook, so an abort raised during a wait is seen
// by it.
FtpWaiter FtpClient::Waiter() const {
  FtpWaiter waiter;
  waiter.timeout = timeout_;
  waiter.abort = &abort_;
  waiter.hook = &hook_;
  return waiter;
}

// Replacing the reply reader drops half-read replies; the cached type and UTF-8 state are cleared
// so the next session asks the server again.
void FtpClient::CloseSession() noexcept {
  control_.Close();
  reader_ = FtpReplyReader();
  serverType_.reset();
  utf8Names_.reset();
}

void FtpClient::RequireSession() {
  if (abort_.IsRaised()) {
    CloseSession();
    throw FtpError(FtpErrorKind::Aborted, "FTP session aborted");
  }
  if (!control_.IsOpen()) throw FtpError(FtpErrorKind::Connection, "not connected to an FTP server");
}

std::string FtpClient::Scrub(std::string text) const {
  for (const std::string* secret : {&password_, &proxy_.password}) {
    if (secret->size() < kMinScrubbedLength) continue;
    // The search resumes 3 characters past each match, the length of "***", so the inserted mask
    // is not searched again; secrets shorter than kMinScrubbedLength are left alone.
    for (std::size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3)) {
      text.replace(at, secret->size(), "***");
    }
  }
  return text;
}

void FtpClient::FailReply(const std::string& what, const FtpReply& reply) {
  std::string text = Scrub(reply.text);
  // Both texts are scrubbed because the server's reply may echo the password.
  if (reply.code == 421) CloseSession();  // the server is closing the connection
  throw FtpError(FtpErrorKind::Reply, Scrub(what) + " failed: " + text, reply.code, text);
}

void FtpClient::CheckArgument(const std::string& text) {
  // A CR, LF or NUL would end the command line early and turn the rest into another command; the
  // three-character view is needed to include the NUL.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw FtpError(FtpErrorKind::Usage, "FTP argument contains a line break or NUL");
  }
}

void FtpClient::SendLine(const std::string& line) {
  if (trace_) trace_("> " + Scrub(Masked(line)));
  control_.SendAll(line + "\r\n", Waiter(), "the FTP control connection");
}

FtpReply FtpClient::ReadReply() {
  FtpWaiter waiter = Waiter();
  char buffer[4096];
  for (;;) {
    // A reply already buffered by an earlier read is returned before reading more; a read of 0
    // bytes means the server closed the connection.
    if (auto reply = reader_.Next()) {
      if (trace_) trace_("< " + Scrub(reply->text));
      return *reply;
    }
    std::size_t got = control_.Receive(buffer, sizeof buffer, waiter, "the FTP server's reply");
    if (got == 0) throw FtpError(FtpErrorKind::Connection, "the FTP server closed the connection");
    reader_.Feed(std::string_view(buffer, got));
  }
}

FtpReply FtpClient::Command(const std::string& line) {
  SendLine(line);
  FtpReply reply = ReadReply();
  while (reply.IsPreliminary()) reply = ReadReply();
  return reply;
}

FtpReply FtpClient::ExpectPositive(const std::string& line) {
  FtpReply reply = Command(line);
  if (!reply.IsPositive()) FailReply(Masked(line), reply);
  return reply;
}

void FtpClient::ConnectControl(const FtpHostPort& endpoint) {
  FtpWaiter waiter = Waiter();
  std::vector<FtpAddress> addresses = ResolveFtpAddresses(endpoint.host, endpoint.port);
  // Each resolved address is tried in turn and only the last failure is kept for the message; an
  // abort stops the loop at once.
  std::optional<FtpError> lastError;
  for (const FtpAddress& address : addresses) {
    try {
      control_ = FtpSocket::Connect(address, waiter, "the FTP server");
      control_.SetNoDelay();
      return;
    } catch (const FtpError& error) {
      if (error.Kind() == FtpErrorKind::Aborted) throw;
      lastError = error;
    }
  }
  throw FtpError(lastError->Kind(), std::string(lastError->what()) + " (" + FormatFtpHostText(endpoint) + ")");
}

void FtpClient::SecureControl(const FtpHostPort& endpoint) {
  FtpReply reply = Command("AUTH TLS");
  if (reply.code != 234) FailReply("AUTH TLS", reply);
  // Bytes that came before the handshake were not protected by it.
  if (reader_.HasBufferedBytes()) throw FtpError(FtpErrorKind::Protocol, "unexpected text from the FTP server after AUTH TLS");
  // The TLS context is made once per client and reused by later sessions and by data channels.
  if (!tlsContext_) tlsContext_ = std::make_unique<FtpTlsContext>();
  tlsHost_ = endpoint.host;
  control_.StartTls(*tlsContext_, tlsHost_, tls_.trustedFingerprint, nullptr, Waiter(), "the FTP control connection");
}

void FtpClient::RunLogin(const FtpHostPort& target) {
  for (const FtpLoginStep& step : BuildFtpLoginSteps(proxy_, target, user_, password_)) {
    if (step.kind == FtpLoginStep::Kind::Command) {
      CheckArgument(step.command);
      ExpectPositive(step.command);
      continue;
    }
    CheckArgument(step.user);
    CheckArgument(step.password);
    const std::string what = "login as " + step.user;
    FtpReply reply = Command("USER " + step.user);
    // A 331 asks for the password; any other reply to USER is judged as the login's result, so a
    // server that needs no password succeeds here.
    if (reply.code == 331) reply = Command("PASS " + step.password);
    // 332 asks for an account (ACCT), which these settings have no place for.
    if (!reply.IsPositive()) FailReply(what, reply);
  }
}

void FtpClient::Connect() {
  // Connecting while connected first ends the old session with QUIT.
  if (control_.IsOpen()) Disconnect();
  if (abort_.IsRaised()) throw FtpError(FtpErrorKind::Aborted, "FTP session aborted");
  auto target = ParseFtpHostText(host_);
  if (!target) throw FtpError(FtpErrorKind::Usage, "invalid FTP host \"" + host_ + "\"");
  // The control connection goes to the endpoint FtpControlEndpoint chooses from the proxy and the
  // target, while the login steps are built for the target.
  auto endpoint = FtpControlEndpoint(proxy_, *target);
  if (!endpoint) throw FtpError(FtpErrorKind::Usage, "invalid FTP proxy host \"" + proxy_.host + "\"");
  try {
    ConnectControl(*endpoint);
    FtpReply greeting = ReadReply();
    while (greeting.IsPreliminary()) greeting = ReadReply();  // 120: ready in a moment
    if (greeting.code != 220) FailReply("connect to " + FormatFtpHostText(*endpoint), greeting);
    if (tls_.enabled) SecureControl(*endpoint);
    RunLogin(*target);
    if (tls_.enabled) {
      ExpectPositive("PBSZ 0");
      ExpectPositive("PROT P");
    }
  } catch (...) {
    // Any failure during setup closes the connection, so no half-set-up session remains.
    CloseSession();
    throw;
  }
}

bool FtpClient::Connected() {
  if (!control_.IsOpen()) return false;
  // Between commands the server speaks unasked only to say goodbye (421 on
  // an idle time-out) or by closing the connection; either ends the session.
  if (control_.HasPendingInput() || reader_.HasBufferedBytes()) {
    // Unasked input, buffered or waiting on the socket, is taken as the server ending the session,
    // so the session is closed and false returned.
    CloseSession();
    return false;
  }
  return true;
}

void FtpClient::Disconnect() noexcept {
  if (!control_.IsOpen()) return;
  try {
    // After an abort no QUIT is sent; the connection is just closed.
    if (!abort_.IsRaised()) {
      FtpWaiter waiter = Waiter();
      waiter.timeout = std::min(timeout_, kQuitTimeout);
      if (trace_) trace_("> QUIT");
      control_.SendAll("QUIT\r\n", waiter, "QUIT");
      char buffer[512];
      // Reads until one complete reply has arrived or the server closes; errors and time-outs are
      // swallowed by the catch below.
      while (!reader_.Next()) {
        std::size_t got = control_.Receive(buffer, sizeof buffer, waiter, "the reply to QUIT");
        if (got == 0) break;
        reader_.Feed(std::string_view(buffer, got));
      }
    }
  } catch (...) {
    // The session ends either way.
  }
  CloseSession();
}

void FtpClient::SetTransferType(FtpTransferType type) {
  type_ = type;
  // Without a session the type is only remembered; RunTransfer sends it before the next transfer.
  if (control_.IsOpen() && serverType_ != type_) SyncTransferType();
}

void FtpClient::SyncTransferType() {
  RequireSession();
  try {
    ExpectPositive(type_ == FtpTransferType::Ascii ? "TYPE A" : "TYPE I");
    serverType_ = type_;
  } catch (const FtpError& error) {
    // A negative reply leaves the session usable; a connection, protocol or abort failure closes
    // it.
    if (error.Kind() != FtpErrorKind::Reply) CloseSession();
    throw;
  }
}

bool FtpClient::ServerWantsUtf8Names() {
  // Without both conversion functions, names are always sent as they are and FEAT is never asked.
  if (!codec_.toUtf8 || !codec_.fromUtf8) return false;
  if (utf8Names_) return *utf8Names_;
  RequireSession();
  try {
    // The answer is cached until CloseSession; the reply to OPTS UTF8 ON is not checked.
    utf8Names_ = FeatReplyLists(Command("FEAT").text, "UTF8");
    // Servers that use UTF-8 all the time may refuse the switch (pyftpdlib
    // does); the announcement is what counts.
    if (*utf8Names_) Command("OPTS UTF8 ON");
  } catch (...) {
    CloseSession();
    throw;
  }
  return *utf8Names_;
}

std::string FtpClient::WireName(const std::string& name) {
  CheckArgument(name);
  // Pure ASCII names are the same in either encoding and need no FEAT query.
  if (IsAscii(name) || !ServerWantsUtf8Names()) return name;
  return codec_.toUtf8(name);
}

std::string FtpClient::CurrentDirectory() {
  RequireSession();
  try {
    FtpReply reply = Command("PWD");
    if (reply.code != 257) FailReply("PWD", reply);
    auto path = ParsePwdReply(reply.text);
    if (!path) throw FtpError(FtpErrorKind::Protocol, "cannot read the directory in: " + Scrub(reply.text), reply.code, Scrub(reply.text));
    if (!IsAscii(*path) && ServerWantsUtf8Names()) return codec_.fromUtf8(*path);
    return *path;
  } catch (const FtpError& error) {
    // A negative or unreadable PWD reply keeps the session; any other failure closes it.
    if (error.Kind() != FtpErrorKind::Reply && error.Kind() != FtpErrorKind::Protocol) CloseSession();
    throw;
  }
}

FtpReply FtpClient::SendCommand(const std::string& commandLine) {
  CheckArgument(commandLine);
  RequireSession();
  try {
    return Command(commandLine);
  } catch (...) {
    // Command throws only on connection, time-out or abort failures, so this never closes a
    // session over a negative reply; those replies are returned to the caller.
    CloseSession();
    throw;
  }
}

void FtpClient::ChangeDirectory(const std::string& path) {
  FtpReply reply = SendCommand("CWD " + WireName(path));
  // The message uses the local name rather than its wire encoding.
  if (!reply.IsPositive()) FailReply("CWD " + path, reply);
}

void FtpClient::MakeDirectory(const std::string& path) {
  FtpReply reply = SendCommand("MKD " + WireName(path));
  if (!reply.IsPositive()) FailReply("MKD " + path, reply);
}

void FtpClient::DeleteFile(const std::string& path) {
  FtpReply reply = SendCommand("DELE " + WireName(path));
  if (!reply.IsPositive()) FailReply("DELE " + path, reply);
}

FtpSocket FtpClient::OpenDataChannel(bool& listening) {
  const FtpAddress peer = control_.PeerAddress();
  const bool ipv6 = peer.Family() == AF_INET6;
  if (passive_) {
    listening = false;
    // EPSV is used for IPv6 peers because a PASV reply can describe only an IPv4 address.
    FtpReply reply = ExpectPositive(ipv6 ? "EPSV" : "PASV");
    std::optional<std::uint16_t> port;
    if (reply.code == 229) {
      port = ParseEpsvReply(reply.text);
    } else if (auto hostPort = ParsePasvReply(reply.text)) {
      port = hostPort->port;
    }
    if (!port) throw FtpError(FtpErrorKind::Protocol, "cannot read the data port in: " + Scrub(reply.text), reply.code, Scrub(reply.text));
    // Only the port is taken from the reply; the data connection goes to the control connection's
    // peer address, whatever host a PASV reply names.
    FtpAddress address = peer;
    address.SetPort(*port);
    return FtpSocket::Connect(address, Waiter(), "the FTP data connection");
  }
  listening = true;
  const FtpAddress local = control_.LocalAddress();
  // Active mode listens on the control connection's local address with a port the system picks,
  // and announces it with PORT or EPRT; the connection is accepted after the transfer command.
  FtpSocket listener = FtpSocket::Listen(local);
  const std::uint16_t port = listener.LocalAddress().Port();
  ExpectPositive(ipv6 ? "EPRT " + FormatEprtArgument(local.IpText(), true, port)
                      : "PORT " + FormatPortArgument(local.IpText(), port));
  return listener;
}

FtpSocket FtpClient::AcceptDataConnection(FtpSocket& listener, const std::string& command) {
  const FtpAddress peer = control_.PeerAddress();
  FtpWaiter waiter = Waiter();
  for (;;) {
    // The server may answer with an error instead of connecting.
    std::size_t ready = waiter.Wait({{listener.Fd(), POLLIN}, {control_.Fd(), POLLIN}}, "the FTP data connection");
    if (ready == 1) {
      FtpReply reply = ReadReply();
      FailReply(command, reply);
    }
    // The accept is non-blocking: EAGAIN and the other retried errors lead to another wait.
    FtpSocket data(::accept4(listener.Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!data.IsOpen()) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
      throw FtpError(FtpErrorKind::Connection, std::string("cannot accept the data connection: ") + std::strerror(errno));
    }
    // Only a connection from the server's own address is used.
    if (data.PeerAddress().SameIp(peer)) return data;
    // Someone other than the server: ignore and keep waiting.
  }
}

void FtpClient::RunTransfer(const std::string& command, const std::function<void(FtpSocket&)>& moveData) {
  RequireSession();
  bool sessionStateKnown = true;
  try {
    if (serverType_ != type_) SyncTransferType();
    bool listening = false;
    FtpSocket channel = OpenDataChannel(listening);
    SendLine(command);
    FtpReply reply = ReadReply();
    if (!reply.IsPreliminary()) FailReply(command, reply);
    // From the preliminary reply until the final reply the control connection is mid-transfer, so
    // any failure in between closes the session, even a reply failure.
    sessionStateKnown = false;
    FtpSocket data = listening ? AcceptDataConnection(channel, command) : std::move(channel);
    channel.Close();
    if (control_.HasTls()) {
      // Data TLS is started only when the control connection uses TLS, matching the PROT P sent
      // after login.
      data.StartTls(*tlsContext_, tlsHost_, tls_.trustedFingerprint, &control_, Waiter(), "the FTP data connection");
    }
    moveData(data);
    data.EndTls(Waiter(), "the FTP data connection");
    data.Close();  // end of file for an upload
    // The final reply is read only after the data connection is closed, which for an upload marks
    // end of file.
    FtpReply final = ReadReply();
    sessionStateKnown = true;
    if (!final.IsPositive()) FailReply(command, final);
  } catch (const FtpError& error) {
    if (!sessionStateKnown || error.Kind() != FtpErrorKind::Reply) CloseSession();
    throw;
  }
}

void FtpClient::Upload(const std::string& remoteName, const DataSource& source) {
  const std::string command = "STOR " + WireName(remoteName);
  // With ASCII, all chunks go through one encoder, so a CR ending one chunk and an LF starting the
  // next count as one line end.
  const bool ascii = type_ == FtpTransferType::Ascii;
  RunTransfer(command, [&](FtpSocket& data) {
    FtpWaiter waiter = Waiter();
    FtpAsciiEncoder encoder;
    std::string converted;
    source([&](std::string_view chunk) {
      if (ascii) {
        converted.clear();
        encoder.Convert(chunk, converted);
        chunk = converted;
      }
      data.SendAll(chunk, waiter, "the FTP data connection");
    });
  });
}

void FtpClient::Download(const std::string& remoteName, const DataSink& sink) {
  const std::string command = "RETR " + WireName(remoteName);
  const bool ascii = type_ == FtpTransferType::Ascii;
  RunTransfer(command, [&](FtpSocket& data) {
    FtpWaiter waiter = Waiter();
    FtpAsciiDecoder decoder(lineEnd_);
    std::string converted;
    auto buffer = std::make_unique<char[]>(kChunkSize);
    for (;;) {
      std::size_t got = data.Receive(buffer.get(), kChunkSize, waiter, "the FTP data connection");
      if (got == 0) break;
      std::string_view chunk(buffer.get(), got);
      if (ascii) {
        converted.clear();
        decoder.Convert(chunk, converted);
        chunk = converted;
      }
      sink(chunk);
    }
    // Finish hands on a CR that was held back at the end of the last chunk.
    if (ascii) {
      converted.clear();
      decoder.Finish(converted);
      sink(converted);
    }
  });
}

void FtpClient::StoreFile(const std::filesystem::path& localFile, const std::string& remoteName) {
  // The "e" mode flag is the glibc extension that opens the file close-on-exec.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localFile.c_str(), "rbe"));
  if (!file) ThrowLocal("cannot open " + localFile.string(), errno);
  Upload(remoteName, [&](const std::function<void(std::string_view)>& emit) {
    auto buffer = std::make_unique<char[]>(kChunkSize);
    for (;;) {
      std::size_t got = std::fread(buffer.get(), 1, kChunkSize, file.get());
      if (got > 0) emit(std::string_view(buffer.get(), got));
      // A short read means end of file or a read error, and ferror tells which.
      if (got < kChunkSize) {
        if (std::ferror(file.get())) ThrowLocal("cannot read " + localFile.string(), EIO);
        return;
      }
    }
  });
}

void FtpClient::StoreData(std::string_view data, const std::string& remoteName) {
  Upload(remoteName, [&](const std::function<void(std::string_view)>& emit) {
    // substr shortens the last piece: 150 KiB goes out as 64, 64 and 22 KiB. Empty data emits
    // nothing, so an empty file is stored.
    for (std::size_t at = 0; at < data.size(); at += kChunkSize) emit(data.substr(at, kChunkSize));
  });
}

}  // namespace pelmora
