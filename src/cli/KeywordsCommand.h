#pragma once
// pelmora-cli keywords NAME ...: the keyword list of a project.

#include "cli/Command.h"

namespace pelmora::cli {

class KeywordsCommand final : public Command {
 public:
  std::string_view Name() const override { return "keywords"; }
  std::string_view Summary() const override { return "show and edit the keyword list of a project"; }
  std::string_view Synopsis() const override { return "NAME ACTION [ARGS...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
