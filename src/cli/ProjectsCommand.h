/*
 * Declares the projects command, which takes no arguments; its empty synopsis reflects that.
 */
#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class ProjectsCommand final : public Command {
 public:
  std::string_view Name() const override { return "projects"; }
  std::string_view Summary() const override { return "list the projects of the data folder"; }
  std::string_view Synopsis() const override { return ""; }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
