#include "project/KeywordPageWarning.h"

#include "base/Frontend.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

bool WarnWhenSiteNotDownloaded(Project& project, Frontend& ui) {
  if (project.DownloadedPages().Count() > 0) return false;
  MessageRequest box;
  box.kind = MessageKind::Information;
  box.text =
      Tr("Achtung: Sie haben die Website noch nicht heruntergeladen und k\xF6nnen deshalb die Schlagwortliste noch "
         "nicht erstellen!");
  ui.ShowMessage(box);
  return true;
}

}  // namespace pelmora
