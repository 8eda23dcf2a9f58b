#pragma once

#include "cli/Command.h"

namespace pelmora::cli {

class PagesCommand final : public Command {
 public:
  std::string_view Name() const override { return "pages"; }
  std::string_view Summary() const override { return "list the downloaded pages of a project"; }
  std::string_view Synopsis() const override { return "NAME"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
