#include "cli/ProjectLookup.h"

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"

namespace pelmora::cli {

std::unique_ptr<ProjectStore> OpenProjectByName(CommandContext& context, const std::string& utf8Name) {
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty()) {
    context.PrintError("Der Projektname darf nicht leer sein.");
    return nullptr;
  }
  if (auto problem = ProjectNameProblem(name)) {
    context.PrintError(*problem);
    return nullptr;
  }
  Application& app = context.App();
  auto store = std::make_unique<ProjectStore>(ProjectEnvironment{
      app.Folders().dataFolder, UiLanguageFromId(app.Language()), app.Ui(), app.Log(), app.DialogFlagStore(),
      app.Secrets(), app.ClockSource(), app.Flags()});
  store->FillProjectList();
  if (!store->IsInProjectList(name)) {
    context.PrintError("Das Projekt \"" + name + "\" existiert nicht.");
    return nullptr;
  }
  store->SelectProjectName(name);
  if (!store->OpenProject()) return nullptr;
  context.SelectProject(name);
  return store;
}

}  // namespace pelmora::cli
