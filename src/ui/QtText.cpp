/*
 * Converts between the engine's Windows-1252 strings and QString by way of UTF-8, and looks window
 * texts up in the language module.
 */
#include "ui/QtText.h"

#include "formats/Cp1252.h"
#include "formats/PageCharset.h"
#include "platform/Translation.h"

namespace pelmora {

QString ToQt(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString TitleToQt(std::string_view storedTitle) { return QString::fromStdString(StoredTitleToUtf8(storedTitle)); }

QString TrQt(const char* germanUtf8) {
  // Without a module the UTF-8 source text is used directly, with no round trip through
  // Windows-1252.
  if (!TranslationInstalled()) return QString::fromUtf8(germanUtf8);
  return ToQt(Tr(std::string_view(Utf8ToCp1252(germanUtf8))));
}

}  // namespace pelmora
