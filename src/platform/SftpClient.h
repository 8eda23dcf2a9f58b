#pragma once
// One SFTP session over SSH (libssh): a TCP connection, the SSH handshake
// with the host key checked, a login, and one SFTP channel on which file
// requests run one after another. Each object is one session; run several
// objects (one per thread) for parallel connections.
//
// Errors: every failing call throws FtpError (platform/FtpError.h) with the
// kinds the FTP client uses, so that publishing treats both alike. A status
// from the server leaves the session usable and comes as kind Reply with an
// FTP-like code (SftpStatusReplyCode):
//   no such file, no such path, permission denied, failure, file exists,
//   write protected, no medium                          -> 550
//   operation unsupported                               -> 502
//   bad message, invalid handle, anything else          -> 500
//   refused login                                       -> 530
// None of them counts as temporary (SFTP has no "try later" status); a lost
// connection (kind Connection) does, as with FTP. A broken connection, a
// time-out or an abort closes the session: Connected() is then false and
// Connect() starts a new one. No message contains the password or the key
// passphrase.
//
// Host key: checked against the user's known_hosts ($HOME/.ssh/known_hosts
// and /etc/ssh/ssh_known_hosts, or only the file given to SetKnownHostsFile),
// which is never written. A key listed for the host goes on. A key the file
// does not know is refused with kind Certificate and its SHA-256 fingerprint
// in the OpenSSH form "SHA256:<base64>" (CertificateFingerprint), unless it
// is the trusted fingerprint given. A host for which the file lists another
// key (changed, or only keys of another type), or a trusted fingerprint that
// the key does not match, is refused with kind Certificate and the key's
// fingerprint in RefusedKeyFingerprint only: such a key is not offered for
// trust, since it is what an attacker in the middle would show.
//
// Login: the SSH agent (SSH_AUTH_SOCK) unless switched off, then the
// identity files ($HOME/.ssh/id_ed25519, id_ecdsa, id_rsa unless others are
// set), whose passphrase is taken to be the password when a key needs one,
// then the password (password or keyboard-interactive). ~/.ssh/config is not
// read: the host text says where to connect.
//
// Directories: SFTP has none on the server side; the session keeps its
// current directory (the login folder at first) and resolves relative names
// against it.
//
// Transfer type: SFTP has no ASCII mode; files go up and come down byte for
// byte in either type, and the type is only remembered.
//
// Names: with a name codec set, path names go out in UTF-8 and come back
// converted, as SFTP servers take names to be UTF-8. A name containing NUL
// is refused (kind Usage).
//
// Waiting: connecting waits like the FTP client (the hook runs, an abort
// ends it at once). The SSH handshake and the requests block inside libssh,
// whose SFTP reads wait for ever; a watchdog thread of the session shuts the
// connection down when a step (a request, or one chunk of a transfer) makes
// no progress within Timeout(), which then fails with kind Timeout. Abort()
// from another thread, or from the wait hook, shuts the connection down at
// once. With a wait hook set, the blocking libssh calls run on a helper
// thread of the session while the calling thread runs the hook about every
// 50 ms (libssh 0.10 has no non-blocking form of its SFTP requests); the
// session is used by one thread at a time all the same. The hook must not
// call the session, except Abort(). Without a hook everything runs on the
// calling thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FtpClient.h"
#include "platform/FtpSocket.h"
#include "platform/RemoteFileSession.h"

struct sftp_file_struct;  // libssh

namespace pelmora {

// The FTP-like reply code for an SFTP status (SSH_FX_...), see above.
int SftpStatusReplyCode(int status);

class SftpClient final : public RemoteFileSession {
 public:
  SftpClient();
  ~SftpClient() override;  // closes an open session
  SftpClient(const SftpClient&) = delete;
  SftpClient& operator=(const SftpClient&) = delete;

  // Settings; they apply from the next Connect(). Host text as for FTP
  // ("name", "name:port", "[::1]:port"); the port defaults to 22.
  void SetHost(std::string hostText) { host_ = std::move(hostText); }
  void SetUser(std::string user) { user_ = std::move(user); }
  // The login password, also tried as the passphrase of a key file.
  void SetPassword(std::string password) { password_ = std::move(password); }
  // A fingerprint ("SHA256:..." in either form NormalizeCertificateFingerprint
  // takes) of a host key the user trusts although known_hosts does not list it.
  void SetTrustedFingerprint(std::string fingerprint) { trustedFingerprint_ = std::move(fingerprint); }
  // Only this file is read for known host keys; empty: the user's and the system's.
  void SetKnownHostsFile(std::filesystem::path file) { knownHosts_ = std::move(file); }
  // Key files to try in place of the default ones.
  void SetIdentityFiles(std::vector<std::filesystem::path> files) { identities_ = std::move(files); }
  void SetUseAgent(bool useAgent) { useAgent_ = useAgent; }
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  void SetNameCodec(FtpNameCodec codec) { codec_ = std::move(codec); }
  void SetWaitHook(std::function<void()> hook) override { hook_ = std::move(hook); }

  const std::string& Host() const override { return host_; }
  const std::string& User() const override { return user_; }
  std::chrono::milliseconds Timeout() const { return timeout_; }

  void Connect() override;
  bool Connected() override;
  void Disconnect() noexcept override;

  void SetTransferType(FtpTransferType type) override { type_ = type; }
  FtpTransferType TransferType() const override { return type_; }

  std::string CurrentDirectory() override;
  void ChangeDirectory(const std::string& path) override;
  void MakeDirectory(const std::string& path) override;
  void DeleteFile(const std::string& path) override;

  void StoreFile(const std::filesystem::path& localFile, const std::string& remoteName) override;
  void StoreData(std::string_view data, const std::string& remoteName) override;
  void Abort() override;
  void ClearAbort() override;

 private:
  struct Native;  // the libssh handles

  void CloseSession() noexcept;
  void RequireSession();
  // The watchdog: Arm() before a step that blocks (again for each chunk),
  // Disarm() after it.
  void Arm();
  void Disarm() noexcept;
  void Watch();
  void CheckHostKey(const FtpHostPort& endpoint);
  void Login();
  bool TryIdentity(const std::filesystem::path& file);
  bool TryKeyboardInteractive();
  // The error for a failed libssh call; closes the session when the
  // connection is gone.
  FtpError SshFailure(const std::string& what);
  // The error for a failed SFTP request: the server's status, or the
  // connection's failure as above.
  FtpError RequestFailure(const std::string& what);
  void CloseFileAfter(sftp_file_struct* file) noexcept;
  // Runs step, which may block in libssh; with a wait hook set, on the
  // helper thread while this thread runs the hook. Rethrows what step threw.
  void RunWhileWaiting(const std::function<void()>& step);
  void RunSteps();
  // One SFTP request: needs an open session, runs the wait hook once, then
  // step under the watchdog (RunWhileWaiting).
  void Request(const std::function<void()>& step);
  std::string RemotePath(const std::string& name) const;
  std::string WireName(const std::string& path) const;
  void Upload(const std::string& remoteName, const std::function<void(const std::function<void(std::string_view)>&)>& source);
  void Download(const std::string& remoteName, const std::function<void(std::string_view)>& sink) override;

  std::string host_;
  std::string user_;
  std::string password_;
  std::string trustedFingerprint_;
  std::filesystem::path knownHosts_;
  std::optional<std::vector<std::filesystem::path>> identities_;
  bool useAgent_ = true;
  std::chrono::milliseconds timeout_{30000};
  FtpNameCodec codec_;
  std::function<void()> hook_;
  FtpTransferType type_ = FtpTransferType::Binary;

  FtpAbortSignal abort_;
  std::mutex socketMutex_;  // guards socket_ against Abort() from another thread
  FtpSocket socket_;        // the TCP connection; libssh works on a duplicate of it
  std::unique_ptr<Native> native_;
  std::string currentDirectory_;  // absolute, in the program's text

  std::mutex watchMutex_;  // taken before socketMutex_, never after it
  std::condition_variable watchWake_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool stopWatching_ = false;
  std::atomic<bool> timedOut_{false};
  std::thread watchdog_;  // started at the first Connect()

  // The helper thread for RunWhileWaiting, started at its first use.
  std::mutex stepMutex_;
  std::condition_variable stepWake_;  // both ways: a step to run, a step done
  const std::function<void()>* step_ = nullptr;
  bool stepDone_ = false;
  bool stopStepping_ = false;
  std::exception_ptr stepError_;
  std::thread stepper_;
};

}  // namespace pelmora
