/*
 * Splits a line into semicolon-separated fields, quotes a field for export so the splitter reads
 * it back whole, and cuts a text into lines as views into that text.
 */
#include "keywords/KeywordCsv.h"

namespace pelmora {

std::vector<std::string> SplitCsvFields(std::string_view line) {
  std::vector<std::string> fields;
  std::string_view rest = line;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) break;
    const std::size_t quote = rest.find('"');
    // A quote counts only before the next ';'. "a;b";c gives a;b and c, while x"y;z gives x"y and
    // z, because that quote finds no partner.
    const std::size_t closing = quote < semicolon ? rest.find('"', quote + 1) : std::string_view::npos;
    if (closing != std::string_view::npos) {
      fields.emplace_back(rest.substr(quote + 1, closing - quote - 1));
      const std::size_t next = rest.find(';', closing + 1);
      if (next == std::string_view::npos) return fields;  // the line ends with the quoted field
      rest.remove_prefix(next + 1);
    } else {
      fields.emplace_back(rest.substr(0, semicolon));
      rest.remove_prefix(semicolon + 1);
    }
  }
  if (!rest.empty()) {
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    fields.emplace_back(rest);
  }
  return fields;
}

std::string CsvField(std::string_view text) {
  if (text.find(';') == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end == text.size()) break;
    // CR LF is stepped over as one line end. "a\r\nb" gives a and b; "a\r\rb" gives a, an empty
    // line and b.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace pelmora
