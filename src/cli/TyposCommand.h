/*
 * Declares the typos command. Its first argument picks list, set or remove, and Details names the
 * arguments each takes.
 */
#pragma once
// pelmora-cli typos ...: the global typo list ("mistakes.xml").

#include "cli/Command.h"

namespace pelmora::cli {

class TyposCommand final : public Command {
 public:
  std::string_view Name() const override { return "typos"; }
  std::string_view Summary() const override { return "show and edit the global typo list"; }
  std::string_view Synopsis() const override { return "ACTION [ARGS...]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
