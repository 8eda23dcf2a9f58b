#pragma once
// Text helpers of the XML reader, exposed for tests.

#include <string>
#include <string_view>

namespace pelmora {

// Replaces, in one left-to-right pass, &amp; &lt; &gt; &apos; &quot; &nbsp;
// (a space), &#xHH; (exactly two hex digits) and &#DDD; (exactly three
// decimal digits, modulo 256). Anything else after "&" stays as it is.
std::string DecodeXMLEntities(std::string_view text);

// CR, LF and TAB become spaces, then runs of spaces become one space; the
// ends are kept.
std::string NormalizeXMLSpace(std::string_view text);

}  // namespace pelmora
