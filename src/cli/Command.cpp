/*
 * Drives the command line. RunCli takes off the global options, checks --data-dir, looks the
 * command up in CommandTable and runs it with a CommandContext. The context starts the engine
 * session only on the first Session() or App() call, so help and argument errors never touch the
 * data folder. The program's end steps run only for a command that got past its argument check.
 * Exceptions from a command are printed as errors and give exit code 1.
 */
#include "cli/Command.h"

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/Application.h"
#include "cli/CliFrontend.h"
#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

// The prefix of every error and usage line.
constexpr const char* kProgram = "pelmora-cli";
// A keyring-less machine can give the FTP proxy password for one run.
constexpr const char* kProxyPasswordVariable = "PELMORA_FTP_PROXY_PASSWORD";

void PrintOverview(std::ostream& out) {
  out << "pelmora-cli - Pelmora on the command line\n\n"
         "Usage: pelmora-cli [--data-dir DIR] [--quiet] COMMAND [ARGS...]\n"
         "       pelmora-cli COMMAND --help\n\n"
         "Global options:\n"
         "  --data-dir DIR  use DIR as the data folder (options.ini, projects)\n"
         "  --quiet         do not print log lines on stderr\n"
         "  --help          show help (for a command: its own help)\n\n"
         "Commands:\n";
  for (const auto& factory : CommandTable()) {
    // Each factory builds a fresh command just to read its name and summary.
    const auto command = factory();
    std::string name(command->Name());
    // Pads each name to at least 12 columns, and always two spaces past it, so the summaries line
    // up. For example, "audit" gets seven spaces and a 14-letter name gets two.
    name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
    out << "  " << name << command->Summary() << '\n';
  }
  out << "\nExit codes: 0 success, 1 failed or ended with errors, 2 usage error.\n"
         "Environment: "
      << kProxyPasswordVariable
      << " gives the FTP proxy password for one run\n"
         "             (for machines without a keyring).\n";
}

// A linear search that creates each command in turn. The first exact name match is returned and
// the others are dropped; the result is nullptr when none matches.
std::unique_ptr<Command> FindCommand(std::string_view name) {
  for (const auto& factory : CommandTable()) {
    auto command = factory();
    if (command->Name() == name) return command;
  }
  return nullptr;
}

}  // namespace

CommandContext::CommandContext(std::ostream& out, std::ostream& err, CliOptions options)
    : out_(out), err_(err), options_(std::move(options)) {}

// The session goes before the front end it reports through.
CommandContext::~CommandContext() { session_.reset(); }

// A stream set in options_.in wins over std::cin.
std::istream& CommandContext::In() { return options_.in != nullptr ? *options_.in : std::cin; }

std::optional<std::string> CommandContext::Environment(const std::string& name) const {
  // A test's environment function replaces getenv completely, including for names it does not
  // know.
  if (options_.environment) return options_.environment(name);
  if (const char* value = std::getenv(name.c_str()); value != nullptr) return std::string(value);
  return std::nullopt;
}

EngineSession& CommandContext::Session() {
  if (!session_) {
    // The front end is created before the session that reports through it and is stored in the
    // context next to it.
    auto frontend = std::make_unique<CliFrontend>(out_, err_, options_.quiet, options_.stderrIsTerminal);
    ApplicationOptions app;
    app.programFolder = options_.programFolder;
    app.appDataFolder = options_.appDataFolder;
    app.dataFolder = options_.dataDir;
    // --data-dir keeps everything the program writes inside that folder.
    if (options_.dataDir) app.logsFolder = *options_.dataDir / "logs";
    app.registryFile = options_.registryFile;
    app.clock = options_.clock;
    app.secretStore = options_.secretStore;
    auto session = std::make_unique<EngineSession>(*frontend, std::move(app));
    std::error_code error;
    // This check runs after the session has set up its data folder. A throw here reaches RunCli,
    // which prints it and exits with 1.
    if (!std::filesystem::is_directory(session->DataFolder(), error))
      throw std::runtime_error("the data folder \"" + TextFromNativePath(session->DataFolder()) +
                               "\" could not be set up");
    // An empty variable counts as not given. The value arrives as UTF-8 and is converted to
    // Windows-1252 for the settings.
    if (auto password = Environment(kProxyPasswordVariable); password && !password->empty())
      session->App().Settings().SetText(GlobalSetting::FtpProxyPwd, Utf8ToCp1252(*password));
    // The members are set only after every check passed. A throw leaves session_ empty, the local
    // objects are released in reverse order, and the next Session() call tries again.
    frontend_ = std::move(frontend);
    session_ = std::move(session);
  }
  return *session_;
}

Application& CommandContext::App() { return Session().App(); }

void CommandContext::SelectProject(std::string cp1252Name) {
  App().SetSelectedProject(std::move(cp1252Name));
}

void CommandContext::EndProgram() {
  // Without a started session nothing is ended; App() is avoided here because it would start one.
  if (session_) session_->App().Shutdown(Application::EndSteps::WithoutWindows);
}

void CommandContext::PrintError(std::string_view cp1252Message) {
  err_ << kProgram << ": " << Cp1252ToUtf8(cp1252Message) << '\n' << std::flush;
}

int Command::UsageError(CommandContext& context, std::string_view message) const {
  // Example: "pelmora-cli audit: MESSAGE" and then "Usage: pelmora-cli audit NAME [--html FILE]".
  context.Err() << kProgram << ' ' << Name() << ": " << message << "\nUsage: " << kProgram << ' ' << Name()
                << ' ' << Synopsis() << '\n';
  return kExitUsage;
}

void Command::PrintHelp(std::ostream& out) const {
  out << "Usage: " << kProgram << " [--data-dir DIR] [--quiet] " << Name() << ' ' << Synopsis() << "\n\n"
      << Summary() << '\n';
  if (!Details().empty()) out << '\n' << Details() << '\n';
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, CliOptions options) {
  std::vector<std::string> rest;
  bool help = false;
  bool optionsEnded = false;
  // Global options are recognised anywhere before "--", even after the command name.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded) {
      rest.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--quiet" || arg == "-q") {
      options.quiet = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--data-dir") {
      // A missing or empty folder after --data-dir is a usage error, reported before anything is
      // started.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << kProgram << ": --data-dir needs a folder\n";
        return kExitUsage;
      }
      options.dataDir = std::filesystem::path(args[++i]);
    } else if (arg.starts_with("--data-dir=")) {
      // 11 is the length of "--data-dir=".
      options.dataDir = std::filesystem::path(arg.substr(11));
    } else if (arg.starts_with("-") && arg.size() > 1 && rest.empty()) {
      err << kProgram << ": unknown option \"" << arg << "\"\n";
      PrintOverview(err);
      return kExitUsage;
    } else {
      rest.push_back(arg);
    }
  }

  // A data folder that names a file (or lies below one) can never be the
  // program's folder: refused like any other wrong argument.
  if (options.dataDir) {
    // The nearest part of the path that exists decides.
    bool aFile = false;
    std::error_code error;
    // Walks up from the given path. For example, "/tmp/x.txt/data" is tried and then "/tmp/x.txt";
    // if that one exists as a file, the folder is refused. A path with no existing part passes.
    for (std::filesystem::path part = *options.dataDir; !part.empty(); part = part.parent_path()) {
      if (std::filesystem::exists(part, error)) {
        aFile = !std::filesystem::is_directory(part, error);
        break;
      }
      // Stops at the root, whose parent is itself, so the walk always ends.
      if (part == part.parent_path()) break;
    }
    if (aFile) {
      err << kProgram << ": --data-dir \"" << options.dataDir->string()
          << "\" is not a folder: the data folder could not be set up\n";
      return kExitUsage;
    }
  }

  // With no command, --help prints the overview on Out() and succeeds; otherwise the overview goes
  // to Err() as a usage error.
  if (rest.empty()) {
    if (help) {
      PrintOverview(out);
      return kExitOk;
    }
    PrintOverview(err);
    return kExitUsage;
  }
  auto command = FindCommand(rest.front());
  if (!command) {
    err << kProgram << ": unknown command \"" << rest.front() << "\"\n";
    PrintOverview(err);
    return kExitUsage;
  }
  // --help before or after the command name shows that command's help instead of running it.
  if (help) {
    command->PrintHelp(out);
    return kExitOk;
  }
  // The command sees only its own arguments, without its name.
  rest.erase(rest.begin());
  CommandContext context(out, err, std::move(options));
  // Stays kExitFailed when Execute throws.
  int exitCode = kExitFailed;
  try {
    exitCode = command->Execute(context, rest);
  } catch (const std::exception& error) {
    context.PrintError(error.what());
  }
  // A command that got as far as starting the program ends it like the
  // desktop program does; one refused for its arguments never started.
  if (exitCode != kExitUsage) context.EndProgram();
  return exitCode;
}

}  // namespace pelmora::cli
