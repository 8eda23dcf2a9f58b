#include "project/KeywordPageWarning.h"

#include "base/Frontend.h"
#include "formats/XMLNode.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

namespace {

// Any child element counts, not only page records: the list has been filled
// by a download when it holds anything. The nodes are walked directly, as a
// name search would move the list's shared cursor.
bool HasDownloadedPagesContent(Project& project) {
  for (const auto& node : project.Root().Items().Nodes()) {
    const TXMLElementClass* element = node->AsElement();
    if (element && element->Name() == project.DownloadedPages().ListName()) return element->Items().HasElements();
  }
  return false;
}

}  // namespace

bool WarnWhenSiteNotDownloaded(Project& project, Frontend& ui) {
  if (HasDownloadedPagesContent(project)) return false;
  MessageRequest box;
  box.kind = MessageKind::Information;
  box.text =
      Tr("Achtung: Sie haben die Website noch nicht heruntergeladen und k\xF6nnen deshalb die Schlagwortliste noch "
         "nicht erstellen!");
  ui.ShowMessage(box);
  return true;
}

}  // namespace pelmora
