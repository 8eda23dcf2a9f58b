#pragma once
// One small class per pelmora-cli command. A command gets its arguments
// (global options already taken off) and a context with the output streams and
// the application core, so tests run commands in-process.
//
// Adding a command: derive from Command, declare its arguments with Arguments
// (cli/Arguments.h), then add one line to the table in Commands.cpp. Commands
// read standard input and the environment only through the context.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class Application;
class Clock;
class EngineSession;
class SecretStore;

namespace cli {

class CliFrontend;

enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// What the command line was started with, besides the command's arguments.
struct CliOptions {
  std::optional<std::filesystem::path> dataDir;  // --data-dir
  bool quiet = false;                            // --quiet: no log lines on stderr
  std::filesystem::path programFolder;           // the executable's folder
  // Tests put their own clock and secret store here; unset: the system ones.
  const Clock* clock = nullptr;
  SecretStore* secretStore = nullptr;
  // Tests set these to replace the environment's folders.
  std::optional<std::filesystem::path> appDataFolder;
  std::optional<std::filesystem::path> registryFile;
  bool stderrIsTerminal = false;  // progress is drawn as a line on a terminal only
  // Standard input and the environment as commands see them; unset: the
  // process's own. Tests give theirs here.
  std::istream* in = nullptr;
  std::function<std::optional<std::string>(const std::string& name)> environment;
};

class CommandContext {
 public:
  CommandContext(std::ostream& out, std::ostream& err, CliOptions options);
  ~CommandContext();
  CommandContext(const CommandContext&) = delete;
  CommandContext& operator=(const CommandContext&) = delete;

  std::ostream& Out() { return out_; }  // results (UTF-8)
  std::ostream& Err() { return err_; }  // log lines and errors (UTF-8)
  std::istream& In();                   // standard input (UTF-8)
  const CliOptions& Options() const { return options_; }
  // A variable of the environment; nothing when it is not set.
  std::optional<std::string> Environment(const std::string& name) const;

  // The engine, started on first use (help needs none). Throws
  // std::runtime_error when the data folder could not be set up.
  EngineSession& Session();
  Application& App();

  // The project a command opened is the one the next start selects, as if
  // chosen in the project list ([last] project).
  void SelectProject(std::string cp1252Name);

  // The end steps of the program without the window ones (closing log line,
  // old daily log files, [last] project), when the core was started; a core
  // that never started has nothing to end.
  void EndProgram();

  // Prints "pelmora-cli: " + message (Windows-1252, converted) to Err().
  void PrintError(std::string_view cp1252Message);

 private:
  std::ostream& out_;
  std::ostream& err_;
  CliOptions options_;
  std::unique_ptr<CliFrontend> frontend_;
  std::unique_ptr<EngineSession> session_;
};

class Command {
 public:
  virtual ~Command() = default;
  virtual std::string_view Name() const = 0;
  // One line for the command list of "help".
  virtual std::string_view Summary() const = 0;
  // The argument synopsis after the command name, e.g. "get SECTION/KEY".
  virtual std::string_view Synopsis() const = 0;
  // Longer text for "COMMAND --help"; may be empty.
  virtual std::string_view Details() const { return {}; }
  // args: the command's own arguments; --help is handled before.
  virtual int Execute(CommandContext& context, const std::vector<std::string>& args) = 0;

  // Reports a usage error on Err() and returns kExitUsage.
  int UsageError(CommandContext& context, std::string_view message) const;
  void PrintHelp(std::ostream& out) const;
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;

// The registered commands, in the order of the table in Commands.cpp.
const std::vector<CommandFactory>& CommandTable();

// The whole command line: global options, command lookup, --help, exit code.
// args excludes the program name.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           CliOptions baseOptions);

}  // namespace cli
}  // namespace pelmora
