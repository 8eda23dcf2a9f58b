#include "cli/LinkCodeCommand.h"

#include <ostream>

#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "formats/UrlHelpers.h"
#include "pages/SitemapCode.h"

namespace pelmora::cli {

int LinkCodeCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(context, "linkcode takes one project NAME");
  auto store = OpenProjectByName(context, args[0]);
  if (!store) return kExitFailed;
  SitemapLinkSettings settings = SitemapLinkSettingsOf(store->Current());
  settings.websiteUrl = EnsureTrailingSlash(settings.websiteUrl, false);
  context.Out() << Cp1252ToUtf8(BuildSitemapLinkCode(settings, false)) << '\n';
  return kExitOk;
}

}  // namespace pelmora::cli
