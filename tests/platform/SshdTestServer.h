#pragma once
// An OpenSSH sshd on 127.0.0.1 for the SFTP tests: its own configuration and
// a fresh ed25519 host key per start (ssh-keygen in a temporary folder), a
// free port, only SFTP (internal-sftp, starting in the server's own upload
// folder), key and password login for one test user. Header only, so that
// the publishing tests and benchmarks can use it too.
//
//   SshdTestServer server;
//   if (!server.Start()) GTEST_SKIP() << server.Error();   // only when sshd cannot run here
//
// Password login needs a system user and sshd's privilege separation needs
// root: the user pelmora-sftp-test (no shell, no home) is created when
// missing, with a random password kept in /run for root only. As another user, or
// without sshd, Start() fails with IsUnavailable() true and the reason in Error().

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/LoopbackPort.h"

extern char** environ;

namespace pelmora::test {

class SshdTestServer {
 public:
  SshdTestServer() = default;
  ~SshdTestServer() {
    Stop();
    std::error_code ignored;
    if (!base_.empty()) std::filesystem::remove_all(base_, ignored);
  }
  SshdTestServer(const SshdTestServer&) = delete;
  SshdTestServer& operator=(const SshdTestServer&) = delete;

  static const char* User() { return "pelmora-sftp-test"; }

  // passwordLogin false: keys only, as servers that refuse passwords do.
  bool Start(bool passwordLogin = true) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/sbin/sshd")) return Unavailable("sshd is not installed (/usr/sbin/sshd, openssh-server)");
    if (::geteuid() != 0) return Unavailable("sshd's password login and privilege separation need root");
    if (base_.empty() && !MakeBase()) return Fail("cannot create a temporary folder");
    if (!EnsureUser()) return false;
    const passwd* user = ::getpwnam(User());
    if (!user) return Fail("the test user is missing");
    fs::create_directories(base_ / "upload");
    fs::permissions(base_, fs::perms(0755));
    if (::chown((base_ / "upload").c_str(), user->pw_uid, user->pw_gid) != 0)
      return Fail("cannot hand the upload folder to the test user");
    std::error_code ignored;
    fs::create_directories("/run/sshd", ignored);  // privilege separation; made by the init scripts otherwise
    fs::remove(HostKey(), ignored);
    fs::remove(HostKey().string() + ".pub", ignored);
    if (!Run({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "test-host", "-f", HostKey().string()}))
      return Fail("ssh-keygen failed to make a host key");
    if (!fs::exists(ClientKey()) &&
        !Run({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "test-client", "-f", ClientKey().string()}))
      return Fail("ssh-keygen failed to make a client key");
    if (!fs::exists(ProtectedKey()) &&
        !Run({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", password_, "-C", "test-protected", "-f",
              ProtectedKey().string()}))
      return Fail("ssh-keygen failed to make a protected client key");
    {
      std::ofstream keys(base_ / "authorized_keys");
      keys << ReadText(ClientKey().string() + ".pub") << ReadText(ProtectedKey().string() + ".pub");
    }
    fs::permissions(base_ / "authorized_keys", fs::perms(0644));
    if (port_ <= 0) port_ = FreeLoopbackPort();  // a restart keeps its port, as a real server does
    if (port_ <= 0) return Fail("no free port");
    std::ofstream(base_ / "sshd_config")
        << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << HostKey().string()
        << "\nPidFile none\nUsePAM no\nStrictModes no\nPermitRootLogin no\nAllowUsers " << User()
        << "\nPubkeyAuthentication yes\nAuthorizedKeysFile " << (base_ / "authorized_keys").string()
        << "\nPasswordAuthentication " << (passwordLogin ? "yes" : "no")
        << "\nKbdInteractiveAuthentication no\nPermitEmptyPasswords no\n"
        << "Subsystem sftp internal-sftp\nForceCommand internal-sftp -u 022 -d " << UploadFolder().string()
        << "\nAllowTcpForwarding no\nX11Forwarding no\nMaxStartups 100\nMaxSessions 20\nLogLevel ERROR\n";
    // Its output goes to its log, so that a server outliving a crashed test
    // holds no pipe that ctest waits on.
    if (!Spawn({"/usr/sbin/sshd", "-D", "-f", (base_ / "sshd_config").string(), "-E", (base_ / "sshd.log").string()},
               pid_, base_ / "sshd.out", {}, true))
      return Fail("cannot start sshd");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LoopbackPortAnswers(port_)) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return Fail("sshd ended at once: " + ReadText((base_ / "sshd.log").string()));
      }
      if (std::chrono::steady_clock::now() > deadline) {
        Stop();
        return Fail("sshd did not come up on port " + std::to_string(port_));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Every start makes a new host key: a restart is the "changed key" case.
  bool Restart() {
    Stop();
    return Start();
  }

  void Stop() {
    if (pid_ > 0) {
      KillSessions();
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  // Ends every open session at once (the server side of a broken
  // connection): every process below the listening sshd.
  void KillSessions() const { SignalSessions(SIGKILL); }
  // SIGSTOP: a server that hangs; SIGCONT lets it go on.
  void SignalSessions(int signal) const {
    if (pid_ <= 0) return;
    std::vector<std::pair<int, int>> processes;  // pid, parent
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // Read plainly: a process may end while it is read.
      char buffer[512];
      const int fd = ::open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
      ::close(fd);
      if (got <= 0) continue;
      const std::string text(buffer, static_cast<std::size_t>(got));
      const auto close = text.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(text.substr(close + 1));
      std::string state;
      int parent = 0;
      rest >> state >> parent;
      processes.emplace_back(std::stoi(name), parent);
    }
    std::vector<int> below{pid_};
    for (std::size_t i = 0; i < below.size(); ++i) {
      for (const auto& [pid, parent] : processes) {
        if (parent == below[i]) below.push_back(pid);
      }
    }
    for (std::size_t i = 1; i < below.size(); ++i) ::kill(below[i], signal);
  }

  std::string HostText() const { return "127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  const std::string& Password() const { return password_; }
  std::filesystem::path UploadFolder() const { return base_ / "upload"; }
  std::filesystem::path HostKey() const { return base_ / "host_ed25519"; }
  // Without passphrase, and one whose passphrase is Password().
  std::filesystem::path ClientKey() const { return base_ / "client_ed25519"; }
  std::filesystem::path ProtectedKey() const { return base_ / "protected_ed25519"; }
  const std::string& Error() const { return error_; }
  bool IsUnavailable() const { return unavailable_; }

  // The known_hosts line for this server's current host key.
  std::string KnownHostsLine() const {
    std::istringstream key(ReadText(HostKey().string() + ".pub"));
    std::string type, blob;
    key >> type >> blob;
    return "[127.0.0.1]:" + std::to_string(port_) + " " + type + " " + blob + "\n";
  }

  // The host key's fingerprint as ssh-keygen -l prints it ("SHA256:<base64>").
  std::string KeygenFingerprint() const {
    const std::filesystem::path out = base_ / "fingerprint.txt";
    if (!Run({"/usr/bin/ssh-keygen", "-l", "-E", "sha256", "-f", HostKey().string() + ".pub"}, out)) return {};
    std::istringstream line(ReadText(out.string()));
    std::string bits, fingerprint;
    line >> bits >> fingerprint;
    return fingerprint;
  }

  std::string ReadUploaded(const std::filesystem::path& relative) const {
    std::ifstream in(UploadFolder() / relative, std::ios::binary);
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

  // The user and its password are shared by every server of every test
  // program (ctest runs them side by side): made once under a lock, the
  // password random and kept where only root reads it.
  bool EnsureUser() {
    const int fd = ::open("/run/pelmora-sftp-test.password", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Fail("cannot open /run/pelmora-sftp-test.password");
    struct Unlock {
      int fd;
      ~Unlock() { ::close(fd); }  // releases the lock
    } unlock{fd};
    if (::flock(fd, LOCK_EX) != 0) return Fail("cannot lock /run/pelmora-sftp-test.password");
    char buffer[64] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    password_ = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    const bool created = !::getpwnam(User());
    if (created && !Run({"/usr/sbin/useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                         "--shell", "/usr/sbin/nologin", User()})) {
      return Fail("useradd failed to create the test user");
    }
    if (!created && !password_.empty()) return true;
    static constexpr char kLetters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device random;
    password_.clear();
    for (int i = 0; i < 20; ++i) password_ += kLetters[random() % (sizeof kLetters - 1)];
    const std::filesystem::path input = base_ / "chpasswd.txt";
    std::ofstream(input) << User() << ":" << password_ << "\n";
    const bool set = Run({"/usr/sbin/chpasswd"}, {}, input);
    std::error_code ignored;
    std::filesystem::remove(input, ignored);
    if (!set) return Fail("chpasswd failed to set the test user's password");
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, password_.data(), password_.size(), 0) !=
                                       static_cast<ssize_t>(password_.size())) {
      return Fail("cannot keep the test user's password");
    }
    return true;
  }

  bool MakeBase() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-sshd-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    base_ = pattern;
    return true;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static bool Spawn(std::vector<std::string> args, pid_t& pid, const std::filesystem::path& out = {},
                    const std::filesystem::path& in = {}, bool errorsToOut = false) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errorsToOut) posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }

  static bool Run(std::vector<std::string> args, const std::filesystem::path& out = {},
                  const std::filesystem::path& in = {}) {
    pid_t pid = -1;
    if (!Spawn(std::move(args), pid, out, in)) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::filesystem::path base_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string password_;
  std::string error_;
  bool unavailable_ = false;
};

}  // namespace pelmora::test
