#pragma once
// Non-blocking TCP sockets for the FTP client. Every wait goes through one
// FtpWaiter, which enforces the time-out, wakes at once when the session is
// aborted from another thread, and runs an optional hook at short intervals
// so that a caller on a user-interface thread can keep its windows alive.

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// An abort flag that a blocked poll() notices: an eventfd that stays readable
// once raised. Raise() may be called from any thread.
class FtpAbortSignal {
 public:
  FtpAbortSignal();
  ~FtpAbortSignal();
  FtpAbortSignal(const FtpAbortSignal&) = delete;
  FtpAbortSignal& operator=(const FtpAbortSignal&) = delete;

  void Raise();
  void Clear();
  bool IsRaised() const { return raised_.load(); }
  int Fd() const { return fd_; }

 private:
  int fd_;
  std::atomic<bool> raised_{false};
};

struct FtpWaiter {
  std::chrono::milliseconds timeout{30000};
  const FtpAbortSignal* abort = nullptr;
  const std::function<void()>* hook = nullptr;  // may be null or empty

  // Waits until one of fds (with its events) is ready and returns its index.
  // Errors and hang-ups count as ready, so the following call reports them.
  // Throws FtpError (Timeout or Aborted) naming what was awaited.
  std::size_t Wait(const std::vector<std::pair<int, short>>& fds, const char* what) const;
  void Wait(int fd, short events, const char* what) const { Wait({{fd, events}}, what); }
};

struct FtpAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;

  int Family() const { return storage.ss_family; }
  std::uint16_t Port() const;
  void SetPort(std::uint16_t port);
  // The numeric address without port, e.g. "127.0.0.1" or "::1".
  std::string IpText() const;
  bool SameIp(const FtpAddress& other) const;
};

// Resolves host (a name or a numeric address) and port. Throws FtpError
// (Connection) when nothing is found.
std::vector<FtpAddress> ResolveFtpAddresses(const std::string& host, std::uint16_t port);
// Parses a numeric address; throws FtpError (Protocol) otherwise.
FtpAddress NumericFtpAddress(const std::string& ip, std::uint16_t port);

class FtpTlsChannel;
class FtpTlsContext;

class FtpSocket {
 public:
  FtpSocket();
  explicit FtpSocket(int fd);
  ~FtpSocket();
  FtpSocket(FtpSocket&& other) noexcept;
  FtpSocket& operator=(FtpSocket&& other) noexcept;
  FtpSocket(const FtpSocket&) = delete;
  FtpSocket& operator=(const FtpSocket&) = delete;

  static FtpSocket Connect(const FtpAddress& address, const FtpWaiter& waiter, const char* what);
  // A listening socket on the given address (its port is ignored: any free port).
  static FtpSocket Listen(FtpAddress address);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();
  void SetNoDelay();

  // From here on, SendAll and Receive go through TLS (platform/FtpTls.h).
  // resumeFrom: a socket with TLS whose session to resume. Throws FtpError.
  void StartTls(const FtpTlsContext& context, const std::string& host, const std::string& trustedFingerprint,
                const FtpSocket* resumeFrom, const FtpWaiter& waiter, const char* what);
  bool HasTls() const { return tls_ != nullptr; }
  bool TlsSessionReused() const;
  // Ends TLS with a close notification (the socket stays open); nothing without TLS.
  void EndTls(const FtpWaiter& waiter, const char* what);

  void SendAll(std::string_view data, const FtpWaiter& waiter, const char* what);
  // Receives what is available (waiting for something first); 0 means the
  // peer closed the connection. Throws FtpError (Connection) on errors.
  std::size_t Receive(char* buffer, std::size_t size, const FtpWaiter& waiter, const char* what);
  // Whether the peer has sent something or closed the connection (or it has
  // failed) since the last read; does not wait.
  bool HasPendingInput();

  FtpAddress LocalAddress() const;
  FtpAddress PeerAddress() const;

 private:
  int fd_ = -1;
  std::unique_ptr<FtpTlsChannel> tls_;
};

}  // namespace pelmora
