#pragma once
// TLS for the FTP client (explicit FTPS, AUTH TLS) through OpenSSL: TLS 1.2
// or later, the server's certificate checked against the system's trusted
// certificates and the host name. A certificate that does not verify is
// accepted only when its SHA-256 fingerprint is the one the user trusted for
// the project; otherwise the handshake fails with FtpErrorKind::Certificate,
// naming the fingerprint so that the user can decide. There is no setting
// that accepts every certificate.
//
// Data connections resume the TLS session of the control connection, which
// servers such as vsftpd require by default.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FtpSocket.h"

namespace pelmora {

struct FtpTlsSettings {
  bool enabled = false;
  // "SHA256:AB:CD:..." (any form NormalizeCertificateFingerprint takes), or empty.
  std::string trustedFingerprint;
};

// Two forms of a SHA-256 fingerprint are taken:
// - "SHA256:" and 64 hexadecimal digits, in pairs separated by colons or not,
//   in either letter case; the prefix may be left out. Canonical form
//   "SHA256:AB:CD:..." (upper case, colons), as openssl prints certificates.
// - "SHA256:" and the digest in base64 (43 characters, padding optional), as
//   ssh-keygen -l prints host keys; the prefix is needed. Canonical form
//   "SHA256:" and the base64 text without padding, so that users can compare
//   it with what ssh-keygen shows them.
// Gives the canonical form of the form given, or nothing for anything else.
std::optional<std::string> NormalizeCertificateFingerprint(std::string_view text);
// The 32 bytes of the digest of either form; nothing when it is neither.
std::optional<std::string> FingerprintDigest(std::string_view text);
// Whether both name the same digest, in whichever form each is written.
bool SameFingerprint(std::string_view a, std::string_view b);
// Whether the text is a fingerprint in the OpenSSH form (an SSH host key's).
bool IsOpenSshFingerprint(std::string_view text);

// The OpenSSL client context of one FTP session: shared by its control and
// data connections.
class FtpTlsContext {
 public:
  FtpTlsContext();
  ~FtpTlsContext();
  FtpTlsContext(const FtpTlsContext&) = delete;
  FtpTlsContext& operator=(const FtpTlsContext&) = delete;
  void* Native() const { return ctx_; }

 private:
  void* ctx_;
};

// One TLS connection over a non-blocking socket; the socket stays owned by
// the FtpSocket that holds this channel.
class FtpTlsChannel {
 public:
  struct Peer {
    std::string host;  // name or numeric address the certificate must name
    std::string trustedFingerprint;
  };
  // Runs the client handshake and checks the certificate (see above).
  // resumeFrom: a channel whose session to resume (the control connection).
  static std::unique_ptr<FtpTlsChannel> Handshake(const FtpTlsContext& context, int fd, const Peer& peer,
                                                  const FtpTlsChannel* resumeFrom, const FtpWaiter& waiter,
                                                  const char* what);
  // Takes ownership of an OpenSSL connection object; see Handshake.
  FtpTlsChannel(void* ssl, int fd) : ssl_(ssl), fd_(fd) {}
  ~FtpTlsChannel();
  FtpTlsChannel(const FtpTlsChannel&) = delete;
  FtpTlsChannel& operator=(const FtpTlsChannel&) = delete;

  void SendAll(std::string_view data, const FtpWaiter& waiter, const char* what);
  // 0: the peer closed the connection.
  std::size_t Receive(char* buffer, std::size_t size, const FtpWaiter& waiter, const char* what);
  // Whether decrypted data, or a close or failure, is waiting; does not wait.
  bool HasPendingInput();
  // Sends the TLS close notification (the end of an upload's data).
  void Shutdown(const FtpWaiter& waiter, const char* what);
  bool SessionReused() const;

 private:
  void* ssl_;
  int fd_;
};

}  // namespace pelmora
