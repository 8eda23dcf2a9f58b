/*
 * Renames a project: it checks the typed name, opens the existing project through the project-list
 * store, then renames it to the Windows-1252 form of the new name and makes it the selected
 * project.
 */
#include "cli/RenameProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

int RenameProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name, newName;
  if (auto problem = Arguments().Required("project NAME", &name).Required("NEW name", &newName).Parse(args))
    return UsageError(context, *problem);
  if (auto problem = NameProblem(name)) return UsageError(context, *problem);
  ProjectStore& store = ProjectListStore(context);
  if (!OpenExisting(context, store, Utf8ToCp1252(name))) return kExitFailed;
  newName = Utf8ToCp1252(newName);
  // Renaming to the current name changes nothing and still exits 0.
  if (newName == store.Current().name) return kExitOk;
  if (!store.RenameProject(newName)) return kExitFailed;
  context.SelectProject(store.Current().name);
  return kExitOk;
}

}  // namespace pelmora::cli
