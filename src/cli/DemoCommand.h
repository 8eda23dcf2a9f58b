#pragma once
// pelmora-cli demo [DIR]: the five steps on the shipped sample site, without
// network, with the result copied to DIR.

#include "cli/Command.h"

namespace pelmora::cli {

class DemoCommand final : public Command {
 public:
  std::string_view Name() const override { return "demo"; }
  std::string_view Summary() const override { return "build the sample project \"Beispiel\" and copy the result to DIR"; }
  std::string_view Synopsis() const override { return "[DIR]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
