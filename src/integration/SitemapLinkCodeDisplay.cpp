/*
 * Produces the sitemap link code for the read-only display and puts the displayed text on the
 * clipboard, logging the copy.
 */
#include "integration/SitemapLinkCodeDisplay.h"

#include "base/Frontend.h"
#include "pages/SitemapCode.h"
#include "log/ActivityLog.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

std::string ShowSitemapLinkCode(const Project& project) {
  return BuildSitemapLinkCode(SitemapLinkSettingsOf(project), false);
}

void DoorwayEinbindenKopierenClick(Frontend& ui, ActivityLog& log, const std::string& shownCode) {
  // The text as shown is copied rather than rebuilt, so the clipboard always matches what the
  // display holds.
  ui.SetClipboardText(shownCode);
  log.LogLine(
      Tr("Der HTML-Code f\xFCr den versteckten Link zur Doorway-Sitemap wurde in die Zwischenablage kopiert."),
      LogOptions{.NewParagraph = true, .BlankAfter = true});
}

}  // namespace pelmora
