#include "cli/ProjectCommands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "project/ProjectName.h"
#include "project/ProjectStore.h"

namespace pelmora::cli {
namespace {

constexpr const char* kHiddenPassword = "********";

std::unique_ptr<ProjectStore> MakeStore(CommandContext& context) {
  Application& app = context.App();
  auto store = std::make_unique<ProjectStore>(
      ProjectEnvironment{app.Folders().dataFolder, UiLanguageFromId(app.Language()), app.Ui(), app.Log(),
                         app.DialogFlagStore(), app.Secrets(), app.ClockSource(), app.Flags()});
  store->FillProjectList();
  return store;
}

struct Change {
  Setting id;
  std::string value;  // Windows-1252
};

// Line breaks typed on a terminal become the CR LF the documents use.
std::string WithCrLf(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
    result += text[i];
  }
  return result;
}

// Parses PATH=VALUE arguments; a usage error message when one does not fit.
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

// Opens an existing project; prints why not and returns false otherwise.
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

constexpr std::string_view kPathHelp =
    "PATH is a setting's path in project.xml below the root element, e.g.\n"
    "  options/website/@url, options/ftp/@connections,\n"
    "  options/doorway_options/doorway_pages/title\n"
    "Booleans take yes/no (true/false, 1/0); integers must lie in the range the\n"
    "settings dialog offers. A saved FTP password (options/ftp/@password with\n"
    "options/ftp/@password_save=yes) goes to the keyring, never into project.xml.";

}  // namespace

int ProjectsCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (!args.empty()) return UsageError(context, "projects takes no arguments");
  for (const std::string& name : ListProjectNames(context.App().Folders().dataFolder)) {
    context.Out() << Cp1252ToUtf8(name) << '\n';
  }
  return kExitOk;
}

std::string_view NewProjectCommand::Details() const { return kPathHelp; }

int NewProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.empty()) return UsageError(context, "new needs a project NAME");
  if (auto problem = NameProblem(args[0])) return UsageError(context, *problem);
  std::vector<Change> changes;
  if (auto problem = ParseChanges(args, 1, changes)) return UsageError(context, *problem);
  auto store = MakeStore(context);
  const std::string name = Utf8ToCp1252(args[0]);
  if (store->IsInProjectList(name)) {
    context.PrintError("Das Projekt \"" + name + "\" existiert bereits.");
    return kExitFailed;
  }
  store->SelectProjectName(name);
  if (!store->OpenProject()) return kExitFailed;
  context.SelectProject(name);
  return ApplyAndSave(*store, changes);
}

std::string_view SetProjectCommand::Details() const { return kPathHelp; }

int SetProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError(context, "set needs a project NAME and PATH=VALUE");
  if (auto problem = NameProblem(args[0])) return UsageError(context, *problem);
  std::vector<Change> changes;
  if (auto problem = ParseChanges(args, 1, changes)) return UsageError(context, *problem);
  auto store = MakeStore(context);
  if (!OpenExisting(context, *store, Utf8ToCp1252(args[0]))) return kExitFailed;
  return ApplyAndSave(*store, changes);
}

std::string_view GetProjectCommand::Details() const {
  return "Prints the value in effect: the default of the interface language where the\n"
         "document stores none. A password is shown as ******** (empty when none is set).";
}

int GetProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError(context, "get takes a project NAME and one PATH");
  if (auto problem = NameProblem(args[0])) return UsageError(context, *problem);
  const SettingDef* def = FindSettingByPath(args[1]);
  if (def == nullptr) return UsageError(context, "unknown setting \"" + args[1] + "\"");
  auto store = MakeStore(context);
  if (!OpenExisting(context, *store, Utf8ToCp1252(args[0]))) return kExitFailed;
  const std::string& value = store->Current().settings.Text(def->id);
  if (def->id == Setting::FtpPassword) {
    context.Out() << (value.empty() ? "" : kHiddenPassword) << '\n';
  } else {
    context.Out() << Cp1252ToUtf8(value) << '\n';
  }
  return kExitOk;
}

int RenameProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError(context, "rename takes NAME and NEW");
  if (auto problem = NameProblem(args[0])) return UsageError(context, *problem);
  auto store = MakeStore(context);
  if (!OpenExisting(context, *store, Utf8ToCp1252(args[0]))) return kExitFailed;
  const std::string newName = Utf8ToCp1252(args[1]);
  if (newName == store->Current().name) return kExitOk;
  if (!store->RenameProject(newName)) return kExitFailed;
  context.SelectProject(store->Current().name);
  return kExitOk;
}

std::string_view DeleteProjectCommand::Details() const {
  return "Deletes the project folder without asking. With --trash it goes into the\n"
         "desktop's trash, from where it can be restored; otherwise it is gone for good.\n"
         "Doorway pages still on the web server can then no longer be removed automatically.";
}

int DeleteProjectCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::optional<std::string> name;
  bool toTrash = false;
  for (const std::string& arg : args) {
    if (arg == "--trash") {
      toTrash = true;
    } else if (!name) {
      name = arg;
    } else {
      return UsageError(context, "delete takes one NAME");
    }
  }
  if (!name) return UsageError(context, "delete needs a project NAME");
  if (auto problem = NameProblem(*name)) return UsageError(context, *problem);
  auto store = MakeStore(context);
  if (!OpenExisting(context, *store, Utf8ToCp1252(*name))) return kExitFailed;
  const std::filesystem::path folder = store->Current().folder;
  store->DeleteProjectFolder(toTrash);
  // The list then selects the first remaining project, if any.
  context.SelectProject(store->IsInProjectList(store->ProjectName()) ? store->ProjectName() : std::string());
  std::error_code error;
  return std::filesystem::exists(folder, error) ? kExitFailed : kExitOk;
}

}  // namespace pelmora::cli
