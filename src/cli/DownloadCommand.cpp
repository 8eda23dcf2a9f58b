#include "cli/DownloadCommand.h"

#include "acquisition/WebsiteDownload.h"
#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "session/EngineSession.h"

namespace pelmora::cli {

std::string_view DownloadCommand::Details() const {
  return "Empties the project's www folder and its page list, then fetches the site page\n"
         "by page from its address (options/website/@url_download when set, else\n"
         "options/website/@url), following the links that pass the download filters.\n"
         "Ctrl+C cancels; what was stored until then is kept. Exit code 1 when the\n"
         "download ended with errors or was cancelled.";
}

int DownloadCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  if (auto problem = Arguments().Required("project NAME", &name).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  EngineSession& session = context.Session();
  const CancelOnInterrupt interrupt(session.App().Flags());
  const DownloadOutcome outcome = WebsiteDownloadClick(session.Acquisition(), session.Http());
  return outcome.ran && !outcome.cancelled && outcome.errors == 0 ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
