#pragma once
// pelmora-cli generate NAME [--seed N]: the generation run of a project.

#include "cli/Command.h"

namespace pelmora::cli {

class GenerateCommand final : public Command {
 public:
  std::string_view Name() const override { return "generate"; }
  std::string_view Summary() const override { return "generate the doorway pages and the sitemap of a project"; }
  std::string_view Synopsis() const override { return "NAME [--seed N]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
