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
  std::vector<std::string> links;   // href of a elements, src of frames, in document order
  std::optional<std::string> base;  // href of the last base element
};

// Scans the tags of the page: "a" and "base" give their href, "frame" its src
// (then onFrame runs). Line breaks count as blanks; an attribute value ends
// at its closing quote, or unquoted at the next blank; "&amp;" in a link
// becomes "&". Images, scripts, style sheets and inline frames are not links.
PageLinks ExtractLinks(std::string_view text, const std::function<void()>& onFrame = {});

// The page's title as recorded: DecodedPageTitle (acquisition/PageTitle.h),
// with the charset of the response's Content-Type when the caller knows it.
std::string ExtractTitle(std::string_view text, std::string_view httpCharset = {});

}  // namespace pelmora
