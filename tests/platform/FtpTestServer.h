#pragma once
// Starts tests/servers/ftp_test_server.py on 127.0.0.1 with a fresh root
// folder and a user with a random password, and stops it again. Header only,
// so that later publishing tests and the benchmarks can use it too.
//
//   FtpTestServer server;
//   ASSERT_TRUE(server.Start()) << server.Error();
//   client.SetHost(server.HostText());
//   client.SetUser(server.User());
//   client.SetPassword(server.Password());
//
// The server quits on its own when this process dies: it watches the pipe on
// its standard input.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pelmora::test {

class FtpTestServer {
 public:
  struct Options {
    std::string read_only_folder;  // below the root: listing works, MKD/STOR/DELE fail
    long drop_after_bytes = 0;     // > 0: the server drops the session in a transfer after so many bytes
    std::string mute_command;      // a command the server never answers
    bool ascii_raw = false;        // the server keeps ASCII transfers byte for byte
    bool multi_line_banner = false;
    std::vector<std::pair<std::string, std::string>> extra_users;  // name, password
  };

  FtpTestServer() : FtpTestServer(Options{}) {}
  explicit FtpTestServer(Options options) : options_(std::move(options)) {}
  ~FtpTestServer() {
    Stop();
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  static std::filesystem::path ScriptPath() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "servers" / "ftp_test_server.py";
  }

  // Creates the root folder, starts the server and waits (up to 15 s) for its port.
  bool Start() {
    Stop();
    if (root_.empty() && !MakeRoot()) return Fail("cannot create a temporary root folder");
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0) return Fail("pipe failed");
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
      ::close(to_child[0]);
      ::close(to_child[1]);
      return Fail("pipe failed");
    }
    std::vector<std::string> args = {"/usr/bin/python3", ScriptPath().string(), "--root", root_.string(),
                                     "--user", user_, "--password", password_};
    if (!options_.read_only_folder.empty()) args.insert(args.end(), {"--readonly", options_.read_only_folder});
    if (options_.drop_after_bytes > 0) args.insert(args.end(), {"--drop-after", std::to_string(options_.drop_after_bytes)});
    if (!options_.mute_command.empty()) args.insert(args.end(), {"--mute", options_.mute_command});
    if (options_.ascii_raw) args.push_back("--ascii-raw");
    if (options_.multi_line_banner) args.push_back("--multiline-banner");
    for (const auto& [name, password] : options_.extra_users) args.insert(args.end(), {"--extra-user", name + ":" + password});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    stdin_ = to_child[1];
    stdout_ = from_child[0];
    if (spawned != 0) {
      pid_ = -1;
      Stop();
      return Fail("cannot start /usr/bin/python3");
    }
    port_ = ReadPort();
    if (port_ <= 0) {
      Stop();
      return Fail("the FTP server did not report its port");
    }
    return true;
  }

  // Closes the server's input, which ends it; kills it when it lingers.
  void Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      int status = 0;
      while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    pid_ = -1;
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
    port_ = 0;
  }

  int Port() const { return port_; }
  std::string HostText() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  const std::filesystem::path& Root() const { return root_; }
  const std::string& Error() const { return error_; }

  // The bytes of a file below the root, or "<missing>".
  std::string ReadFile(const std::filesystem::path& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool MakeRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-ftp-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    root_ = pattern;
    std::random_device random;
    const char* alphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    password_.clear();
    for (int i = 0; i < 20; ++i) password_.push_back(alphabet[random() % 57]);
    return true;
  }

  // Reads "PORT <n>\n" from the server's output.
  int ReadPort() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return -1;
      pollfd fd{stdout_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(left)) <= 0) return -1;
      char buffer[64];
      const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
      if (n <= 0) return -1;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    if (line.rfind("PORT ", 0) != 0) return -1;
    return std::atoi(line.c_str() + 5);
  }

  Options options_;
  std::filesystem::path root_;
  std::string user_ = "pelmora";
  std::string password_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int port_ = 0;
  std::string error_;
};

}  // namespace pelmora::test
