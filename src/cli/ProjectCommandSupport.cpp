#include "cli/ProjectCommandSupport.h"

#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "project/ProjectSettings.h"
#include "project/ProjectStore.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

// Line breaks typed on a terminal become the CR LF the documents use.
std::string WithCrLf(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
    result += text[i];
  }
  return result;
}

}  // namespace

ProjectStore& ProjectListStore(CommandContext& context) {
  ProjectStore& store = context.Session().Store();
  store.FillProjectList();
  return store;
}

std::optional<std::string> ParseChanges(const std::vector<std::string>& args, std::size_t first,
                                        std::vector<Change>& changes) {
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) return "\"" + arg + "\" is not PATH=VALUE";
    const SettingDef* def = FindSettingByPath(arg.substr(0, equals));
    if (def == nullptr) return "unknown setting \"" + arg.substr(0, equals) + "\"";
    // Checked on a scratch copy now, so that nothing is written when one value is wrong.
    ProjectSettings scratch;
    const std::string value = WithCrLf(Utf8ToCp1252(arg.substr(equals + 1)));
    if (auto problem = scratch.SetFromUser(def->id, value)) return Cp1252ToUtf8(*problem);
    changes.push_back({def->id, value});
  }
  return std::nullopt;
}

std::optional<std::string> NameProblem(const std::string& utf8Name) {
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty()) return "the project name must not be empty";
  if (auto problem = ProjectNameProblem(name)) return Cp1252ToUtf8(*problem);
  return std::nullopt;
}

bool OpenExisting(CommandContext& context, ProjectStore& store, const std::string& cp1252Name) {
  if (!store.IsInProjectList(cp1252Name)) {
    context.PrintError("Das Projekt \"" + cp1252Name + "\" existiert nicht.");
    return false;
  }
  store.SelectProjectName(cp1252Name);
  if (!store.OpenProject()) return false;
  context.SelectProject(cp1252Name);
  return true;
}

int ApplyAndSave(ProjectStore& store, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    store.Current().settings.SetFromUser(change.id, change.value);
    store.Current().modified = true;
  }
  return store.SaveProject() ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
