/*
 * Runs OpenSSL client TLS over FtpSocket's non-blocking descriptors and decides whether a server
 * certificate is accepted. Every OpenSSL call goes through Drive, which waits on the FtpWaiter
 * whenever OpenSSL needs the socket readable or writable, so time-outs and aborts work as they do
 * on plain sockets. Handshake always completes the handshake first. It then accepts the
 * certificate if the chain and host check passed, or if the certificate's SHA-256 fingerprint
 * matches the trusted one. The fingerprint helpers accept colon-separated hexadecimal and prefixed
 * base64 text and compare by the 32 raw digest bytes, so both spellings of one certificate match.
 */
#include "platform/FtpTls.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/FtpError.h"

namespace pelmora {
namespace {

SSL* AsSsl(void* ssl) { return static_cast<SSL*>(ssl); }

std::string OpenSslErrorText() {
  std::string text;
  // Drains the whole OpenSSL error queue, so every reason lands in one message and the queue is
  // empty for the next call.
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text.empty() ? std::string("TLS error") : text;
}

// Runs one OpenSSL call on a non-blocking socket until it gets on: waits for
// the socket as OpenSSL asks. Returns the call's positive result, or 0 when
// the peer closed the TLS connection cleanly.
template <typename Call>
int Drive(SSL* ssl, int fd, const FtpWaiter& waiter, const char* what, Call call) {
  for (;;) {
    // Clearing the queue and errno first makes SSL_get_error and the SYSCALL check reflect this
    // call only, not an earlier leftover.
    ERR_clear_error();
    errno = 0;
    const int result = call();
    if (result > 0) return result;
    switch (SSL_get_error(ssl, result)) {
      // OpenSSL names the direction it needs, which can be reading even during a write. After the
      // wait the same call is repeated, and this is how the handshake moves forward step by step.
      case SSL_ERROR_WANT_READ:
        waiter.Wait(fd, POLLIN, what);
        continue;
      case SSL_ERROR_WANT_WRITE:
        waiter.Wait(fd, POLLOUT, what);
        continue;
      // The peer sent a close notification. It is returned as 0, so Receive reports end of stream
      // the way recv does.
      case SSL_ERROR_ZERO_RETURN:
        return 0;
      case SSL_ERROR_SYSCALL:
        if (errno == EINTR) continue;
        throw FtpError(FtpErrorKind::Connection, std::string("TLS connection lost on ") + what);
      default:
        throw FtpError(FtpErrorKind::Connection, std::string("TLS failure on ") + what + ": " + OpenSslErrorText());
    }
  }
}

std::string Fingerprint(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Returns an empty string on failure. SameFingerprint can never match that, so the certificate
  // is then refused.
  if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "SHA256:";
  // Each byte becomes two upper-case hex digits, with bytes joined by colons: a first byte 0xAB
  // gives "SHA256:AB:...".
  for (unsigned int i = 0; i < length; ++i) {
    if (i > 0) text += ':';
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xF];
  }
  return text;
}

bool IsNumericAddress(const std::string& host) {
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

constexpr std::string_view kFingerprintPrefix = "SHA256:";

// Removes a leading "SHA256:" in any letter case; says whether there was one.
bool StripFingerprintPrefix(std::string_view& text) {
  if (text.size() < kFingerprintPrefix.size()) return false;
  for (std::size_t i = 0; i < kFingerprintPrefix.size(); ++i) {
    // Only the text is upper-cased, so "sha256:" and "Sha256:" match as well.
    if (std::toupper(static_cast<unsigned char>(text[i])) != kFingerprintPrefix[i]) return false;
  }
  text.remove_prefix(kFingerprintPrefix.size());
  return true;
}

// The 64 hexadecimal digits in upper case, or nothing.
std::optional<std::string> HexDigits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // Colons are skipped wherever they stand, so "AB:CD" and "ABCD" yield the same digits.
    if (c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // 64 hex digits are the 32 bytes of a SHA-256 digest; any other count is refused.
  if (digits.size() != 64) return std::nullopt;
  return digits;
}

// The 32 bytes of a base64 digest of 43 characters (one "=" allowed after it).
std::optional<std::string> Base64Digest(std::string_view text) {
  if (text.size() == 44 && text.back() == '=') text.remove_suffix(1);
  if (text.size() != 43) return std::nullopt;
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    if (value < 0) return std::nullopt;
    // Each character adds 6 bits, and as soon as 8 are gathered the top byte is emitted. High bits
    // that wrap off the 32-bit value do no harm, because only the lowest count bits are read
    // later.
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // 43 characters carry 258 bits: the two left over must be zero, or the
  // text is not what any tool prints for a 32-byte digest.
  if (bytes.size() != 32 || (bits & ((1u << count) - 1)) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> NormalizeCertificateFingerprint(std::string_view text) {
  // Hex is tried first, even without the prefix. Base64 counts only after a prefix, so bare base64
  // text is refused.
  const bool prefixed = StripFingerprintPrefix(text);
  if (const auto digits = HexDigits(text)) {
    std::string canonical(kFingerprintPrefix);
    // Digit pairs rebuild the canonical form, for example "sha256:abcd..." becomes
    // "SHA256:AB:CD:...".
    for (std::size_t i = 0; i < digits->size(); i += 2) {
      if (i > 0) canonical += ':';
      canonical.append(*digits, i, 2);
    }
    return canonical;
  }
  if (prefixed && Base64Digest(text)) {
    // The base64 form is kept as typed after the upper-case prefix, minus a trailing "=".
    if (text.size() == 44) text.remove_suffix(1);
    return std::string(kFingerprintPrefix) + std::string(text);
  }
  return std::nullopt;
}

std::optional<std::string> FingerprintDigest(std::string_view text) {
  const bool prefixed = StripFingerprintPrefix(text);
  // Both spellings end up as the same 32 raw bytes. For hex, each pair such as "3F" becomes the
  // byte 0x3F through stoi with base 16.
  if (const auto digits = HexDigits(text)) {
    std::string bytes;
    for (std::size_t i = 0; i < digits->size(); i += 2)
      bytes += static_cast<char>(std::stoi(digits->substr(i, 2), nullptr, 16));
    return bytes;
  }
  if (prefixed) return Base64Digest(text);
  return std::nullopt;
}

bool IsOpenSshFingerprint(std::string_view text) {
  // True only for prefixed base64 text that is not also valid hexadecimal.
  return StripFingerprintPrefix(text) && !HexDigits(text) && Base64Digest(text);
}

bool SameFingerprint(std::string_view a, std::string_view b) {
  const auto first = FingerprintDigest(a);
  const auto second = FingerprintDigest(b);
  // Text that yields no digest never matches, even when both sides are equally invalid or empty.
  return first && second && *first == *second;
}

FtpTlsContext::FtpTlsContext() : ctx_(SSL_CTX_new(TLS_client_method())) {
  SSL_CTX* ctx = static_cast<SSL_CTX*>(ctx_);
  if (!ctx) throw FtpError(FtpErrorKind::Local, "cannot set up TLS: " + OpenSslErrorText());
  // TLS 1.2 is the lowest version accepted. The system's default trust store feeds the chain check
  // that Handshake reads afterwards.
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(ctx);
  // Partial writes let SSL_write return after taking part of a chunk, so SendAll advances by
  // exactly what was taken.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // Sessions are handed from the control to the data connections by hand.
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
}

FtpTlsContext::~FtpTlsContext() { SSL_CTX_free(static_cast<SSL_CTX*>(ctx_)); }

std::unique_ptr<FtpTlsChannel> FtpTlsChannel::Handshake(const FtpTlsContext& context, int fd, const Peer& peer,
                                                        const FtpTlsChannel* resumeFrom, const FtpWaiter& waiter,
                                                        const char* what) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context.Native()));
  if (!ssl) throw FtpError(FtpErrorKind::Local, "cannot set up TLS: " + OpenSslErrorText());
  // The channel owns the SSL from here, so it is freed if any later step throws.
  auto channel = std::make_unique<FtpTlsChannel>(ssl, fd);
  // The handshake runs to its end whatever the certificate; the check below
  // decides, so that a refused certificate can be reported with its fingerprint.
  SSL_set_verify(ssl, SSL_VERIFY_NONE, nullptr);
  // For an address literal, the certificate is checked against the IP and no server name is sent.
  // For a name, SNI is sent, and SSL_set1_host makes the verify result include the name check.
  if (IsNumericAddress(peer.host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), peer.host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl, peer.host.c_str());
    SSL_set1_host(ssl, peer.host.c_str());
  }
  if (resumeFrom) {
    // SSL_get1_session hands back a reference of our own and SSL_set_session takes its own one, so
    // ours is released right away.
    if (SSL_SESSION* session = SSL_get1_session(AsSsl(resumeFrom->ssl_))) {
      SSL_set_session(ssl, session);
      SSL_SESSION_free(session);
    }
  }
  if (SSL_set_fd(ssl, fd) != 1) throw FtpError(FtpErrorKind::Local, "cannot set up TLS: " + OpenSslErrorText());
  // A clean close by the server during the handshake comes back from Drive as 0.
  if (Drive(ssl, fd, waiter, what, [&] { return SSL_connect(ssl); }) == 0) {
    throw FtpError(FtpErrorKind::Connection, std::string("TLS handshake refused on ") + what);
  }

  X509* certificate = SSL_get0_peer_certificate(ssl);
  if (!certificate) throw FtpError(FtpErrorKind::Certificate, "the FTP server " + peer.host + " sent no certificate");
  const long verified = SSL_get_verify_result(ssl);
  // X509_V_OK covers both the chain and the host or IP check configured above.
  if (verified == X509_V_OK) return channel;
  const std::string fingerprint = Fingerprint(certificate);
  // A certificate that failed verification is still accepted when its digest equals the trusted
  // fingerprint, given in hex or base64.
  if (!fingerprint.empty() && SameFingerprint(peer.trustedFingerprint, fingerprint)) return channel;
  // The fingerprint travels inside the error, so the caller can show it or pass it as
  // trustedFingerprint on a later handshake.
  throw FtpError::UntrustedCertificate("the certificate of the FTP server " + peer.host + " is not trusted (" +
                                           X509_verify_cert_error_string(verified) +
                                           "); its fingerprint is " + fingerprint,
                                       fingerprint);
}

FtpTlsChannel::~FtpTlsChannel() { SSL_free(AsSsl(ssl_)); }

void FtpTlsChannel::SendAll(std::string_view data, const FtpWaiter& waiter, const char* what) {
  SSL* ssl = AsSsl(ssl_);
  while (!data.empty()) {
    // Capped at 2^30 bytes so the length fits SSL_write's int parameter.
    const int chunk = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 30));
    const int sent = Drive(ssl, fd_, waiter, what, [&] { return SSL_write(ssl, data.data(), chunk); });
    // SSL_write gives 0 only when the peer has closed the TLS connection.
    if (sent == 0) throw FtpError(FtpErrorKind::Connection, std::string("connection closed sending ") + what);
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::size_t FtpTlsChannel::Receive(char* buffer, std::size_t size, const FtpWaiter& waiter, const char* what) {
  SSL* ssl = AsSsl(ssl_);
  const int wanted = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  return static_cast<std::size_t>(Drive(ssl, fd_, waiter, what, [&] { return SSL_read(ssl, buffer, wanted); }));
}

bool FtpTlsChannel::HasPendingInput() {
  SSL* ssl = AsSsl(ssl_);
  // Decrypted bytes already buffered inside OpenSSL are invisible to poll, so they are checked
  // first.
  if (SSL_pending(ssl) > 0) return true;
  pollfd check{fd_, POLLIN, 0};
  if (::poll(&check, 1, 0) <= 0) return false;
  // Readable may mean a TLS record without data (a session ticket): only
  // data, a close or a failure counts.
  char byte;
  ERR_clear_error();
  // The peek processes pending records without consuming data. A WANT result means it found only
  // records without data.
  const int result = SSL_peek(ssl, &byte, 1);
  if (result > 0) return true;
  const int error = SSL_get_error(ssl, result);
  // Cleared again, so the peek leaves nothing in the queue for the next call.
  ERR_clear_error();
  return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
}

void FtpTlsChannel::Shutdown(const FtpWaiter& waiter, const char* what) {
  SSL* ssl = AsSsl(ssl_);
  for (;;) {
    ERR_clear_error();
    const int result = SSL_shutdown(ssl);
    // A result of 0 means our close notification went out and the peer's has not arrived yet; 1
    // means both have. Either way our side is finished.
    if (result >= 0) break;
    const int error = SSL_get_error(ssl, result);
    if (error == SSL_ERROR_WANT_WRITE) {
      waiter.Wait(fd_, POLLOUT, what);
    } else if (error == SSL_ERROR_WANT_READ) {
      // Our notification is already out, and the read loop below waits for the peer's answer
      // instead.
      break;
    } else {
      throw FtpError(FtpErrorKind::Connection, std::string("TLS failure closing ") + what + ": " + OpenSslErrorText());
    }
  }
  // Closing a socket with unread input (a session ticket the server sent)
  // resets the connection, and the server may then lose the end of an
  // upload. So: end our side, and read on until the server closes its own.
  ::shutdown(fd_, SHUT_WR);
  char buffer[4096];
  for (;;) {
    ERR_clear_error();
    // Data still arriving is discarded. The loop ends on the peer's close notification, its TCP
    // close, or an error.
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got > 0) continue;
    if (SSL_get_error(ssl, got) != SSL_ERROR_WANT_READ) break;
    waiter.Wait(fd_, POLLIN, what);
  }
  ERR_clear_error();
}

// True when Handshake resumed the session taken from resumeFrom.
bool FtpTlsChannel::SessionReused() const { return SSL_session_reused(AsSsl(ssl_)) == 1; }

}  // namespace pelmora
