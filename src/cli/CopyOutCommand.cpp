/*
 * Implements copy-out. Two required words, the project and the target folder, plus exactly one of
 * three flags choose which waiting files CopyDoorwayFiles copies below the absolute target path.
 * It prints how many of how many files were copied and fails unless all of them were.
 */
#include "cli/CopyOutCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "publishing/LocalCopy.h"

namespace pelmora::cli {

std::string_view CopyOutCommand::Details() const {
  return "Copies files of the project's doorway/ folder to the same relative paths below\n"
         "DIR, replacing files of the same names there without asking:\n"
         "  --all      every file (doorway pages, sitemap, style sheet, graphics, changed\n"
         "             site pages)\n"
         "  --doorway  only the doorway and sitemap pages (no style sheet, no graphic)\n"
         "  --website  only the site pages that received the hidden link\n"
         "Uploaded files are no longer in doorway/, so only what waits for upload is\n"
         "copied. Exit code 1 when there is nothing of that kind or a copy failed.";
}

int CopyOutCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  // Indexed by the flag's position in OneOf, so this order must match {"--all", "--doorway",
  // "--website"}.
  static constexpr CopyChoice kChoices[] = {CopyChoice::AllFiles, CopyChoice::DoorwayPagesOnly,
                                            CopyChoice::WebsitePages};
  std::optional<std::size_t> chosen;
  // The two words are parsed into this vector's slots: positional[0] is the project and
  // positional[1] the target.
  std::vector<std::string> positional(2);
  const auto problem = Arguments()
                           .Required("project NAME", &positional[0])
                           .Required("target DIR", &positional[1])
                           .OneOf({"--all", "--doorway", "--website"}, &chosen)
                           .Parse(args);
  if (problem) return UsageError(context, *problem);
  // Without any of the three flags, chosen stays empty and this check gives the usage error.
  if (!chosen) return UsageError(context, "copy-out needs one of --all, --doorway, --website");
  const std::optional<CopyChoice> choice = kChoices[*chosen];
  // An empty word still satisfies Required, so it is refused here, before the project is opened.
  if (positional[1].empty()) return UsageError(context, "the target DIR must not be empty");

  auto store = OpenProjectByName(context, positional[0]);
  if (!store) return kExitFailed;
  std::error_code error;
  // A relative target is taken from the current working directory; e.g. "out" becomes that folder
  // plus "out".
  const std::filesystem::path target = std::filesystem::absolute(positional[1], error);
  if (error) return UsageError(context, "\"" + positional[1] + "\" is not a usable folder");
  const LocalCopyReport report = CopyDoorwayFiles(*store, *choice, target);
  // When started is false, nothing of the chosen kind was found in doorway/, and that counts as a
  // failure.
  if (!report.started) {
    context.Out() << Cp1252ToUtf8("F\xFCr Ihre Auswahl existieren keine Dateien.") << '\n';
    return kExitFailed;
  }
  context.Out() << "Es wurden " << report.copied << " von " << report.total
                << " Dateien in das Zielverzeichnis kopiert.\n";
  // A partial copy, e.g. 3 of 5, gives exit code 1 even though the counts were printed.
  return report.copied == report.total ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
