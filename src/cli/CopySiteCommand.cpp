#include "cli/CopySiteCommand.h"

#include <filesystem>

#include "acquisition/CopySite.h"
#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view CopySiteCommand::Details() const {
  return "Instead of downloading, copies every file below DIR that passes the download\n"
         "filters into the project's www folder and lists it as a downloaded page,\n"
         "replacing the previous download or copy. Exit code 1 when the copy failed.";
}

int CopySiteCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name, dir;
  if (auto problem = Arguments().Required("project NAME", &name).Required("DIR", &dir).Parse(args))
    return UsageError(context, *problem);
  const std::filesystem::path folder(dir);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    context.PrintError("Das Verzeichnis \"" + Utf8ToCp1252(dir) + "\" existiert nicht.");
    return kExitFailed;
  }
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  if (!store->CheckWebsiteAddress()) return kExitFailed;
  RememberSourceFolder(store->Current(), std::filesystem::absolute(folder, error));
  const CopyOutcome outcome = CopyWebsiteFromFolder(context.Session().Acquisition(), folder);
  return outcome.ran && !outcome.failed ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
