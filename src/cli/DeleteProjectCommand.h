#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class DeleteProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "delete"; }
  std::string_view Summary() const override { return "delete a project folder, for good or into the trash"; }
  std::string_view Synopsis() const override { return "NAME [--trash]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
