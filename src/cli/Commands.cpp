// The commands of pelmora-cli: one line per command, in the order "help"
// lists them.
#include "cli/AuditCommand.h"
#include "cli/CleanCommand.h"
#include "cli/Command.h"
#include "cli/CopyOutCommand.h"
#include "cli/CopySiteCommand.h"
#include "cli/DeleteProjectCommand.h"
#include "cli/DemoCommand.h"
#include "cli/DownloadCommand.h"
#include "cli/FilesCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/GetProjectCommand.h"
#include "cli/GroupsCommand.h"
#include "cli/HelpCommand.h"
#include "cli/IntegrateCommand.h"
#include "cli/KeywordsCommand.h"
#include "cli/LinkCodeCommand.h"
#include "cli/LinksCommand.h"
#include "cli/NewProjectCommand.h"
#include "cli/PagesCommand.h"
#include "cli/PlaceholdersCommand.h"
#include "cli/ProjectsCommand.h"
#include "cli/RemoveServerCommand.h"
#include "cli/RenameProjectCommand.h"
#include "cli/ResearchCommand.h"
#include "cli/SetProjectCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/TyposCommand.h"
#include "cli/UploadCommand.h"

namespace pelmora::cli {
namespace {
// One factory per command type; each call yields a fresh object, so listings and lookups never
// share command state.
template <typename T>
std::unique_ptr<Command> Make() {
  return std::make_unique<T>();
}
}  // namespace

const std::vector<CommandFactory>& CommandTable() {
  // A function-local static, built once on the first call, with thread-safe initialisation by the
  // language. Its order is the order of the overview's command list and of FindCommand's search.
  // Names are not checked for duplicates, and FindCommand takes the first match.
  static const std::vector<CommandFactory> table = {
      Make<HelpCommand>,          Make<SettingsCommand>,      Make<ProjectsCommand>,
      Make<NewProjectCommand>,    Make<SetProjectCommand>,    Make<GetProjectCommand>,
      Make<RenameProjectCommand>, Make<DeleteProjectCommand>, Make<DownloadCommand>,
      Make<CopySiteCommand>,      Make<PagesCommand>,         Make<KeywordsCommand>,
      Make<PlaceholdersCommand>,  Make<GroupsCommand>,        Make<LinksCommand>,
      Make<TyposCommand>,         Make<ResearchCommand>,      Make<GenerateCommand>,
      Make<LinkCodeCommand>,      Make<FilesCommand>,         Make<IntegrateCommand>,
      Make<UploadCommand>,        Make<RemoveServerCommand>,  Make<CopyOutCommand>,
      Make<CleanCommand>,         Make<DemoCommand>,          Make<AuditCommand>,
  };
  // Returned by reference; the table lives until the program ends.
  return table;
}

}  // namespace pelmora::cli
