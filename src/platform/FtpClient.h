#pragma once
// One FTP session: a control connection, logged in, on which directory and
// transfer commands run one after another. Each object is one session; run
// several objects (one per thread) for parallel connections.
//
// Errors: every failing call throws FtpError (platform/FtpError.h); a call
// that returns has succeeded. A negative reply (kind Reply, carrying the
// code and text) leaves the session usable. A time-out, a broken or closed
// connection, an unreadable reply, an abort or a failure in the middle of a
// data transfer closes the session: Connected() is then false and Connect()
// starts a new one. No error text, trace line or exception message contains
// the login or proxy password.
//
// Time-outs: every connect, read, write and wait for the server's data
// connection fails after Timeout() without progress (default 30 s). Host name
// resolution is the one step that is not bounded by it.
//
// Text: commands and paths are sent byte for byte (the program's 8-bit text).
// With a name codec set, a server that announces UTF8 in FEAT gets path names
// in UTF-8 (after OPTS UTF8 ON) and PWD answers come back converted; FEAT is
// asked the first time a name outside ASCII goes out or comes in, so plain
// sessions speak as without it. A path or name containing CR, LF or NUL is
// refused (kind Usage), since it would smuggle a second command onto the
// control connection.
//
// Transfer type: binary until SetTransferType(Ascii). In ASCII mode uploads go
// out with CR LF line ends (from LF or CR LF); downloads arrive with the local
// line end chosen by SetLocalLineEnd (LF by default).
//
// Data connections: passive mode connects to the port that PASV (EPSV over
// IPv6) names, at the address of the control connection's peer; the address
// in the PASV reply is ignored, so a server cannot point the client at another
// machine. Active mode listens on the control connection's local address and
// announces it with PORT (EPRT over IPv6); only a connection from the
// control peer's address is accepted.
//
// TLS (SetTls): explicit FTPS. After the greeting the client asks AUTH TLS
// and runs the handshake before the login, so neither the password nor the
// commands go out in clear; after the login PBSZ 0 and PROT P protect the
// data connections, each of which resumes the control connection's TLS
// session. Certificate rules: platform/FtpTls.h. Without TLS the session
// speaks exactly as plain FTP.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FtpAscii.h"
#include "platform/FtpError.h"
#include "platform/FtpLogin.h"
#include "platform/FtpReply.h"
#include "platform/FtpSocket.h"
#include "platform/FtpTls.h"
#include "platform/RemoteFileSession.h"

namespace pelmora {

// Converts path names between the program's 8-bit text and UTF-8.
struct FtpNameCodec {
  std::function<std::string(std::string_view)> toUtf8;
  std::function<std::string(std::string_view)> fromUtf8;
};

class FtpClient final : public RemoteFileSession {
 public:
  FtpClient();
  ~FtpClient() override;  // closes an open connection without QUIT
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // Settings; host, user, password, passive mode and proxy apply from the next Connect().
  // Host text: "name", "name:port", "::1", "[::1]:port"; the port defaults to 21.
  void SetHost(std::string hostText) { host_ = std::move(hostText); }
  void SetUser(std::string user) { user_ = std::move(user); }
  void SetPassword(std::string password) { password_ = std::move(password); }
  void SetPassive(bool passive) { passive_ = passive; }
  void SetProxy(FtpProxySettings proxy) { proxy_ = std::move(proxy); }
  void SetTls(FtpTlsSettings tls) { tls_ = std::move(tls); }
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  void SetLocalLineEnd(FtpLocalLineEnd lineEnd) { lineEnd_ = lineEnd; }
  void SetNameCodec(FtpNameCodec codec) { codec_ = std::move(codec); }
  // Runs about every 50 ms while a call waits for the network, on the calling
  // thread; lets a user-interface thread process its window messages.
  void SetWaitHook(std::function<void()> hook) override { hook_ = std::move(hook); }
  // Receives every command sent ("> USER bob", "> PASS ***") and every reply
  // received ("< 230 Login successful."), for a protocol log.
  void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

  const std::string& Host() const override { return host_; }
  const std::string& User() const override { return user_; }
  bool Passive() const { return passive_; }
  const FtpProxySettings& Proxy() const { return proxy_; }
  const FtpTlsSettings& Tls() const { return tls_; }
  std::chrono::milliseconds Timeout() const { return timeout_; }

  // Connects (to the proxy, if one is set) and logs in. A session that is
  // still open is closed first.
  void Connect() override;
  // Whether the session is open; notices a connection the server has closed.
  bool Connected() override;
  // Sends QUIT and closes the session; never throws.
  void Disconnect() noexcept override;

  // Takes effect on the server at once when connected, else at the next transfer.
  void SetTransferType(FtpTransferType type) override;
  FtpTransferType TransferType() const override { return type_; }

  // PWD: the server's current directory, unquoted.
  std::string CurrentDirectory() override;
  void ChangeDirectory(const std::string& path) override;  // CWD
  void MakeDirectory(const std::string& path) override;    // MKD
  void DeleteFile(const std::string& path) override;       // DELE

  // STOR: replaces remoteName (relative to the current directory, or absolute).
  void StoreFile(const std::filesystem::path& localFile, const std::string& remoteName) override;
  void StoreData(std::string_view data, const std::string& remoteName) override;
  // RETR: the local file is replaced only when the whole download succeeded.

  // Sends any other command (NOOP, SITE ...) and returns its final reply
  // whatever the code; throws only when no reply could be had.
  FtpReply SendCommand(const std::string& commandLine);

  // Callable from any thread: a call blocked in this session fails at once
  // with kind Aborted, and so does every call after it until ClearAbort().
  void Abort() override { abort_.Raise(); }
  void ClearAbort() override { abort_.Clear(); }

 private:
  using DataSink = std::function<void(std::string_view)>;
  using DataSource = std::function<void(const std::function<void(std::string_view)>&)>;

  FtpWaiter Waiter() const;
  void CloseSession() noexcept;
  void RequireSession();
  std::string Scrub(std::string text) const;
  [[noreturn]] void FailReply(const std::string& what, const FtpReply& reply);
  static void CheckArgument(const std::string& text);

  void SendLine(const std::string& line);
  FtpReply ReadReply();
  FtpReply Command(const std::string& line);
  FtpReply ExpectPositive(const std::string& line);

  void ConnectControl(const FtpHostPort& endpoint);
  void SecureControl(const FtpHostPort& endpoint);
  void RunLogin(const FtpHostPort& target);
  void SyncTransferType();
  bool ServerWantsUtf8Names();
  std::string WireName(const std::string& name);

  FtpSocket OpenDataChannel(bool& listening);
  FtpSocket AcceptDataConnection(FtpSocket& listener, const std::string& command);
  void RunTransfer(const std::string& command, const std::function<void(FtpSocket&)>& moveData);
  void Upload(const std::string& remoteName, const DataSource& source);
  void Download(const std::string& remoteName, const DataSink& sink) override;

  std::string host_;
  std::string user_;
  std::string password_;
  bool passive_ = false;
  FtpProxySettings proxy_;
  FtpTlsSettings tls_;
  std::chrono::milliseconds timeout_{30000};
  FtpLocalLineEnd lineEnd_ = FtpLocalLineEnd::Lf;
  std::function<void()> hook_;
  std::function<void(const std::string&)> trace_;
  FtpNameCodec codec_;

  FtpAbortSignal abort_;
  std::unique_ptr<FtpTlsContext> tlsContext_;  // made at the first TLS session
  std::string tlsHost_;                        // the name the certificate must carry
  FtpSocket control_;
  FtpReplyReader reader_;
  FtpTransferType type_ = FtpTransferType::Binary;
  std::optional<FtpTransferType> serverType_;
  std::optional<bool> utf8Names_;  // per session; unknown until first needed
};

}  // namespace pelmora
