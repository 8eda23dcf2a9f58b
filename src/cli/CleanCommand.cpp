/*
 * Implements clean. After the one required project name, it opens the project, deletes and
 * recreates its doorway folder without asking, and prints a success or failure line on Out().
 */
#include "cli/CleanCommand.h"

#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "publishing/LocalCopy.h"

namespace pelmora::cli {

std::string_view CleanCommand::Details() const {
  return "Deletes the project's doorway/ folder with everything in it, without asking,\n"
         "and creates it again empty. The records in project.xml stay, so files already\n"
         "on the server can still be removed from there; generate and integrate make the\n"
         "files again. Exit code 1 when not everything could be deleted.";
}

int CleanCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  // Any further word or option makes Parse return a usage problem, so nothing is deleted.
  if (auto problem = Arguments().Required("project NAME", &name).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  if (!DeleteDoorwayFolder(*store)) {
    // The message is Windows-1252 text converted for the UTF-8 output; exit code 1 is what Details
    // promises when the delete was only partial.
    context.Out() << Cp1252ToUtf8("Es konnten nicht alle Dateien gel\xF6scht werden.") << '\n';
    return kExitFailed;
  }
  context.Out() << "Erfolgreich.\n";
  return kExitOk;
}

}  // namespace pelmora::cli
