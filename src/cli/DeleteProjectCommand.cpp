#include "cli/DeleteProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::string_view DeleteProjectCommand::Details() const {
  return "Deletes the project folder without asking. With --trash it goes into the\n"
         "desktop's trash, from where it can be restored; otherwise it is gone for good.\n"
         "Doorway pages still on the web server can then no longer be removed automatically.";
}

int DeleteProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  bool toTrash = false;
  if (auto problem = Arguments().Required("project NAME", &name).Flag("--trash", &toTrash).Parse(args))
    return UsageError(context, *problem);
  if (auto problem = NameProblem(name)) return UsageError(context, *problem);
  ProjectStore& store = ProjectListStore(context);
  if (!OpenExisting(context, store, Utf8ToCp1252(name))) return kExitFailed;
  const std::filesystem::path folder = store.Current().folder;
  store.DeleteProjectFolder(toTrash);
  // The list then selects the first remaining project, if any.
  context.SelectProject(store.IsInProjectList(store.ProjectName()) ? store.ProjectName() : std::string());
  std::error_code error;
  return std::filesystem::exists(folder, error) ? kExitFailed : kExitOk;
}

}  // namespace pelmora::cli
