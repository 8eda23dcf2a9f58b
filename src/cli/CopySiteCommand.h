#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class CopySiteCommand final : public Command {
 public:
  std::string_view Name() const override { return "copy-site"; }
  std::string_view Summary() const override { return "take the project's website from a local folder"; }
  std::string_view Synopsis() const override { return "NAME DIR"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
