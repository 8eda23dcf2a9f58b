#pragma once
// The marks that make a page recognisable as one of ours: the generation run
// writes them, the download skips such pages, and the removal from the server
// deletes only what carries one.

#include <string_view>

namespace pelmora {

// The first line of every doorway page and sitemap page the run writes.
inline constexpr const char* kDoorwayPageMarker = "<!--dwp-->";

// True when the page starts with "<!--dwp-->", "<!--doorway_page-->" or
// "<!--doorway_site-->" (exact case, at the very first character): the marks
// of pages this program generated or changed.
bool IsDoorwayPageText(std::string_view pageText);

}  // namespace pelmora
