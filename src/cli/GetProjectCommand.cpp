/*
 * Prints one setting of an existing project. The arguments are parsed, and the name and setting
 * path are checked, before any project is opened; the project is then opened through the project
 * list store and the setting's text is written as UTF-8. The FTP password is never printed: the
 * output only shows whether one is set.
 */
#include "cli/GetProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectCommandSupport.h"
#include "formats/Cp1252.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {

std::string_view GetProjectCommand::Details() const {
  return "Prints the value in effect: the default of the interface language where the\n"
         "document stores none. A password is shown as ******** (empty when none is set).";
}

int GetProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name, path;
  if (auto problem = Arguments().Required("project NAME", &name).Required("PATH", &path).Parse(args))
    return UsageError(context, *problem);
  if (auto problem = NameProblem(name)) return UsageError(context, *problem);
  const SettingDef* def = FindSettingByPath(path);
  if (def == nullptr) return UsageError(context, "unknown setting \"" + path + "\"");
  ProjectStore& store = ProjectListStore(context);
  // The name arrives as UTF-8 and is looked up in CP1252, the encoding the stored texts use here
  // as well.
  if (!OpenExisting(context, store, Utf8ToCp1252(name))) return kExitFailed;
  const std::string& value = store.Current().settings.Text(def->id);
  if (def->id == Setting::FtpPassword) {
    context.Out() << (value.empty() ? "" : kHiddenPassword) << '\n';
  } else {
    context.Out() << Cp1252ToUtf8(value) << '\n';
  }
  return kExitOk;
}

}  // namespace pelmora::cli
