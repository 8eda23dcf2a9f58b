#pragma once
// The rules of the link label: which address a click opens and how.

#include <string>
#include <string_view>
#include <vector>
#include "platform/Translation.h"

namespace pelmora {

enum class TKvURLType { urlHTTP, urlFTP, urlEMail, urlNews, urlCustom };

// Shown when no attempt to open the address succeeded.
inline constexpr const char* kNoViewerFoundText = TrLater("Es wurde kein Programm zur Anzeige gefunden!");

// The address a link opens: url, or the caption when url is empty, with the
// prefix of its type in front unless it already starts (in any letter case)
// with one of "http://", "ftp://", "mailto:" or "news://".
std::string HyperlinkAddress(std::string_view url, std::string_view caption, TKvURLType type);

// The ways of opening, tried in this order until one works: the desktop's
// handler for every type; web addresses also get the desktop's opener
// program as a fallback.
enum class LinkOpener { DesktopHandler, OpenerProgram };
std::vector<LinkOpener> HyperlinkOpenOrder(TKvURLType type);

// The fallback program and its arguments (no shell is involved, the address
// is one argument).
inline constexpr const char* kOpenerProgram = "xdg-open";

}  // namespace pelmora
