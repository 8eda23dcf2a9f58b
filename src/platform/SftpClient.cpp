/*
 * An SFTP session over libssh behind RemoteFileSession. Connect opens its own TCP socket, hands
 * libssh a duplicate of the descriptor, checks the host key, tries the login methods, opens the
 * SFTP channel and records the login folder. Each later call goes through Request. With a wait
 * hook set, RunWhileWaiting runs the libssh step on a worker thread (stepper_) and calls the hook
 * on the calling thread about every 50 ms. An armed watchdog thread enforces the timeout. Abort,
 * the watchdog and a throwing hook all end a blocked libssh call the same way, by shutting down
 * socket_ under socketMutex_.
 */
#include "platform/SftpClient.h"

#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/FtpReply.h"
#include "platform/FtpTls.h"

namespace pelmora {
namespace {

// What one read or write request carries; well below the 256 KiB packets
// that OpenSSH's server takes.
constexpr std::size_t kChunkSize = 32 * 1024;
// The reply code that refused logins carry, as FTP's 530 does.
constexpr int kLoginRefused = 530;
// How often the wait hook runs while a call waits, as with FTP.
constexpr std::chrono::milliseconds kHookInterval{50};

// Readable names for SFTP status codes, used in the text of Reply errors.
const char* StatusText(int status) {
  switch (status) {
    case SSH_FX_EOF: return "end of file";
    case SSH_FX_NO_SUCH_FILE: return "no such file";
    case SSH_FX_PERMISSION_DENIED: return "permission denied";
    case SSH_FX_FAILURE: return "failure";
    case SSH_FX_BAD_MESSAGE: return "bad message";
    case SSH_FX_NO_CONNECTION: return "no connection";
    case SSH_FX_CONNECTION_LOST: return "connection lost";
    case SSH_FX_OP_UNSUPPORTED: return "operation unsupported";
    case SSH_FX_INVALID_HANDLE: return "invalid handle";
    case SSH_FX_NO_SUCH_PATH: return "no such path";
    case SSH_FX_FILE_ALREADY_EXISTS: return "file already exists";
    case SSH_FX_WRITE_PROTECT: return "write protected";
    case SSH_FX_NO_MEDIA: return "no medium";
    default: return "unknown status";
  }
}

// "/a/./b//c/../d" -> "/a/b/d"; never above "/".
std::string NormalizePath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // "<=" also handles the part after the last slash, and a path with no slash at all; a missing
  // slash is clamped to the end. Relative input comes out absolute: "a/b" gives "/a/b".
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    // ".." at the top is dropped, so "/../x" gives "/x".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string result;
  for (std::string_view part : parts) {
    result += '/';
    result += part;
  }
  // No parts left, as for "" or "/..", gives "/".
  return result.empty() ? std::string("/") : result;
}

void CheckArgument(const std::string& text) {
  // A NUL would cut the C string handed to libssh, so the request would name a different path.
  if (text.find('\0') != std::string::npos) throw FtpError(FtpErrorKind::Usage, "a path name contains NUL");
}

// Copies a string that libssh allocated, then frees it with libssh's own function; null gives an
// empty string.
std::string TakeLibsshString(char* text) {
  if (!text) return {};
  std::string result(text);
  ssh_string_free_char(text);
  return result;
}

}  // namespace

// Maps SFTP statuses to FTP-like codes: 550 for refusals about a file or path, 502 for an
// unsupported operation, and 500 for everything else, including EOF, a bad message and the
// connection statuses.
int SftpStatusReplyCode(int status) {
  switch (status) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_PERMISSION_DENIED:
    case SSH_FX_FAILURE:
    case SSH_FX_NO_SUCH_PATH:
    case SSH_FX_FILE_ALREADY_EXISTS:
    case SSH_FX_WRITE_PROTECT:
    case SSH_FX_NO_MEDIA:
      return 550;
    case SSH_FX_OP_UNSUPPORTED:
      return 502;
    default:
      return 500;
  }
}

// The SFTP session is freed before the SSH session it runs on.
struct SftpClient::Native {
  ssh_session session = nullptr;
  sftp_session sftp = nullptr;

  ~Native() {
    if (sftp) sftp_free(sftp);
    if (session) ssh_free(session);
  }
};

SftpClient::SftpClient() = default;

// Each thread's stop flag is set under that thread's mutex before the notify, so the thread cannot
// miss the wake. The worker stops first, then the watchdog, and only then does the session close.
SftpClient::~SftpClient() {
  if (stepper_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(stepMutex_);
      stopStepping_ = true;
    }
    stepWake_.notify_all();
    stepper_.join();
  }
  if (watchdog_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(watchMutex_);
      stopWatching_ = true;
    }
    watchWake_.notify_one();
    watchdog_.join();
  }
  CloseSession();
}

// Starts the watchdog on first use. Each call sets the deadline to now plus timeout_, and
// transfers call it before every chunk, so the timeout limits one silent wait, not the whole call.
void SftpClient::Arm() {
  if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
  bool wasArmed = false;
  {
    const std::lock_guard<std::mutex> lock(watchMutex_);
    wasArmed = armed_;
    deadline_ = std::chrono::steady_clock::now() + timeout_;
    armed_ = true;
  }
  // An armed watchdog finds the later deadline when it wakes for the earlier one.
  if (!wasArmed) watchWake_.notify_one();
}

// The watchdog thread keeps running; it goes back to an untimed wait.
void SftpClient::Disarm() noexcept {
  const std::lock_guard<std::mutex> lock(watchMutex_);
  armed_ = false;
}

// Fires only when the wait really timed out, the watchdog is still armed and the deadline is
// unchanged. If Arm moved the deadline, the loop waits again for the new one; if Disarm ran,
// nothing happens. On firing, it sets timedOut_ for SshFailure and shuts the socket down so that
// libssh's blocked read fails.
void SftpClient::Watch() {
  std::unique_lock<std::mutex> lock(watchMutex_);
  while (!stopWatching_) {
    if (!armed_) {
      watchWake_.wait(lock);
      continue;
    }
    const auto deadline = deadline_;
    // A wake from a notify, or a spurious one, falls through to the next round, which reads the
    // current state again.
    if (watchWake_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ && deadline_ == deadline) {
      armed_ = false;
      timedOut_.store(true);
      // socketMutex_ is taken here while watchMutex_ is held; the other users of socketMutex_ take
      // it alone.
      const std::lock_guard<std::mutex> socketLock(socketMutex_);
      if (socket_.IsOpen()) ::shutdown(socket_.Fd(), SHUT_RDWR);
    }
  }
}

// Without a hook, the step runs right here. With one, the step goes to the worker through the
// single slot step_, and this thread runs the hook between waits until stepDone_. step is passed
// by address, which stays valid because this function never returns before the worker has
// finished.
void SftpClient::RunWhileWaiting(const std::function<void()>& step) {
  if (!hook_) {
    step();
    return;
  }
  std::unique_lock<std::mutex> lock(stepMutex_);
  if (!stepper_.joinable()) stepper_ = std::thread([this] { RunSteps(); });
  // step_, stepDone_ and stepError_ are guarded by stepMutex_ and hold one step at a time.
  step_ = &step;
  stepDone_ = false;
  stepError_ = nullptr;
  stepWake_.notify_all();
  std::exception_ptr hookError;
  while (!stepDone_) {
    // Once the hook has failed, it is not called again; the loop only waits for the step, which
    // the socket shutdown makes fail quickly.
    if (hookError) {
      stepWake_.wait(lock);
      continue;
    }
    // The predicate form also catches a step that finished before this wait began.
    if (stepWake_.wait_for(lock, kHookInterval, [this] { return stepDone_; })) break;
    // The hook runs without stepMutex_, so the worker can report completion in the meantime.
    lock.unlock();
    try {
      hook_();
    } catch (...) {
      // The step still uses the session: it is ended, and waited for, before
      // the hook's error leaves.
      hookError = std::current_exception();
      const std::lock_guard<std::mutex> socketLock(socketMutex_);
      if (socket_.IsOpen()) ::shutdown(socket_.Fd(), SHUT_RDWR);
    }
    lock.lock();
  }
  // The hook's error takes precedence; the step's own error is then left in stepError_ until the
  // next call resets it.
  if (hookError) std::rethrow_exception(hookError);
  if (stepError_) std::rethrow_exception(std::exchange(stepError_, nullptr));
}

// The worker loop runs each step without the lock and hands any exception back through stepError_.
// A stop request ends the thread only when no step is waiting.
void SftpClient::RunSteps() {
  std::unique_lock<std::mutex> lock(stepMutex_);
  for (;;) {
    stepWake_.wait(lock, [this] { return step_ != nullptr || stopStepping_; });
    if (!step_) return;
    const std::function<void()>* step = std::exchange(step_, nullptr);
    lock.unlock();
    std::exception_ptr error;
    try {
      (*step)();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    stepError_ = error;
    stepDone_ = true;
    stepWake_.notify_all();
  }
}

// native_ goes first, and libssh closes its duplicate descriptor with it. Our socket is then
// closed under socketMutex_, so Abort and the watchdog never shut down a descriptor while it is
// being closed.
void SftpClient::CloseSession() noexcept {
  native_.reset();  // closes libssh's duplicate of the socket
  const std::lock_guard<std::mutex> lock(socketMutex_);
  socket_.Close();
  currentDirectory_.clear();
}

// The flag is raised before the shutdown, so the libssh failure that follows is reported as
// Aborted by SshFailure.
void SftpClient::Abort() {
  abort_.Raise();
  // Ends a wait inside libssh at once: its reads and writes fail on a
  // connection shut down in both directions.
  const std::lock_guard<std::mutex> lock(socketMutex_);
  if (socket_.IsOpen()) ::shutdown(socket_.Fd(), SHUT_RDWR);
}

void SftpClient::ClearAbort() { abort_.Clear(); }

// An abort closes the session here, so even after ClearAbort every call fails with kind Connection
// until Connect.
void SftpClient::RequireSession() {
  if (abort_.IsRaised()) {
    CloseSession();
    throw FtpError(FtpErrorKind::Aborted, "the SFTP session was aborted");
  }
  if (!native_ || !native_->sftp) throw FtpError(FtpErrorKind::Connection, "not connected to the SFTP server");
}

// Builds an FtpError from libssh's last error and closes the session in every case. The error text
// is read before CloseSession frees the session and is then masked. A watchdog timeout becomes
// kind Timeout with the configured milliseconds; otherwise library text mentioning a timeout or
// "timed out", in either case, also gives Timeout.
FtpError SftpClient::SshFailure(const std::string& what) {
  if (abort_.IsRaised()) {
    CloseSession();
    return FtpError(FtpErrorKind::Aborted, what + ": aborted");
  }
  std::string detail = native_ && native_->session ? ssh_get_error(native_->session) : "";
  // The library's text may quote what the server sent; the password stays out of it.
  for (std::size_t at; !password_.empty() && (at = detail.find(password_)) != std::string::npos;)
    detail.replace(at, password_.size(), "***");
  CloseSession();
  // timedOut_ stays set until the next Connect.
  if (timedOut_.load()) {
    return FtpError(FtpErrorKind::Timeout,
                    what + ": no answer within " + std::to_string(timeout_.count()) + " ms");
  }
  const bool timedOut = detail.find("imeout") != std::string::npos || detail.find("imed out") != std::string::npos;
  return FtpError(timedOut ? FtpErrorKind::Timeout : FtpErrorKind::Connection,
                  what + (detail.empty() ? std::string() : ": " + detail));
}

// A server status leaves the session usable and gives kind Reply with a code. For example, a stat
// of a missing path gives SSH_FX_NO_SUCH_FILE, code 550 and the reply "550 no such file". A lost
// connection or channel goes to SshFailure instead, which closes the session.
FtpError SftpClient::RequestFailure(const std::string& what) {
  if (abort_.IsRaised() || !native_ || !native_->session || !native_->sftp) return SshFailure(what);
  ssh_session session = native_->session;
  ssh_channel channel = native_->sftp->channel;
  // A status from the server leaves the session as it was; anything else
  // means the connection or the SFTP channel is gone.
  if (!ssh_is_connected(session) || ssh_get_error_code(session) == SSH_FATAL || channel == nullptr ||
      ssh_channel_is_closed(channel) || ssh_channel_is_eof(channel)) {
    return SshFailure(what);
  }
  // Read before anything else can replace the session's last status.
  const int status = sftp_get_error(native_->sftp);
  const int code = SftpStatusReplyCode(status);
  return FtpError(FtpErrorKind::Reply, what + ": " + StatusText(status), code,
                  std::to_string(code) + " " + StatusText(status));
}

// Used on error paths; any close failure is ignored there.
void SftpClient::CloseFileAfter(sftp_file_struct* file) noexcept {
  // With the session gone the handle went with it.
  if (native_ && native_->sftp) sftp_close(file);
}

// Resolves the host (port 22 by default) and tries each address in turn until one connects; the
// last failure is kept for the message, and Aborted stops at once. On any failure the catch block
// below disarms the watchdog and closes the session, so no half-open session remains.
void SftpClient::Connect() {
  CloseSession();
  if (abort_.IsRaised()) throw FtpError(FtpErrorKind::Aborted, "the SFTP session was aborted");
  timedOut_.store(false);
  const auto endpoint = ParseFtpHostText(host_, 22);
  if (!endpoint) throw FtpError(FtpErrorKind::Usage, "invalid host \"" + host_ + "\"");
  const std::string where = FormatFtpHostText(*endpoint);
  try {
    // The TCP connect uses the same timeout, abort flag and hook as the rest of the session.
    const FtpWaiter waiter{timeout_, &abort_, &hook_};
    std::optional<FtpError> lastError;
    for (const FtpAddress& address : ResolveFtpAddresses(endpoint->host, endpoint->port)) {
      try {
        FtpSocket socket = FtpSocket::Connect(address, waiter, "the SFTP server");
        socket.SetNoDelay();
        const std::lock_guard<std::mutex> lock(socketMutex_);
        socket_ = std::move(socket);
        break;
      } catch (const FtpError& error) {
        if (error.Kind() == FtpErrorKind::Aborted) throw;
        lastError = error;
      }
    }
    // An empty address list gives a plain Connection error; otherwise the last error keeps its
    // kind and gets the host appended.
    if (!socket_.IsOpen()) {
      if (!lastError) throw FtpError(FtpErrorKind::Connection, "cannot connect to " + where);
      throw FtpError(lastError->Kind(), std::string(lastError->what()) + " (" + where + ")");
    }

    // The hook runs once before the work is handed to the worker, as Request also does.
    if (hook_) hook_();
    RunWhileWaiting([&] {
      native_ = std::make_unique<Native>();
      native_->session = ssh_new();
      if (!native_->session) throw FtpError(FtpErrorKind::Local, "cannot set up an SSH session");
      ssh_session session = native_->session;
      // libssh closes the descriptor it is given; it gets a duplicate so that
      // socket_ stays ours to shut down on Abort().
      socket_t fd = ::fcntl(socket_.Fd(), F_DUPFD_CLOEXEC, 0);
      if (fd < 0) throw FtpError(FtpErrorKind::Local, "cannot duplicate the connection's descriptor");
      // With a descriptor given, libssh uses the open connection instead of connecting itself; the
      // host option below still names the server for the known_hosts check.
      ssh_options_set(session, SSH_OPTIONS_FD, &fd);
      int verbosity = SSH_LOG_NOLOG;
      ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &verbosity);
      bool processConfig = false;
      // The user's SSH config file is not read, so only the options set here apply.
      ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
      ssh_options_set(session, SSH_OPTIONS_HOST, endpoint->host.c_str());
      unsigned int port = endpoint->port;
      ssh_options_set(session, SSH_OPTIONS_PORT, &port);
      if (!user_.empty()) ssh_options_set(session, SSH_OPTIONS_USER, user_.c_str());
      // For example, a timeout_ of 15250 ms becomes 15 s plus 250000 µs.
      long seconds = static_cast<long>(timeout_.count() / 1000);
      long micros = static_cast<long>((timeout_.count() % 1000) * 1000);
      ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds);
      ssh_options_set(session, SSH_OPTIONS_TIMEOUT_USEC, &micros);
      int noDelay = 1;
      ssh_options_set(session, SSH_OPTIONS_NODELAY, &noDelay);
      // A configured file stands in for both the user's and the system's known_hosts.
      if (!knownHosts_.empty()) {
        ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts_.c_str());
        ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts_.c_str());
      } else if (const char* home = std::getenv("HOME"); home && *home) {
        // The same home as the key files, whatever the password database says.
        const std::string userFile = (std::filesystem::path(home) / ".ssh" / "known_hosts").string();
        ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, userFile.c_str());
      }
      // Each Arm gives the next blocking phase its own full timeout: the handshake, then the
      // login, then the SFTP start.
      Arm();
      if (ssh_connect(session) != SSH_OK) throw SshFailure("SSH handshake with " + where);
      CheckHostKey(*endpoint);
      Arm();
      Login();
      Arm();
      native_->sftp = sftp_new(session);
      if (!native_->sftp) throw SshFailure("cannot open an SFTP channel on " + where);
      // If the connection survived a failed init, the server simply refused the subsystem, so this
      // is reported as Reply 500 rather than a connection failure.
      if (sftp_init(native_->sftp) != SSH_OK) {
        if (!ssh_is_connected(session)) throw SshFailure("SFTP start on " + where);
        throw FtpError(FtpErrorKind::Reply, "the server " + where + " offers no SFTP", 500, "500 no SFTP subsystem");
      }
      // "." made absolute is the login folder; TakeLibsshString frees libssh's copy, and the text
      // is converted from the wire form and normalised.
      char* home = sftp_canonicalize_path(native_->sftp, ".");
      if (!home) throw RequestFailure("cannot find the login folder on " + where);
      const std::string wireHome = TakeLibsshString(home);
      currentDirectory_ = NormalizePath(codec_.fromUtf8 ? codec_.fromUtf8(wireHome) : wireHome);
    });
    // Disarmed on success, so the watchdog does not shut down a session that is idle between
    // calls.
    Disarm();
  } catch (...) {
    Disarm();
    CloseSession();
    throw;
  }
}

// The fingerprint is taken first so that every outcome can carry it.
void SftpClient::CheckHostKey(const FtpHostPort& endpoint) {
  ssh_session session = native_->session;
  const std::string where = FormatFtpHostText(endpoint);
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(session, &key) != SSH_OK) throw SshFailure("no host key from " + where);
  unsigned char* hash = nullptr;
  std::size_t length = 0;
  const int hashed = ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length);
  // The key is freed right after hashing, before anything can throw.
  ssh_key_free(key);
  if (hashed != SSH_OK) throw SshFailure("cannot hash the host key of " + where);
  const std::string fingerprint = TakeLibsshString(ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length));
  // The raw hash is freed here; the fingerprint text is our own copy.
  ssh_clean_pubkey_hash(&hash);

  // A known, matching key is accepted. A known_hosts entry that contradicts this key is refused,
  // and trustedFingerprint_ cannot override that.
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      return;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      throw FtpError::RefusedHostKey("the host key of the SFTP server " + where +
                                         " differs from the one known_hosts lists for it; its fingerprint is " +
                                         fingerprint,
                                     fingerprint);
    default:
      // Not listed (or the file unreadable): the user decides by the fingerprint.
      break;
  }
  // With no trusted fingerprint, the error carries the fingerprint so that the caller can show it
  // and ask the user.
  if (trustedFingerprint_.empty()) {
    throw FtpError::UntrustedCertificate(
        "the host key of the SFTP server " + where + " is not known; its fingerprint is " + fingerprint, fingerprint);
  }
  if (SameFingerprint(trustedFingerprint_, fingerprint)) return;
  throw FtpError::RefusedHostKey("the host key of the SFTP server " + where +
                                     " does not match the trusted fingerprint; its fingerprint is " + fingerprint,
                                 fingerprint);
}

// Tries the methods in order: "none", the agent, key files, the password, then
// keyboard-interactive with the password. SSH_AUTH_ERROR on a lost connection throws SshFailure,
// while a connected refusal moves on to the next method; if every method refuses, the error is
// Reply 530.
void SftpClient::Login() {
  ssh_session session = native_->session;
  int result = ssh_userauth_none(session, nullptr);
  if (result == SSH_AUTH_ERROR) throw SshFailure("SFTP login on " + host_);
  if (result == SSH_AUTH_SUCCESS) return;
  // A bitmask of the methods the server named when it refused "none".
  const int methods = ssh_userauth_list(session, nullptr);
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
    const char* agent = std::getenv("SSH_AUTH_SOCK");
    if (useAgent_ && agent && *agent) {
      result = ssh_userauth_agent(session, nullptr);
      if (result == SSH_AUTH_SUCCESS) return;
      if (result == SSH_AUTH_ERROR && !ssh_is_connected(session)) throw SshFailure("SFTP login on " + host_);
    }
    std::vector<std::filesystem::path> files;
    // A set identities_ list, even an empty one, replaces the three default files under HOME.
    if (identities_) {
      files = *identities_;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"})
        files.push_back(std::filesystem::path(home) / ".ssh" / name);
    }
    for (const auto& file : files) {
      if (TryIdentity(file)) return;
    }
  }
  if (!password_.empty()) {
    if (methods & SSH_AUTH_METHOD_PASSWORD) {
      result = ssh_userauth_password(session, nullptr, password_.c_str());
      if (result == SSH_AUTH_SUCCESS) return;
      if (result == SSH_AUTH_ERROR) throw SshFailure("SFTP login on " + host_);
    }
    // Used only when a password is set: when the server does not offer the password method, or
    // when that method was refused.
    if ((methods & SSH_AUTH_METHOD_INTERACTIVE) && TryKeyboardInteractive()) return;
  }
  throw FtpError(FtpErrorKind::Reply, "SFTP login as " + user_ + " refused by " + host_, kLoginRefused,
                 "530 Login incorrect.");
}

// Returns false to move on to the next key and throws only when the connection is lost. A missing
// or non-regular file is skipped; without a readable ".pub" file, the probe is skipped and the
// private key is tried directly.
bool SftpClient::TryIdentity(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  ssh_session session = native_->session;
  // Asking with the public key first spares decrypting keys the server would not take.
  ssh_key publicKey = nullptr;
  if (ssh_pki_import_pubkey_file((file.string() + ".pub").c_str(), &publicKey) == SSH_OK) {
    const int offered = ssh_userauth_try_publickey(session, nullptr, publicKey);
    ssh_key_free(publicKey);
    if (offered == SSH_AUTH_ERROR && !ssh_is_connected(session)) throw SshFailure("SFTP login on " + host_);
    if (offered != SSH_AUTH_SUCCESS) return false;
  }
  // No callback: a key that needs a passphrase other than the password is
  // skipped, never asked for on a terminal.
  ssh_key privateKey = nullptr;
  // The password also serves as the key's passphrase; an empty one passes null.
  if (ssh_pki_import_privkey_file(file.c_str(), password_.empty() ? nullptr : password_.c_str(), nullptr, nullptr,
                                  &privateKey) != SSH_OK) {
    return false;
  }
  const int result = ssh_userauth_publickey(session, nullptr, privateKey);
  ssh_key_free(privateKey);
  if (result == SSH_AUTH_ERROR && !ssh_is_connected(session)) throw SshFailure("SFTP login on " + host_);
  return result == SSH_AUTH_SUCCESS;
}

// After the first call, at most four rounds of prompts are answered; a round with no prompts
// counts too.
bool SftpClient::TryKeyboardInteractive() {
  ssh_session session = native_->session;
  int result = ssh_userauth_kbdint(session, nullptr, nullptr);
  // The password answers the hidden prompts; a server that asks for more
  // than a few rounds or for visible answers is not waiting for a password.
  for (int round = 0; result == SSH_AUTH_INFO && round < 4; ++round) {
    const int prompts = ssh_userauth_kbdint_getnprompts(session);
    for (int i = 0; i < prompts; ++i) {
      char echo = 0;
      ssh_userauth_kbdint_getprompt(session, static_cast<unsigned int>(i), &echo);
      // A visible prompt asks for something other than a password, so the method gives up.
      if (echo) return false;
      if (ssh_userauth_kbdint_setanswer(session, static_cast<unsigned int>(i), password_.c_str()) < 0) return false;
    }
    result = ssh_userauth_kbdint(session, nullptr, nullptr);
  }
  if (result == SSH_AUTH_ERROR && !ssh_is_connected(session)) throw SshFailure("SFTP login on " + host_);
  return result == SSH_AUTH_SUCCESS;
}

// Needs no round trip: libssh reads only when the socket already holds input. A session found gone
// is closed, so later calls report false until Connect.
bool SftpClient::Connected() {
  if (!native_ || !native_->sftp) return false;
  if (!ssh_is_connected(native_->session)) {
    CloseSession();
    return false;
  }
  // Something arrived unasked: let libssh read it, which notices a closed
  // connection or channel.
  if (socket_.HasPendingInput()) {
    ssh_channel channel = native_->sftp->channel;
    // A timeout of 0 only takes what has already arrived and never waits.
    const int polled = ssh_channel_poll_timeout(channel, 0, 0);
    if (polled == SSH_ERROR || polled == SSH_EOF || !ssh_is_connected(native_->session) ||
        ssh_channel_is_closed(channel)) {
      CloseSession();
      return false;
    }
  }
  return true;
}

// The channel close and the disconnect run under RunWhileWaiting and the watchdog, so neither can
// hang; any error is swallowed, and CloseSession always follows.
void SftpClient::Disconnect() noexcept {
  if (native_ && native_->session && ssh_is_connected(native_->session)) {
    try {
      RunWhileWaiting([this] {
        Arm();  // closing the channel waits for the server's answer
        if (native_->sftp) {
          sftp_free(native_->sftp);
          native_->sftp = nullptr;
        }
        ssh_disconnect(native_->session);
      });
    } catch (...) {
      // Closing goes on below whatever failed.
    }
    Disarm();
  }
  CloseSession();
}

// A relative name is joined to the current folder and normalised, so an empty name gives the
// current folder. For example, with "/www" current, "../img/a.png" gives "/img/a.png".
std::string SftpClient::RemotePath(const std::string& name) const {
  CheckArgument(name);
  if (!name.empty() && name.front() == '/') return NormalizePath(name);
  return NormalizePath(currentDirectory_ + "/" + name);
}

// codec_ turns local text into the UTF-8 that goes on the wire; without a converter, the bytes
// pass unchanged.
std::string SftpClient::WireName(const std::string& path) const {
  return codec_.toUtf8 ? codec_.toUtf8(path) : path;
}

// The path every request takes: the session check (Aborted or Connection), one hook call, then the
// step under RunWhileWaiting with the watchdog armed. With a hook set, the step runs on the worker
// thread.
void SftpClient::Request(const std::function<void()>& step) {
  RequireSession();
  if (hook_) hook_();
  RunWhileWaiting([&] {
    Arm();
    // Disarms the watchdog whether the step returns or throws.
    struct Off {
      SftpClient* client;
      ~Off() { client->Disarm(); }
    } off{this};
    step();
  });
}

// Cached from Connect and ChangeDirectory; no request is sent.
std::string SftpClient::CurrentDirectory() {
  RequireSession();
  return currentDirectory_;
}

void SftpClient::ChangeDirectory(const std::string& path) {
  Request([&] {
    const std::string target = RemotePath(path);
    sftp_attributes attributes = sftp_stat(native_->sftp, WireName(target).c_str());
    if (!attributes) throw RequestFailure("cannot change to folder " + target);
    // stat follows symbolic links, so a link to a folder counts as a folder.
    const bool folder = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    sftp_attributes_free(attributes);
    // On any failure, currentDirectory_ stays as it was.
    if (!folder) throw FtpError(FtpErrorKind::Reply, target + " is not a folder", 550, "550 not a folder");
    currentDirectory_ = target;
  });
}

void SftpClient::MakeDirectory(const std::string& path) {
  Request([&] {
    const std::string target = RemotePath(path);
    // Creates only the last level of the path; its parent must exist.
    if (sftp_mkdir(native_->sftp, WireName(target).c_str(), 0755) != 0) throw RequestFailure("cannot create folder " + target);
  });
}

void SftpClient::DeleteFile(const std::string& path) {
  Request([&] {
    const std::string target = RemotePath(path);
    if (sftp_unlink(native_->sftp, WireName(target).c_str()) != 0) throw RequestFailure("cannot delete " + target);
  });
}

// O_TRUNC replaces an existing file in place. The source pushes chunks, each chunk is written in
// pieces of at most kChunkSize, and each piece re-arms the timeout.
void SftpClient::Upload(const std::string& remoteName,
                        const std::function<void(const std::function<void(std::string_view)>&)>& source) {
  Request([&] {
    const std::string target = RemotePath(remoteName);
    sftp_file file = sftp_open(native_->sftp, WireName(target).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file) throw RequestFailure("cannot store " + target);
    // Tells the catch block below whether the handle is still open, so it is never closed twice.
    bool open = true;
    try {
      source([&](std::string_view chunk) {
        while (!chunk.empty()) {
          const std::size_t size = std::min(chunk.size(), kChunkSize);
          Arm();
          const ssize_t written = sftp_write(file, chunk.data(), size);
          // A short write leaves the rest in chunk for the next round; zero or a negative count is
          // a failure.
          if (written <= 0) {
            // The status is read before the close overwrites it.
            FtpError error = RequestFailure("cannot store " + target);
            open = false;
            CloseFileAfter(file);
            throw error;
          }
          chunk.remove_prefix(static_cast<std::size_t>(written));
        }
      });
    } catch (...) {
      if (open) CloseFileAfter(file);
      throw;
    }
    // The close reports a write the server could not finish.
    if (sftp_close(file) != 0) throw RequestFailure("cannot store " + target);
  });
}

// Reads pieces of kChunkSize until a read returns 0 at the end of the file, handing each one to
// sink as it arrives. An exception from sink, such as a failed local write, closes the handle and
// propagates.
void SftpClient::Download(const std::string& remoteName, const std::function<void(std::string_view)>& sink) {
  Request([&] {
    const std::string target = RemotePath(remoteName);
    sftp_file file = sftp_open(native_->sftp, WireName(target).c_str(), O_RDONLY, 0);
    if (!file) throw RequestFailure("cannot retrieve " + target);
    auto buffer = std::make_unique<char[]>(kChunkSize);
    try {
      for (;;) {
        Arm();
        const ssize_t got = sftp_read(file, buffer.get(), kChunkSize);
        if (got == 0) break;
        if (got < 0) {
          FtpError error = RequestFailure("cannot retrieve " + target);
          CloseFileAfter(file);
          // Cleared so that the catch block below does not close the handle a second time.
          file = nullptr;
          throw error;
        }
        sink(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
      }
    } catch (...) {
      if (file) CloseFileAfter(file);
      throw;
    }
    // A failure to close after a complete read is ignored.
    sftp_close(file);
  });
}

// The local file is opened before anything goes to the server, so a missing file fails as Local
// and the remote file is left as it was. Closer closes the descriptor on every way out.
void SftpClient::StoreFile(const std::filesystem::path& localFile, const std::string& remoteName) {
  const int fd = ::open(localFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FtpError(FtpErrorKind::Local, "cannot open " + localFile.string());
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  Upload(remoteName, [&](const std::function<void(std::string_view)>& emit) {
    auto buffer = std::make_unique<char[]>(kChunkSize);
    for (;;) {
      const ssize_t got = ::read(fd, buffer.get(), kChunkSize);
      if (got < 0) {
        // A read interrupted by a signal is retried.
        if (errno == EINTR) continue;
        throw FtpError(FtpErrorKind::Local, "cannot read " + localFile.string());
      }
      if (got == 0) return;
      emit(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
    }
  });
}

// The whole buffer goes as one chunk, and Upload splits it into pieces.
void SftpClient::StoreData(std::string_view data, const std::string& remoteName) {
  Upload(remoteName, [&](const std::function<void(std::string_view)>& emit) { emit(data); });
}

}  // namespace pelmora
