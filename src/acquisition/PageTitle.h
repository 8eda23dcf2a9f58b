#pragma once
// The title of a downloaded page as the project records it.

#include <string>
#include <string_view>

namespace pelmora {

// The text of the page's first title element (tag names in any letter case),
// decoded by the page's character set (EffectivePageCharset: httpCharset from
// the response's Content-Type, the page's meta declaration, or UTF-8 when the
// whole page is valid UTF-8 beyond ASCII; else Windows-1252). Entities are
// decoded by DecodePageEntities ("&nbsp;" gives a blank, numeric references
// their character); the result is Windows-1252, with every character the code
// page lacks as a reference "&#<code>;". "" when the page has no title.
std::string DecodedPageTitle(std::string_view page, std::string_view httpCharset = {});

}  // namespace pelmora
