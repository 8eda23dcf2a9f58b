#include "cli/NewProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::string_view NewProjectCommand::Details() const { return kPathHelp; }

int NewProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  std::vector<std::string> changeArgs;
  if (auto problem = Arguments().Required("project NAME", &name).Rest("PATH=VALUE", &changeArgs).Parse(args))
    return UsageError(context, *problem);
  if (auto problem = NameProblem(name)) return UsageError(context, *problem);
  std::vector<Change> changes;
  if (auto problem = ParseChanges(changeArgs, 0, changes)) return UsageError(context, *problem);
  ProjectStore& store = ProjectListStore(context);
  const std::string cp1252Name = Utf8ToCp1252(name);
  if (store.IsInProjectList(cp1252Name)) {
    context.PrintError("Das Projekt \"" + cp1252Name + "\" existiert bereits.");
    return kExitFailed;
  }
  store.SelectProjectName(cp1252Name);
  if (!store.OpenProject()) return kExitFailed;
  context.SelectProject(cp1252Name);
  return ApplyAndSave(store, changes);
}

}  // namespace pelmora::cli
