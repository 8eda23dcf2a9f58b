#include "cli/KeywordCommandSupport.h"

#include "app/Application.h"
#include "formats/Cp1252.h"

namespace pelmora::cli {

OpenKeywordProject::OpenKeywordProject(CommandContext& context, const std::string& utf8Name) : context_(context) {
  Application& app = context.App();
  store_ = std::make_unique<ProjectStore>(ProjectEnvironment{app.Folders().dataFolder, UiLanguageFromId(app.Language()),
                                                             app.Ui(), app.Log(), app.DialogFlagStore(), app.Secrets(),
                                                             app.ClockSource(), app.Flags()});
  store_->FillProjectList();
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty() || !store_->IsInProjectList(name)) {
    context.PrintError("Das Projekt \"" + name + "\" existiert nicht.");
    return;
  }
  store_->SelectProjectName(name);
  if (!store_->OpenProject()) return;
  context.SelectProject(name);
  list_ = std::make_unique<KeywordList>(store_->Current(), app.Log());
  ok_ = true;
}

BestPageEnvironment OpenKeywordProject::Environment() {
  Application& app = context_.App();
  return {app.Ui(), app.Log(), app.Flags()};
}

int OpenKeywordProject::Save() { return store_->SaveProject() ? kExitOk : kExitFailed; }

}  // namespace pelmora::cli
