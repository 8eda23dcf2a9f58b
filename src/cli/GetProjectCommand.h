/*
 * Declares the get command. Its name, summary and synopsis are fixed inline, while the longer help
 * text and the work live in the source file.
 */
#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class GetProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "get"; }
  std::string_view Summary() const override { return "print a setting of a project (the value in effect)"; }
  std::string_view Synopsis() const override { return "NAME PATH"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
