/*
 * Opens a project for the keyword commands. The session's store refreshes its project list, the
 * CP1252 name is checked against it, and the project is selected and opened. Only after that is
 * the KeywordList built and Ok set. Save writes through the same store.
 */
#include "cli/KeywordCommandSupport.h"

#include "app/Application.h"
#include "formats/Cp1252.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

OpenKeywordProject::OpenKeywordProject(CommandContext& context, const std::string& utf8Name)
    : context_(context) {
  EngineSession& session = context.Session();
  store_ = &session.Store();
  store_->FillProjectList();
  const std::string name = Utf8ToCp1252(utf8Name);
  if (name.empty() || !store_->IsInProjectList(name)) {
    context.PrintError("Das Projekt \"" + name + "\" existiert nicht.");
    return;
  }
  store_->SelectProjectName(name);
  if (!store_->OpenProject()) return;
  context.SelectProject(name);
  list_ = std::make_unique<KeywordList>(store_->Current(), session.App().Log());
  ok_ = true;
}

const BestPageEnvironment& OpenKeywordProject::Environment() { return context_.Session().BestPage(); }

int OpenKeywordProject::Save() { return store_->SaveProject() ? kExitOk : kExitFailed; }

}  // namespace pelmora::cli
