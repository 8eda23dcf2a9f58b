/*
 * Implements a command that changes an existing project's settings from PATH=VALUE arguments. The
 * name and every change are parsed before the project is opened, so one bad argument ends with a
 * usage error and nothing applied. ApplyAndSave's result is the exit code.
 */
#include "cli/SetProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::string_view SetProjectCommand::Details() const { return kPathHelp; }

int SetProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  std::vector<std::string> changeArgs;
  if (auto problem =
          Arguments().Required("project NAME", &name).Rest("PATH=VALUE", &changeArgs, 1).Parse(args))
    return UsageError(context, *problem);
  if (auto problem = NameProblem(name)) return UsageError(context, *problem);
  std::vector<Change> changes;
  if (auto problem = ParseChanges(changeArgs, 0, changes)) return UsageError(context, *problem);
  ProjectStore& store = ProjectListStore(context);
  if (!OpenExisting(context, store, Utf8ToCp1252(name))) return kExitFailed;
  return ApplyAndSave(store, changes);
}

}  // namespace pelmora::cli
