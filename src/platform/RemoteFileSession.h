#pragma once
// What publishing needs of a file session on the web server, whatever the
// protocol: FtpClient (plain FTP and FTPS) and SftpClient implement it.
// Each object is one session; run several objects (one per thread) for
// parallel connections. Settings are made on the concrete client before it
// is handed over as a RemoteFileSession.
//
// Errors: every failing call throws FtpError (platform/FtpError.h) with the
// same kinds and FTP-like reply codes for every protocol, so that
// IsTransientFtpFailure decides retries alike. A call that returns has
// succeeded. No message or trace line contains a password or passphrase.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FtpError.h"

namespace pelmora {

enum class FtpTransferType { Ascii, Binary };

class RemoteFileSession {
 public:
  virtual ~RemoteFileSession() = default;

  // The host text as set ("name", "name:port", ...) and the login name.
  virtual const std::string& Host() const = 0;
  virtual const std::string& User() const = 0;

  // Runs about every 50 ms while a call waits for the network, on the
  // calling thread (where the protocol allows; see the client's header).
  virtual void SetWaitHook(std::function<void()> hook) = 0;

  // Connects and logs in; a session that is still open is closed first.
  virtual void Connect() = 0;
  // Whether the session is open; notices a connection the server has closed.
  virtual bool Connected() = 0;
  // Closes the session politely; never throws.
  virtual void Disconnect() noexcept = 0;

  // ASCII or binary; what ASCII changes depends on the protocol.
  virtual void SetTransferType(FtpTransferType type) = 0;
  virtual FtpTransferType TransferType() const = 0;

  // The session's current directory (absolute, no trailing "/" except for "/").
  virtual std::string CurrentDirectory() = 0;
  virtual void ChangeDirectory(const std::string& path) = 0;
  virtual void MakeDirectory(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;

  // Replaces remoteName (relative to the current directory, or absolute).
  virtual void StoreFile(const std::filesystem::path& localFile, const std::string& remoteName) = 0;
  virtual void StoreData(std::string_view data, const std::string& remoteName) = 0;
  // The local file is replaced only when the whole download succeeded.
  void RetrieveFile(const std::string& remoteName, const std::filesystem::path& localFile);
  std::string RetrieveToString(const std::string& remoteName);

  // Callable from any thread: a call blocked in this session fails at once
  // with kind Aborted, and so does every call after it until ClearAbort().
  virtual void Abort() = 0;
  virtual void ClearAbort() = 0;

 protected:
  // Hands the remote file to sink piece by piece, as it arrives.
  virtual void Download(const std::string& remoteName, const std::function<void(std::string_view)>& sink) = 0;
};

}  // namespace pelmora
