#pragma once
// pelmora-cli download, copy-site and pages: step 1 of the work on the
// command line, and the list of the pages it stored.

#include "cli/Command.h"

namespace pelmora::cli {

class DownloadCommand final : public Command {
 public:
  std::string_view Name() const override { return "download"; }
  std::string_view Summary() const override { return "download the project's website into its www folder"; }
  std::string_view Synopsis() const override { return "NAME"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
