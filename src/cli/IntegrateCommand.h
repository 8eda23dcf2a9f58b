#pragma once
// pelmora-cli integrate NAME: the hidden link to the doorway sitemap in the
// site's downloaded static pages.

#include "cli/Command.h"

namespace pelmora::cli {

class IntegrateCommand final : public Command {
 public:
  std::string_view Name() const override { return "integrate"; }
  std::string_view Summary() const override {
    return "insert the hidden sitemap link into the site's static pages";
  }
  std::string_view Synopsis() const override { return "NAME"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
