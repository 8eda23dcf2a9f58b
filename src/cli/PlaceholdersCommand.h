#pragma once
// pelmora-cli placeholders NAME ...: the template placeholders of a project's keywords.

#include "cli/Command.h"

namespace pelmora::cli {

class PlaceholdersCommand final : public Command {
 public:
  std::string_view Name() const override { return "placeholders"; }
  std::string_view Summary() const override { return "show, import, check and edit template placeholders of keywords"; }
  std::string_view Synopsis() const override { return "NAME ACTION [ARGS...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
