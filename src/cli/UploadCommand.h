#pragma once
// pelmora-cli upload NAME [--password-stdin] [--dry-run]: step 5, the FTP upload of the
// project's doorway folder.

#include "cli/Command.h"

namespace pelmora {
struct UploadOutcome;
}  // namespace pelmora

namespace pelmora::cli {

class UploadCommand final : public Command {
 public:
  std::string_view Name() const override { return "upload"; }
  std::string_view Summary() const override { return "upload the doorway folder to the FTP server (step 5)"; }
  std::string_view Synopsis() const override { return "NAME [--password-stdin] [--dry-run]"; }
  std::string_view Details() const override;
  int Execute(CommandContext& context, const std::vector<std::string>& args) override;

 private:
  // On stdout: uploaded, errors, files left, and each file not uploaded.
  static void PrintResult(CommandContext& context, const UploadOutcome& outcome);
};

}  // namespace pelmora::cli
