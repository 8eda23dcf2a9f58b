#pragma once
#include "cli/Command.h"

namespace pelmora::cli {

// "help [COMMAND]": the command list, or one command's help.
class HelpCommand final : public Command {
 public:
  std::string_view Name() const override { return "help"; }
  std::string_view Summary() const override { return "show the commands, or the help of one command"; }
  std::string_view Synopsis() const override { return "[COMMAND]"; }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
