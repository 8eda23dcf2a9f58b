#pragma once
// Exchanging the keyword list with other tools: export as a text file (one
// keyword per line) or as CSV ("template;groups;keyword"), and import from
// CSV, adding to the list or replacing it.

#include <cstddef>
#include <filesystem>
#include <string>
#include "keywords/KeywordFileText.h"
#include "platform/Translation.h"

namespace pelmora {

class Frontend;
class KeywordList;

inline constexpr const char* kKeywordCsvHeader = "template;groups;keyword";
inline constexpr const char* kKeywordFileFilter =
    TrLater("Comma separated values (*.csv)|*.csv|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");

struct ExchangeResult {
  bool ok = true;
  std::string error;  // the system's reason when the file could not be read or written
  // Keywords that were skipped (too long), for a message beside the log.
  std::string warning;
};

// A ".txt" file (any case) gets bare keywords, any other the CSV header and
// one line per keyword; fields holding ";" are quoted. Written as a whole;
// on failure the old file stays. Logs "Schlagwortliste nach "%s" exportiert.".
ExchangeResult ExportKeywords(const KeywordList& list, const std::filesystem::path& file);

enum class ImportMode { Add, Replace };

// Reads the file first, so a file that cannot be read, or is no keyword list
// (binary, see DecodeKeywordFile), leaves the list as it was; with Replace the
// list is then emptied. A first line naming the columns ("keyword",
// "template", "groups") sets their positions and adds nothing; every line with
// a keyword goes through AddOrUpdateKeyword, except lines with characters
// Windows-1252 lacks (logged) and keywords longer than maxKeywordLength
// (counted in the warning).
ExchangeResult ImportKeywords(KeywordList& list, const std::filesystem::path& file, ImportMode mode,
                              std::size_t maxKeywordLength = kDefaultMaxKeywordLength);

// The context-menu commands with their file dialogs (and, for Replace, the
// confirmation); errors are shown. False when cancelled or failed.
bool ExportKeywordsWithDialog(const KeywordList& list, Frontend& ui);
bool ImportKeywordsWithDialog(KeywordList& list, Frontend& ui, ImportMode mode);

}  // namespace pelmora
