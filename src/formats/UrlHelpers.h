#pragma once
// Address helpers on Windows-1252 text.

#include <optional>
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

// The server's own name for the path of an address (no query): every "%XX"
// with two hex digits becomes its byte, anything else stays, "+" included.
// Bytes that form UTF-8 are taken as UTF-8 and given in Windows-1252, since
// file names on disk and on UTF-8 FTP servers are UTF-8; other bytes are
// taken as they are (a server of the 8-bit days). A UTF-8 name the code page
// cannot hold stays as written, escapes included. The result may hold "/",
// "\" or NUL from "%2F", "%5C" or "%00": callers that make a file of it
// refuse those.
std::string ServerNameOfUrlPath(std::string_view path);

// The server's own path for the path of a relative address
// ("a/enc%C3%BCded.html"): each part between "/" or "\\" under its
// ServerNameOfUrlPath, "/" between the parts. Nothing when a decoded part
// holds "/", "\\" or NUL: such a name would change the folders of the path.
std::optional<std::string> ServerPathOfUrl(std::string_view path);

// Writes blanks and control characters (0x7F included) as "%XX", which no
// server takes in a request line. The rest, "%" and 8-bit bytes included,
// stays as the page wrote it.
std::string PercentEncodeBlanks(std::string_view address);

// Ends in ".htm" or ".html", any letter case.
bool IsStaticHtmlUrl(std::string_view nameOrAddress);

}  // namespace pelmora
