#pragma once
// pelmora-cli clean NAME: empties the project's doorway folder; giving the
// command is the confirmation.

#include "cli/Command.h"

namespace pelmora::cli {

class CleanCommand final : public Command {
 public:
  std::string_view Name() const override { return "clean"; }
  std::string_view Summary() const override { return "delete the generated files waiting for upload"; }
  std::string_view Synopsis() const override { return "NAME"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
