/*
 * Describes the audit command to the command table: its name, one-line summary, synopsis and help
 * text. Execute in AuditCommand.cpp does the work.
 */
#pragma once
// pelmora-cli audit NAME [--html FILE]: checks the pages waiting for upload.

#include "cli/Command.h"

namespace pelmora::cli {

class AuditCommand final : public Command {
 public:
  std::string_view Name() const override { return "audit"; }
  std::string_view Summary() const override { return "check the pages waiting for upload"; }
  std::string_view Synopsis() const override { return "NAME [--html FILE]"; }
  // The numbers in parentheses are plain help text. The thresholds themselves are read from
  // GlobalSettings at run time, so changing a default there leaves this text as it is.
  std::string_view Details() const override {
    return "Checks the generated and changed pages in the doorway folder and prints one\n"
           "finding a line, tab-separated: kind, page, details. Kinds: broken_link,\n"
           "missing_hidden_link, multiple_code_blocks, duplicate_title,\n"
           "duplicate_description, near_duplicate (twin, similarity %), external_link\n"
           "(listed, not fetched), keyword_share_high, page_too_large,\n"
           "keyword_not_in_title, keyword_not_in_description, and page (keyword,\n"
           "keyword share %, bytes, keyword in title, in description, closest twin,\n"
           "similarity %) for every doorway page.\n"
           "--html FILE also writes a self-contained HTML report with a histogram of\n"
           "the similarities.\n"
           "Thresholds: settings audit/near_duplicate_percent (90),\n"
           "audit/keyword_share_max_percent (8), audit/page_size_max_kb (200).\n"
           "Exit code 1 when a link is broken or a site page lacks its hidden link.";
  }
  // Gets only the words after the command name; RunCli has already taken off the global options
  // and handled --help.
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;
};

}  // namespace pelmora::cli
