/*
 * Prints the sitemap link code of a named project. The project's link settings are read, the
 * website address is passed through EnsureTrailingSlash, and the code built from them is printed
 * in UTF-8. Nothing is saved.
 */
#include "cli/LinkCodeCommand.h"

#include <ostream>

#include "cli/Arguments.h"
#include "cli/ProjectLookup.h"
#include "formats/Cp1252.h"
#include "formats/UrlHelpers.h"
#include "pages/SitemapCode.h"

namespace pelmora::cli {

int LinkCodeCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  std::string name;
  if (auto problem = Arguments().Required("project NAME", &name).Parse(args))
    return UsageError(context, *problem);
  auto store = OpenProjectByName(context, name);
  if (!store) return kExitFailed;
  SitemapLinkSettings settings = SitemapLinkSettingsOf(store->Current());
  settings.websiteUrl = EnsureTrailingSlash(settings.websiteUrl, false);
  context.Out() << Cp1252ToUtf8(BuildSitemapLinkCode(settings, false)) << '\n';
  return kExitOk;
}

}  // namespace pelmora::cli
