#include "cli/DownloadCommand.h"

#include "acquisition/WebsiteDownload.h"
#include "app/Application.h"
#include "cli/DownloadCommandSupport.h"
#include "cli/InterruptCancel.h"
#include "cli/ProjectLookup.h"
#include "platform/HttpClient.h"

namespace pelmora::cli {

std::string_view DownloadCommand::Details() const {
  return "Empties the project's www folder and its page list, then fetches the site page\n"
         "by page from its address (options/website/@url_download when set, else\n"
         "options/website/@url), following the links that pass the download filters.\n"
         "Ctrl+C cancels; what was stored until then is kept. Exit code 1 when the\n"
         "download ended with errors or was cancelled.";
}

int DownloadCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(context, "download takes one project NAME");
  auto store = OpenProjectByName(context, args[0]);
  if (!store) return kExitFailed;
  AcquisitionSession session(context, std::move(store));
  HttpClient http;
  const CancelOnInterrupt interrupt(context.App().Flags());
  const DownloadOutcome outcome = WebsiteDownloadClick(session.Context(), http);
  return outcome.ran && !outcome.cancelled && outcome.errors == 0 ? kExitOk : kExitFailed;
}

}  // namespace pelmora::cli
