#pragma once
// pelmora-cli linkcode NAME: the sitemap link code of a project.

#include "cli/Command.h"

namespace pelmora::cli {

class LinkCodeCommand final : public Command {
 public:
  std::string_view Name() const override { return "linkcode"; }
  std::string_view Summary() const override { return "print the sitemap link code of a project"; }
  std::string_view Synopsis() const override { return "NAME"; }
  std::string_view Details() const override {
    return "Prints the HTML of the hidden links to the doorway sitemap pages, as the link\n"
           "insertion puts it into the site's pages, without its begin and end markers.";
  }
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
