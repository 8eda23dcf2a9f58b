/*
 * Start first checks the conditions that make the server unavailable. It then builds, under one
 * temporary base folder, the anonymous root with an upload folder owned by ftp, an empty secure
 * chroot folder, a fresh certificate and a generated vsftpd.conf. Finally it spawns vsftpd in the
 * foreground and polls the loopback port until it answers. base_ is made once and kept across Stop
 * and Start, so Restart keeps uploaded files but replaces the certificate. Errors go through Fail,
 * which records the message, or Unavailable, which also sets the flag callers test before
 * skipping.
 */
#pragma once
// A vsftpd with explicit TLS on 127.0.0.1 for the FTPS tests: a fresh
// self-signed certificate (openssl req) per server, anonymous login with
// write access into /upload, TLS forced for login and data, and vsftpd's
// default that data connections resume the control connection's TLS session.
// Header only, so that the publishing tests can use it too.
//
//   VsftpdTlsServer server;
//   if (!server.Start()) GTEST_SKIP() << server.Error();   // only when vsftpd cannot run here
//
// vsftpd's anonymous chroot needs root; as another user, or without vsftpd,
// Start() fails with Unavailable() true and the reason in Error().

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/LoopbackPort.h"

// Passed to posix_spawn, so vsftpd and openssl inherit this process's environment.
extern char** environ;

namespace pelmora::test {

class VsftpdTlsServer {
 public:
  VsftpdTlsServer() = default;
  // Stops vsftpd before its folder is deleted. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~VsftpdTlsServer() {
    Stop();
    std::error_code ignored;
    if (!base_.empty()) std::filesystem::remove_all(base_, ignored);
  }
  VsftpdTlsServer(const VsftpdTlsServer&) = delete;
  VsftpdTlsServer& operator=(const VsftpdTlsServer&) = delete;

  bool Start() {
    namespace fs = std::filesystem;
    // The three unavailability checks come before anything is created, so a skipped test leaves no
    // folder behind.
    if (!fs::exists("/usr/sbin/vsftpd")) return Unavailable("vsftpd is not installed (/usr/sbin/vsftpd)");
    if (::geteuid() != 0) return Unavailable("vsftpd's anonymous chroot needs root; these tests run as another user");
    const passwd* ftpUser = ::getpwnam("ftp");
    if (!ftpUser) return Unavailable("vsftpd needs the system user \"ftp\"");
    // Only the first Start creates base_; a restart reuses it.
    if (base_.empty() && !MakeBase()) return Fail("cannot create a temporary folder");
    fs::create_directories(base_ / "root" / "upload");
    fs::create_directories(base_ / "empty");
    // mkdtemp creates the folder with mode 0700, which the ftp user could not enter.
    fs::permissions(base_, fs::perms(0755));
    fs::permissions(base_ / "root", fs::perms(0755));
    // Anonymous uploads write as the ftp user, so only the upload folder is handed to it; root
    // stays owner of the folder above.
    if (::chown((base_ / "root" / "upload").c_str(), ftpUser->pw_uid, ftpUser->pw_gid) != 0) {
      return Fail("cannot hand the upload folder to the user ftp");
    }
    if (!MakeCertificate("cert")) return Fail("openssl req failed to make a test certificate");
    // The port is chosen before the config is written, because the config and HostText both need
    // it.
    port_ = FreeLoopbackPort();
    if (port_ <= 0) return Fail("no free port");
    // background=NO keeps vsftpd as the spawned child, so pid_ can stop and reap it.
    // require_ssl_reuse=YES makes data connections reuse the control connection's TLS session.
    // SSLv2, SSLv3 and TLS 1.0 are switched off.
    std::ofstream(base_ / "vsftpd.conf")
        << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port_
        << "\nbackground=NO\nanonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
        << "anon_root=" << (base_ / "root").string() << "\nftp_username=ftp\nwrite_enable=YES\n"
        << "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
        << "anon_world_readable_only=NO\nanon_umask=022\nconnect_from_port_20=NO\npasv_enable=YES\n"
        << "pasv_address=127.0.0.1\nport_enable=YES\ndirmessage_enable=NO\nxferlog_enable=NO\n"
        << "secure_chroot_dir=" << (base_ / "empty").string() << "\nseccomp_sandbox=NO\nisolate=NO\n"
        << "isolate_network=NO\nmax_clients=50\nmax_per_ip=50\n"
        << "vsftpd_log_file=" << (base_ / "vsftpd.log").string() << "\n"
        << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
        << "require_ssl_reuse=YES\nssl_sslv2=NO\nssl_sslv3=NO\nssl_tlsv1=NO\n"
        << "rsa_cert_file=" << (base_ / "cert.pem").string() << "\n"
        << "rsa_private_key_file=" << (base_ / "cert.key").string() << "\n";
    // Spawn only tells whether posix_spawn succeeded. A vsftpd that exits at once is noticed only
    // when the port never answers within the 10 s wait.
    if (!Spawn({"/usr/sbin/vsftpd", (base_ / "vsftpd.conf").string()}, pid_)) return Fail("cannot start vsftpd");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LoopbackPortAnswers(port_)) {
      if (std::chrono::steady_clock::now() > deadline) {
        // Stop terminates and reaps the child, so a failed start leaves no process running.
        Stop();
        return Fail("vsftpd did not come up on port " + std::to_string(port_));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Every start makes a new certificate: a restart is the "changed certificate" case.
  bool Restart() {
    Stop();
    return Start();
  }

  // Sends SIGTERM and then blocks in waitpid until vsftpd exits. Resetting pid_ makes a second
  // Stop, as from the destructor, do nothing.
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  std::string HostText() const { return "127.0.0.1:" + std::to_string(port_); }
  static std::string User() { return "anonymous"; }
  static std::string Password() { return "test@localhost"; }
  std::filesystem::path UploadFolder() const { return base_ / "root" / "upload"; }
  std::filesystem::path CertificateFile() const { return base_ / "cert.pem"; }
  const std::string& Error() const { return error_; }
  bool IsUnavailable() const { return unavailable_; }

  // The certificate's fingerprint as openssl prints it ("SHA256 Fingerprint=AB:..."), as "SHA256:AB:...".
  std::string OpensslFingerprint() const {
    const std::filesystem::path out = base_ / "fingerprint.txt";
    pid_t pid = -1;
    // openssl writes its one-line fingerprint into out. A failed spawn or a nonzero exit status
    // yields an empty string.
    if (!Spawn({"/usr/bin/openssl", "x509", "-noout", "-fingerprint", "-sha256", "-in", CertificateFile().string(),
                "-out", out.string()},
               pid) ||
        !Waited(pid)) {
      return {};
    }
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    const auto at = line.find('=');
    // Keeps everything after the first '='; a line without '=' gives an empty string.
    return at == std::string::npos ? std::string() : "SHA256:" + line.substr(at + 1);
  }

  std::string ReadUploaded(const std::filesystem::path& relative) const {
    std::ifstream in(UploadFolder() / relative, std::ios::binary);
    // A missing file yields the text "<missing>", which the tests compare against for deleted
    // files.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool Unavailable(std::string message) {
    unavailable_ = true;
    return Fail(std::move(message));
  }

  bool MakeBase() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the XXXXXX in place inside
    // pattern's buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-ftps-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    base_ = pattern;
    return true;
  }

  // -nodes leaves the key unencrypted so vsftpd can load it without a passphrase. quiet sends
  // openssl's progress output on stderr to /dev/null.
  bool MakeCertificate(const std::string& name) const {
    pid_t pid = -1;
    return Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                  "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout",
                  (base_ / (name + ".key")).string(), "-out", (base_ / (name + ".pem")).string()},
                 pid, true) &&
           Waited(pid);
  }

  // args is taken by value so that data() gives the non-const char* that argv needs. Children read
  // stdin from /dev/null and inherit stdout.
  static bool Spawn(std::vector<std::string> args, pid_t& pid, bool quiet = false) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }

  static bool Waited(pid_t pid) {
    int status = 0;
    // True only for a normal exit with status 0; death by a signal counts as failure.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Stays empty until the first Start; the destructor deletes nothing while it is empty.
  std::filesystem::path base_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
  bool unavailable_ = false;
};

}  // namespace pelmora::test
