/*
 * Turns a command's UTF-8 project name into the session's store with that project open. It prints
 * the reason and returns nullptr when the name is empty, breaks the name rules or is not in the
 * project list.
 */
#include "cli/ProjectLookup.h"

#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

ProjectStore* OpenProjectByName(CommandContext& context, const std::string& utf8Name) {
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty()) {
    context.PrintError("Der Projektname darf nicht leer sein.");
    return nullptr;
  }
  if (auto problem = ProjectNameProblem(name)) {
    context.PrintError(*problem);
    return nullptr;
  }
  ProjectStore* store = &context.Session().Store();
  // The list is refilled before the membership check, because that check reads it.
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
