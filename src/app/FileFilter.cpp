/*
 * Parses the engine's old filter strings into caption and pattern pairs and rebuilds them in the
 * chooser's ";;" form. ChooserFilter always works through ParseFileFilter.
 */
#include "app/FileFilter.h"

namespace pelmora {
namespace {

// Empty parts are kept: "a||b" gives "a", "", "b", and text without a separator gives one part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilterEntry> entries;
  if (filter.empty()) return entries;
  const auto parts = Split(filter, '|');
  // Even parts are captions and the odd part after each one holds its patterns. Example:
  // "Text|*.txt; *.csv|Alle" gives Text with *.txt and *.csv, and Alle with *.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FileFilterEntry entry{std::string(parts[i]), {}};
    if (i + 1 < parts.size())
      for (std::string_view pattern : Split(parts[i + 1], ';'))
        if (!Trimmed(pattern).empty()) entry.patterns.emplace_back(Trimmed(pattern));
    if (entry.patterns.empty()) entry.patterns.emplace_back("*");
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Example: "Text|*.txt;*.csv" gives "Text (*.txt *.csv)"; entries are joined with ";;".
std::string ChooserFilter(std::string_view filter) {
  std::string result;
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    if (!result.empty()) result += ";;";
    result += entry.caption + " (";
    for (std::size_t i = 0; i < entry.patterns.size(); ++i) result += (i ? " " : "") + entry.patterns[i];
    result += ')';
  }
  return result;
}

}  // namespace pelmora
