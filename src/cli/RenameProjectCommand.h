/*
 * Declares the rename command, which takes the current project name and the new one.
 */
#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class RenameProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "rename"; }
  std::string_view Summary() const override { return "rename a project (moves its folder)"; }
  std::string_view Synopsis() const override { return "NAME NEW"; }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
