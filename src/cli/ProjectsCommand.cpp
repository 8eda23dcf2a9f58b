/*
 * Prints the names of the projects in the application's data folder, one per line and converted
 * from Windows-1252 to UTF-8, after checking that no arguments were given.
 */
#include "cli/ProjectsCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

int ProjectsCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (auto problem = Arguments().Parse(args)) return UsageError(context, *problem);
  for (const std::string& name : ListProjectNames(context.App().Folders().dataFolder)) {
    context.Out() << Cp1252ToUtf8(name) << '\n';
  }
  return kExitOk;
}

}  // namespace pelmora::cli
