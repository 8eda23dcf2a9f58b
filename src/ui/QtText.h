#pragma once
// The one crossing between the engine's Windows-1252 text and Qt's strings.

#include <QString>
#include <string>
#include <string_view>

#include "platform/Translation.h"

namespace pelmora {

QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& text);
// A page title as the project stores it, with the references it keeps for
// characters Windows-1252 lacks shown as those characters (StoredTitleToUtf8).
QString TitleToQt(std::string_view storedTitle);

// A window text in the language in use. The windows' sources are UTF-8, the
// language module is keyed by the Windows-1252 German text, like the
// engine's texts, so one catalogue serves both. Without a module the German
// text comes back unchanged. Texts kept in tables are marked TrLater("...")
// where they are written and pass through TrQt where they are shown;
// scripts/check_catalogue.py finds both marks.
QString TrQt(const char* germanUtf8);

}  // namespace pelmora
