#pragma once
// pelmora-cli links NAME ...: the external links of a project.

#include "cli/Command.h"

namespace pelmora::cli {

class LinksCommand final : public Command {
 public:
  std::string_view Name() const override { return "links"; }
  std::string_view Summary() const override { return "show and edit the external links of a project"; }
  std::string_view Synopsis() const override { return "NAME ACTION [ARGS...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
