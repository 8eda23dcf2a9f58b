/*
 * Turns help [COMMAND] into a new CLI run of COMMAND --help, or of --help alone, with the same
 * streams and options.
 */
#include "cli/HelpCommand.h"

namespace pelmora::cli {

int HelpCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() > 1) return UsageError(context, "too many arguments");
  std::vector<std::string> forward;
  if (!args.empty()) forward.push_back(args.front());
  forward.push_back("--help");
  return RunCli(forward, context.Out(), context.Err(), context.Options());
}

}  // namespace pelmora::cli
