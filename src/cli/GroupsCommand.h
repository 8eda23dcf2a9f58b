#pragma once
// pelmora-cli groups NAME ...: the text groups of a project and their
// assignment to keywords.

#include "cli/Command.h"

namespace pelmora::cli {

class GroupsCommand final : public Command {
 public:
  std::string_view Name() const override { return "groups"; }
  std::string_view Summary() const override { return "edit text groups and assign them to keywords"; }
  std::string_view Synopsis() const override { return "NAME ACTION [ARGS...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
