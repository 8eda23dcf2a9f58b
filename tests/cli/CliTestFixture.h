#pragma once
// The world a command test runs in: a temporary folder of its own for the
// data, program and application-data folders and the registry file, a fixed
// clock, an in-memory secret store, the command's captured output, and the
// standard input and environment variables the command sees.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "cli/Command.h"
#include "platform/SecretStore.h"

namespace pelmora::cli::fixtures {

class CliCommandTest : public ::testing::Test {
 protected:
  CliCommandTest() {
    char pattern[] = "/tmp/pelmora-cli-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder for the test");
    root_ = pattern;
    programFolder_ = root_ / "program";
  }
  ~CliCommandTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Runs the command line with "--data-dir <root>/data" (and "--quiet" when
  // quiet_ is set) in front of the arguments; out and err hold what it printed.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    CliOptions options;
    options.programFolder = programFolder_;
    options.appDataFolder = root_ / "appdata";
    options.registryFile = root_ / "registry.ini";
    options.clock = &clock;
    options.secretStore = &secrets;
    options.in = &in;
    options.environment = [this](const std::string& name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    args.insert(args.begin(), {"--data-dir", (root_ / "data").string()});
    if (quiet_) args.insert(args.begin(), "--quiet");
    return RunCli(args, out, err, options);
  }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path root_;
  std::filesystem::path programFolder_;  // where the program is taken to be installed
  bool quiet_ = false;
  std::ostringstream out, err;
  std::istringstream in;                           // standard input
  std::map<std::string, std::string> environment;  // nothing else of the process's
  FixedClock clock{{2007, 9, 18, 14, 3, 59}};
  MemorySecretStore secrets;
};

}  // namespace pelmora::cli::fixtures
