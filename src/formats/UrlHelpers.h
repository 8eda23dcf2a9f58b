#pragma once
// Address helpers on Windows-1252 text.

#include <string>
#include <string_view>

namespace pelmora {

// Space -> '+'; A-Z, a-z, 0-9, '&', '-', '_' stay; everything else "%XX"
// with upper-case hex digits.
std::string UrlEncodeText(std::string_view text);

// Without any '%' only '+' -> ' '. Otherwise left to right: '+' -> ' ',
// '%' plus two characters -> that byte (HexToInt rules, so bad digits throw
// EConvertError), anything else stays. A '%' with fewer than two characters
// after it also throws EConvertError.
std::string UrlDecodeText(std::string_view text);

// Up to and including the last '/' before the first '?' ("" when none).
std::string UrlFolderPart(std::string_view address);
// Everything after that '/', query included (the whole address when none).
std::string UrlFileName(std::string_view address);

// Appends '/' to a non-empty text not ending in '/'; "" stays "" or becomes
// "/" when emptyGivesSlash.
std::string EnsureTrailingSlash(std::string_view text, bool emptyGivesSlash);

// Ends in ".htm" or ".html", any letter case.
bool IsStaticHtmlUrl(std::string_view nameOrAddress);

}  // namespace pelmora
