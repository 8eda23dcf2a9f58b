#pragma once
// The one error type of the FTP client. Every failed call throws it; a call
// that returns has succeeded. Messages never contain a password: commands are
// traced with PASS masked, and the session's passwords are scrubbed from any
// server text before it is put into a message.

#include <stdexcept>
#include <string>

#include "platform/ErrorName.h"

namespace pelmora {

enum class FtpErrorKind {
  Reply,       // the server answered with a negative or unexpected reply
  Timeout,     // no progress within the session's time-out
  Connection,  // could not connect, or the connection broke or was closed
  Aborted,     // Abort() was called
  Protocol,    // the server's reply could not be understood
  Local,       // a local file could not be read or written
  Usage,       // bad host text or an argument that cannot be sent
  Certificate, // the server's certificate (TLS) or host key (SSH) is neither verified nor trusted
};

class FtpError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "FtpError"; }
  FtpError(FtpErrorKind kind, const std::string& message, int replyCode = 0, std::string replyText = {})
      : std::runtime_error(message), kind_(kind), replyCode_(replyCode), replyText_(std::move(replyText)) {}
  // A refused certificate, with its fingerprint ("SHA256:AB:CD:...").
  static FtpError UntrustedCertificate(const std::string& message, std::string fingerprint) {
    FtpError error(FtpErrorKind::Certificate, message);
    error.fingerprint_ = std::move(fingerprint);
    return error;
  }

  // A refused SSH host key that must not be offered for trust (it differs
  // from the one known for the host), with its fingerprint ("SHA256:...").
  static FtpError RefusedHostKey(const std::string& message, std::string fingerprint) {
    FtpError error(FtpErrorKind::Certificate, message);
    error.refusedFingerprint_ = std::move(fingerprint);
    return error;
  }

  FtpErrorKind Kind() const { return kind_; }
  // The server's reply code (e.g. 550) when the error comes from a reply, else 0.
  int ReplyCode() const { return replyCode_; }
  // The server's whole reply, lines joined by "\n", when the error comes from a reply.
  const std::string& ReplyText() const { return replyText_; }
  // The SHA-256 fingerprint of a refused certificate (kind Certificate), else empty.
  // Only set when the user may choose to trust it.
  const std::string& CertificateFingerprint() const { return fingerprint_; }
  // The fingerprint of a refused host key that is not to be trusted, else empty.
  const std::string& RefusedKeyFingerprint() const { return refusedFingerprint_; }

 private:
  FtpErrorKind kind_;
  int replyCode_;
  std::string replyText_;
  std::string fingerprint_;
  std::string refusedFingerprint_;
};

// Whether trying again on a fresh connection may well succeed: a temporary
// reply (4xx), a connection that was refused, reset or closed (the data
// connection included), and vsftpd's "500 OOPS", which it sends when it
// cannot set up a data port under load. Time-outs are not: a server that
// hangs would make every retry wait as long again.
inline bool IsTransientFtpFailure(const FtpError& error) {
  switch (error.Kind()) {
    case FtpErrorKind::Connection:
      return true;
    case FtpErrorKind::Reply: {
      if (error.ReplyCode() >= 400 && error.ReplyCode() < 500) return true;
      const std::string& text = error.ReplyText();
      return error.ReplyCode() == 500 && text.size() >= 8 && text.compare(4, 4, "OOPS") == 0;
    }
    default:
      return false;
  }
}

}  // namespace pelmora
