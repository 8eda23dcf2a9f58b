#pragma once
#include "cli/Command.h"

namespace pelmora::cli {

// "research TERM": asks a keyword research service for variations of TERM,
// rates them by the search engine's result counts and prints one line per
// variation; with --insert they go into a project's keyword list.
class ResearchCommand final : public Command {
 public:
  std::string_view Name() const override { return "research"; }
  std::string_view Summary() const override { return "find and rate keyword variations, optionally insert them"; }
  std::string_view Synopsis() const override {
    return "TERM [--service 0-3] [--limit N] [--keep-bad] [--insert NAME [--page REL_URL]]";
  }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
