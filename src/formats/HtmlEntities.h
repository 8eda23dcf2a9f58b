#pragma once
// The small entity codec used on page titles, meta texts and keyword text
// written into pages. Text is Windows-1252.

#include <string>
#include <string_view>

namespace pelmora {

// Decodes only &nbsp; (removed), &quot; &amp; &lt; &gt; and the German
// umlauts and sharp s, each for all occurrences and one after the other, so
// "&amp;lt;" becomes "<". Numeric references stay as written.
std::string DecodeHtmlEntities(std::string_view text);

// The decoding of text read out of a page (titles, meta contents), closer to
// a browser's: one pass from left to right, so "&amp;lt;" gives "&lt;";
// "&nbsp;" is a blank; the named entities the program reads elsewhere or
// writes itself, and numeric references "&#N;" and "&#xH;" (128 to 159 mean
// the Windows-1252 characters, as in browsers). Anything else stays as written.
std::u32string DecodePageEntities(std::u32string_view text);

// Writes 25 Western European characters (umlauts, ß, €, ™, ©, accented
// capitals and small letters, ...) as their named entities.
std::string EncodeNamedEntities(std::string_view text);

// Makes text safe for HTML content and attribute values: & " < > as named
// entities, then the named characters above, then everything outside a small
// set of plain characters as "&#<code>;" (so "#" becomes "&#35;").
std::string EncodeHtmlText(std::string_view text);

}  // namespace pelmora
