#include "cli/CopySiteCommand.h"

#include <filesystem>

#include "acquisition/CopySite.h"
#include "cli/DownloadCommandSupport.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"

namespace pelmora::cli {

std::string_view CopySiteCommand::Details() const {
  return "Instead of downloading, copies every file below DIR that passes the download\n"
         "filters into the project's www folder and lists it as a downloaded page,\n"
         "replacing the previous download or copy. Exit code 1 when the copy failed.";
}

int CopySiteCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError(context, "copy-site takes a project NAME and a DIR");
  const std::filesystem::path folder(args[1]);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    context.PrintError("Das Verzeichnis \"" + Utf8ToCp1252(args[1]) + "\" existiert nicht.");
    return kExitFailed;
  }
  auto store = OpenProjectByName(context, args[0]);
  if (!store) return kExitFailed;
  AcquisitionSession session(context, std::move(store));
  if (!session.Store().CheckWebsiteAddress()) return kExitFailed;
  RememberSourceFolder(session.Store().Current(), std::filesystem::absolute(folder, error));
  const CopyOutcome outcome = CopyWebsiteFromFolder(session.Context(), folder);
  return outcome.ran && !outcome.failed ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
