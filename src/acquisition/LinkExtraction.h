#pragma once
// What the crawler reads from a fetched page: the links it follows and the
// title it records. A tolerant text scan, not a parse: pages come as they are.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct PageLinks {
  std::vector<std::string> links;   // href of a and area, src of frame and iframe, in document order
  std::optional<std::string> base;  // href of the last base element
};

// Scans the tags of the page as a browser reads them: "a", "area" and "base"
// give their href, "frame" and "iframe" their src (a "frame" runs onFrame).
// Tag names and attributes are separated by any white space; a quoted value
// ends at its closing quote only, so it may hold ">"; an unquoted one ends at
// white space or ">". Character references in a value are decoded, and line
// breaks and TABs in it dropped. Comments, scripts and style sheets hold no
// links; images, scripts and style sheets are not followed.
PageLinks ExtractLinks(std::string_view text, const std::function<void()>& onFrame = {});

// The page's title as recorded: DecodedPageTitle (acquisition/PageTitle.h),
// with the charset of the response's Content-Type when the caller knows it.
std::string ExtractTitle(std::string_view text, std::string_view httpCharset = {});

}  // namespace pelmora
