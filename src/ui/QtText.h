#pragma once
// The one crossing between the engine's Windows-1252 text and Qt's strings.

#include <QString>
#include <string>
#include <string_view>

namespace pelmora {

QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& text);

}  // namespace pelmora
