/*
 * Declares the settings command. Execute reads the action word and passes the remaining arguments
 * to one of three private handlers.
 */
#pragma once
#include "cli/Command.h"

namespace pelmora::cli {

// "settings get SECTION/KEY", "settings set SECTION/KEY=VALUE ...",
// "settings list": the global settings in options.ini.
class SettingsCommand final : public Command {
 public:
  std::string_view Name() const override { return "settings"; }
  std::string_view Summary() const override { return "read or change the global settings (options.ini)"; }
  std::string_view Synopsis() const override { return "get SECTION/KEY | set SECTION/KEY=VALUE... | list"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;

 private:
  int Get(CommandContext& context, const std::vector<std::string>& args);
  // Writes nothing until every argument is valid; returns exit 1 when a password cannot be stored.
  int Set(CommandContext& context, const std::vector<std::string>& args);
  int List(CommandContext& context);
};

}  // namespace pelmora::cli
