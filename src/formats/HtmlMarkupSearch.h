#pragma once
// Finding a tag in page text the way a browser reads the page: text inside
// comments and inside script and style elements is not markup, so a
// "</body>" written in a JavaScript string is not the end of the body.

#include <cstddef>
#include <string_view>

namespace pelmora {

// 0-based offset of the first occurrence of tagText (a tag such as
// "</body>", compared without regard to case) at or after `from` that is
// real markup; npos when there is none. The search starts outside any
// comment or script.
std::size_t FindMarkupTag(std::string_view text, std::string_view tagText, std::size_t from = 0);

}  // namespace pelmora
