/*
 * Wraps non-blocking POSIX sockets for the FTP client, together with the one wait loop that every
 * blocking step goes through. FtpWaiter::Wait polls the given descriptors alongside the eventfd of
 * an FtpAbortSignal, so a Raise from another thread ends any wait at once. Connect, SendAll and
 * Receive call it whenever the kernel would block, and the TLS channel uses the same waiter once
 * StartTls has run. FtpAddress keeps a raw sockaddr_storage and reads it with the IPv6 or IPv4
 * layout according to its family. FtpSocket owns its descriptor and, after StartTls, a TLS channel
 * that takes over sending and receiving.
 */
#include "platform/FtpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/FtpError.h"
#include "platform/FtpTls.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
// Longest single poll while a hook is set, so the hook runs roughly every 50 ms even inside a
// 30-second wait.
constexpr std::chrono::milliseconds kHookInterval{50};

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

// The eventfd is non-blocking, so Clear returns at once when nothing was raised. Once Raise has
// run, the counter stays nonzero until Clear reads it, which keeps the descriptor readable for
// every poll.
FtpAbortSignal::FtpAbortSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

FtpAbortSignal::~FtpAbortSignal() { ::close(fd_); }

void FtpAbortSignal::Raise() {
  // The atomic flag lets Wait notice the abort before it reaches poll; the eventfd write wakes a
  // poll that is already running.
  raised_.store(true);
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(fd_, &one, sizeof one);
}

void FtpAbortSignal::Clear() {
  std::uint64_t value = 0;
  // Reading an eventfd returns its counter and resets it to zero, so afterwards the descriptor no
  // longer reads as ready.
  [[maybe_unused]] ssize_t got = ::read(fd_, &value, sizeof value);
  raised_.store(false);
}

std::size_t FtpWaiter::Wait(const std::vector<std::pair<int, short>>& fds, const char* what) const {
  std::vector<pollfd> polls;
  polls.reserve(fds.size() + 1);
  for (const auto& [fd, events] : fds) polls.push_back(pollfd{fd, events, 0});
  // The abort descriptor goes last, so indexes 0 to fds.size()-1 still match the caller's list and
  // polls.back() is the abort entry.
  if (abort) polls.push_back(pollfd{abort->Fd(), POLLIN, 0});
  const bool withHook = hook && *hook;
  // The deadline is fixed once, so EINTR restarts and hook rounds do not stretch the total wait.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (abort && abort->IsRaised()) throw FtpError(FtpErrorKind::Aborted, std::string("aborted while waiting for ") + what);
    // duration_cast truncates toward zero. With 0.4 ms left this gives 0, and the wait times out
    // instead of spinning on zero-length polls.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw FtpError(FtpErrorKind::Timeout, std::string("timed out waiting for ") + what);
    if (withHook && left > kHookInterval) left = kHookInterval;
    // The extra millisecond covers that truncation. With 2.7 ms left, poll waits 3 ms, and the
    // next round finds the deadline passed rather than polling again for a fraction of a
    // millisecond.
    int ready = ::poll(polls.data(), polls.size(), static_cast<int>(left.count()) + 1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw FtpError(FtpErrorKind::Connection, std::string("poll failed: ") + ErrnoText(errno));
    }
    // This is checked before the caller's descriptors, so an abort wins even when data became
    // ready at the same moment.
    if (abort && polls.back().revents != 0) {
      throw FtpError(FtpErrorKind::Aborted, std::string("aborted while waiting for ") + what);
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any revents, including POLLERR or POLLHUP, counts as ready, and the lowest ready index is
      // returned.
      if (polls[i].revents != 0) return i;
    }
    // Reached only after a poll that timed out with nothing ready, that is after at most
    // kHookInterval.
    if (withHook) (*hook)();
  }
}

// Any family other than AF_INET6 is read with the IPv4 layout; SetPort and IpText follow the same
// rule.
std::uint16_t FtpAddress::Port() const {
  if (Family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
}

void FtpAddress::SetPort(std::uint16_t port) {
  if (Family() == AF_INET6) {
    reinterpret_cast<sockaddr_in6&>(storage).sin6_port = htons(port);
  } else {
    reinterpret_cast<sockaddr_in&>(storage).sin_port = htons(port);
  }
}

std::string FtpAddress::IpText() const {
  char text[INET6_ADDRSTRLEN] = {};
  if (Family() == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(storage).sin6_addr, text, sizeof text);
  } else {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(storage).sin_addr, text, sizeof text);
  }
  return text;
}

bool FtpAddress::SameIp(const FtpAddress& other) const {
  if (Family() != other.Family()) return false;
  if (Family() == AF_INET6) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(storage).sin6_addr,
                       &reinterpret_cast<const sockaddr_in6&>(other.storage).sin6_addr, sizeof(in6_addr)) == 0;
  }
  return reinterpret_cast<const sockaddr_in&>(storage).sin_addr.s_addr ==
         reinterpret_cast<const sockaddr_in&>(other.storage).sin_addr.s_addr;
}

// Results keep getaddrinfo's order, with both families mixed. Passing the port as the service
// string means every entry already carries it. Entries too large for sockaddr_storage are skipped,
// and an empty result throws.
std::vector<FtpAddress> ResolveFtpAddresses(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) throw FtpError(FtpErrorKind::Connection, "cannot resolve host " + host + ": " + gai_strerror(rc));
  std::vector<FtpAddress> addresses;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    FtpAddress address;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    addresses.push_back(address);
  }
  ::freeaddrinfo(found);
  if (addresses.empty()) throw FtpError(FtpErrorKind::Connection, "no address for host " + host);
  return addresses;
}

FtpAddress NumericFtpAddress(const std::string& ip, std::uint16_t port) {
  FtpAddress address;
  // Both views alias the same zeroed storage. IPv4 is tried first, and the family is written only
  // after its parse succeeds.
  auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
  auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
  if (inet_pton(AF_INET, ip.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    address.length = sizeof(sockaddr_in);
  } else if (inet_pton(AF_INET6, ip.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    address.length = sizeof(sockaddr_in6);
  } else {
    throw FtpError(FtpErrorKind::Protocol, "not a numeric address: " + ip);
  }
  // SetPort picks its layout from the family, so it has to come after the family is set.
  address.SetPort(port);
  return address;
}

FtpSocket::FtpSocket() = default;

FtpSocket::FtpSocket(int fd) : fd_(fd) {}

FtpSocket::~FtpSocket() { Close(); }

// The moved-from socket gets -1, so its destructor closes nothing.
FtpSocket::FtpSocket(FtpSocket&& other) noexcept : fd_(other.fd_), tls_(std::move(other.tls_)) { other.fd_ = -1; }

FtpSocket& FtpSocket::operator=(FtpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    tls_ = std::move(other.tls_);
    other.fd_ = -1;
  }
  return *this;
}

void FtpSocket::Close() {
  // The TLS channel is released first, while the descriptor it was bound to is still open.
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FtpSocket::StartTls(const FtpTlsContext& context, const std::string& host, const std::string& trustedFingerprint,
                         const FtpSocket* resumeFrom, const FtpWaiter& waiter, const char* what) {
  // The new channel resumes the session of resumeFrom's channel. A null resumeFrom, or one without
  // TLS, passes null and gets a full handshake.
  tls_ = FtpTlsChannel::Handshake(context, fd_, FtpTlsChannel::Peer{host, trustedFingerprint},
                                  resumeFrom ? resumeFrom->tls_.get() : nullptr, waiter, what);
}

bool FtpSocket::TlsSessionReused() const { return tls_ && tls_->SessionReused(); }

void FtpSocket::EndTls(const FtpWaiter& waiter, const char* what) {
  if (tls_) tls_->Shutdown(waiter, what);
}

FtpSocket FtpSocket::Connect(const FtpAddress& address, const FtpWaiter& waiter, const char* what) {
  // The socket is owned from here, so its destructor closes it if any later step throws.
  FtpSocket socket(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.IsOpen()) throw FtpError(FtpErrorKind::Connection, std::string("cannot create socket: ") + ErrnoText(errno));
  if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    if (errno != EINPROGRESS) {
      throw FtpError(FtpErrorKind::Connection, std::string("cannot connect ") + what + ": " + ErrnoText(errno));
    }
    // A non-blocking connect finishes in the background. Writability means it has ended, and
    // SO_ERROR then tells whether it succeeded.
    waiter.Wait(socket.fd_, POLLOUT, what);
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) throw FtpError(FtpErrorKind::Connection, std::string("cannot connect ") + what + ": " + ErrnoText(error));
  }
  return socket;
}

FtpSocket FtpSocket::Listen(FtpAddress address) {
  // Port 0 lets the kernel pick a free port, which LocalAddress reports afterwards. The backlog of
  // one suits a single data connection.
  address.SetPort(0);
  FtpSocket socket(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket.IsOpen() || ::bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 ||
      ::listen(socket.fd_, 1) != 0) {
    throw FtpError(FtpErrorKind::Connection, std::string("cannot listen for a data connection: ") + ErrnoText(errno));
  }
  return socket;
}

void FtpSocket::SetNoDelay() {
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void FtpSocket::SendAll(std::string_view data, const FtpWaiter& waiter, const char* what) {
  // With TLS on, every byte goes through the channel and never raw onto the descriptor.
  if (tls_) return tls_->SendAll(data, waiter, what);
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error here rather than a SIGPIPE.
    ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      // A partial send drops only the bytes that were taken, and the loop sends the rest.
      data.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      waiter.Wait(fd_, POLLOUT, what);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      throw FtpError(FtpErrorKind::Connection, std::string("connection lost sending ") + what + ": " + ErrnoText(errno));
    }
  }
}

std::size_t FtpSocket::Receive(char* buffer, std::size_t size, const FtpWaiter& waiter, const char* what) {
  if (tls_) return tls_->Receive(buffer, size, waiter, what);
  for (;;) {
    ssize_t got = ::recv(fd_, buffer, size, 0);
    // Zero is passed on unchanged, because it means the peer closed the connection.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      waiter.Wait(fd_, POLLIN, what);
    } else if (errno != EINTR) {
      throw FtpError(FtpErrorKind::Connection, std::string("connection lost receiving ") + what + ": " + ErrnoText(errno));
    }
  }
}

bool FtpSocket::HasPendingInput() {
  // A closed socket reports true, so the caller treats it like a connection the peer has ended.
  if (fd_ < 0) return true;
  if (tls_) return tls_->HasPendingInput();
  pollfd check{fd_, POLLIN, 0};
  // A zero timeout only looks without waiting. POLLHUP and POLLERR also make poll count the
  // descriptor.
  return ::poll(&check, 1, 0) > 0;
}

FtpAddress FtpSocket::LocalAddress() const {
  FtpAddress address;
  // The length goes in as the buffer size and comes back as the real address size.
  address.length = sizeof address.storage;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address.storage), &address.length);
  return address;
}

FtpAddress FtpSocket::PeerAddress() const {
  FtpAddress address;
  address.length = sizeof address.storage;
  ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address.storage), &address.length);
  return address;
}

}  // namespace pelmora
