#pragma once
// What a removal from the server works through, read from the file records
// alone (no connection): the stamped doorway files to delete, the helper
// files deleted besides, and the site's pages to put back. The removal itself
// and its dry run share it.

#include <string>
#include <vector>

#include "formats/XMLTypes.h"

namespace pelmora {

class Project;

struct RestorePage {
  std::string relUrl;  // its path on the server
  std::string relFn;   // the original below www\ ("\"-separated)
};

struct RemovalLists {
  std::vector<std::string> removals;     // @rel_url of stamped doorway files
  std::vector<std::string> helperFiles;  // sitemap page, pixel graphic, style sheet not among the removals
  std::vector<RestorePage> restores;
};

// "Alte Doorway-Seiten entfernen": doorway files stamped strictly before `before`.
RemovalLists OldRemovalLists(Project& project, XMLDateTime before);
// "Ursprungszustand wiederherstellen": every stamped doorway file, the helper
// files and every stamped changed page whose original is below www\.
RemovalLists AllRemovalLists(Project& project);

}  // namespace pelmora
