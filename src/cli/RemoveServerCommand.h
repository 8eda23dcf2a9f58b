#pragma once
// pelmora-cli remove-server NAME --old [--before YYYY-MM-DD] [--verify]
// pelmora-cli remove-server NAME --restore [--verify]
// The two actions of "Doorway-Seiten von Webserver entfernen".

#include "cli/Command.h"

namespace pelmora::cli {

class RemoveServerCommand final : public Command {
 public:
  std::string_view Name() const override { return "remove-server"; }
  std::string_view Summary() const override {
    return "remove uploaded doorway pages from the server, or restore the site";
  }
  std::string_view Synopsis() const override {
    return "NAME (--old [--before YYYY-MM-DD] | --restore) [--verify] [--password-stdin] [--dry-run]";
  }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
