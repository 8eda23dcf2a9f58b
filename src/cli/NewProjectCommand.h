#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class NewProjectCommand final : public Command {
 public:
  std::string_view Name() const override { return "new"; }
  std::string_view Summary() const override {
    return "create a project with its defaults and the given settings";
  }
  std::string_view Synopsis() const override { return "NAME [PATH=VALUE...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
