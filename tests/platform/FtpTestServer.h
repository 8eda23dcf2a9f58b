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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TestServerProcess.h"  // beside this header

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
    std::string login_folder;  // below the root: where a session starts (PWD after login)
    bool legacy_names = false;  // no UTF8 in FEAT; names are stored byte for byte
    // Fault modes; "times" counts over all sessions, 0 is every time.
    bool fail_mkd = false;                 // every MKD gets 500
    std::vector<std::string> fail_stor;    // "name:code[:times]": STOR of that file gets the code
    std::vector<std::string> drop_stor;    // "name[:times]": the session ends once STOR of that file began
    std::vector<std::string> drop_on;      // "COMMAND[:times]": the session ends when it arrives
    bool multi_line_pasv = false;          // PASV/EPSV replies of two lines
    int oops_pasv = 0;                     // PASV/EPSV get "500 OOPS" and the session ends, so often
    int refuse_data = 0;                   // PASV/EPSV name a port nobody listens on, so often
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
    return std::filesystem::path(PELMORA_SOURCE_DIR) / "tests" / "servers" / "ftp_test_server.py";
  }

  // Creates the root folder, starts the server and waits (up to 15 s) for its port.
  bool Start() {
    Stop();
    if (root_.empty() && !MakeRoot()) return Fail("cannot create a temporary root folder");
    std::vector<std::string> args = {ScriptPath().string(), "--root", root_.string(),
                                     "--user", user_, "--password", password_};
    if (!options_.read_only_folder.empty()) args.insert(args.end(), {"--readonly", options_.read_only_folder});
    if (options_.drop_after_bytes > 0) args.insert(args.end(), {"--drop-after", std::to_string(options_.drop_after_bytes)});
    if (!options_.mute_command.empty()) args.insert(args.end(), {"--mute", options_.mute_command});
    if (options_.ascii_raw) args.push_back("--ascii-raw");
    if (options_.multi_line_banner) args.push_back("--multiline-banner");
    if (!options_.login_folder.empty()) args.insert(args.end(), {"--login-folder", options_.login_folder});
    if (options_.legacy_names) args.push_back("--legacy-names");
    if (options_.fail_mkd) args.push_back("--fail-mkd");
    for (const std::string& spec : options_.fail_stor) args.insert(args.end(), {"--fail-stor", spec});
    for (const std::string& spec : options_.drop_stor) args.insert(args.end(), {"--drop-stor", spec});
    for (const std::string& spec : options_.drop_on) args.insert(args.end(), {"--drop-on", spec});
    if (options_.multi_line_pasv) args.push_back("--multiline-pasv");
    if (options_.oops_pasv > 0) args.insert(args.end(), {"--oops-pasv", std::to_string(options_.oops_pasv)});
    if (options_.refuse_data > 0) args.insert(args.end(), {"--refuse-data", std::to_string(options_.refuse_data)});
    for (const auto& [name, password] : options_.extra_users) args.insert(args.end(), {"--extra-user", name + ":" + password});
    if (!process_.Start(std::move(args), error_)) return false;
    port_ = process_.Port();
    return true;
  }

  void Stop() {
    process_.Stop();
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

  Options options_;
  std::filesystem::path root_;
  std::string user_ = "pelmora";
  std::string password_;
  TestServerProcess process_;
  int port_ = 0;
  std::string error_;
};

}  // namespace pelmora::test
