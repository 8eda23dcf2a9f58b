#pragma once
// The character set of a page, and text of pages turned into the core's
// Windows-1252. Pages themselves are stored as they came; only what the
// program reads out of them (titles, text it counts in) is converted.

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The charset parameter of a Content-Type value ("text/html; charset=UTF-8"
// gives "utf-8"), lower-cased; "" when there is none.
std::string CharsetOfContentType(std::string_view contentType);

// The character set a page declares in a meta element: <meta charset="...">
// or <meta http-equiv="Content-Type" content="...; charset=...">, the first
// one in the page, lower-cased; "" when there is none.
std::string DeclaredPageCharset(std::string_view page);

// The character set to read a page's text by: httpCharset when given, else
// what the page declares, else "utf-8" when the page is valid UTF-8 with
// characters beyond ASCII (many pages are written so without saying it),
// else "" (Windows-1252). Lower-cased.
std::string EffectivePageCharset(std::string_view page, std::string_view httpCharset = {});

// Whether a charset name means UTF-8. Every other name (and none) is read
// as Windows-1252, which is also how browsers read ISO-8859-1.
bool IsUtf8Charset(std::string_view charset);

// Decodes bytes of a page by its charset into code points. In UTF-8 text,
// a byte that is not part of a well-formed sequence is read as Windows-1252.
std::u32string DecodePageBytes(std::string_view bytes, std::string_view charset);

// Text read out of a page (a title, a meta content) as the program keeps it:
// decoded by the charset, entities decoded by DecodePageEntities, as
// Windows-1252 with a character the code page lacks as "&#<code>;".
std::string DecodePageText(std::string_view bytes, std::string_view charset);

// Code points as Windows-1252; a character that the code page lacks is
// written as the reference "&#<code>;", or as `missing` when that is given.
std::string CodePointsToCp1252(std::u32string_view text, std::string_view missing = {});

// A stored title (Windows-1252 with "&#<code>;" for the characters the code
// page lacks) as UTF-8 to show: those references become their characters.
// References to characters the code page has are not what the store writes
// and stay as they stand.
std::string StoredTitleToUtf8(std::string_view title);

// The first `count` characters of a text in which "&#<digits>;" stands for
// one character: a reference is kept whole or left out, never cut.
std::string FirstCharactersKeepingReferences(std::string_view text, std::size_t count);

}  // namespace pelmora
