/*
 * Recognises pages by a mark at the very first character, compared case for case.
 */
#include "pages/PageMarkers.h"

namespace pelmora {

bool IsDoorwayPageText(std::string_view pageText) {
  return pageText.starts_with("<!--dwp-->") || pageText.starts_with("<!--doorway_page-->") ||
         pageText.starts_with("<!--doorway_site-->");
}

}  // namespace pelmora
