#pragma once
// The semicolon-separated lines of the keyword and placeholder files.

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Splits a line at ";". A field whose ";" is preceded by a double quote runs
// from after that quote to the next one (semicolons inside are kept), and the
// rest of the line up to the next ";" after it is dropped. A quote without a
// closing one is an ordinary character. What is left after the last ";", when
// not empty, is the last field, taken without enclosing quotes.
std::vector<std::string> SplitCsvFields(std::string_view line);

// A field as the export writes it: enclosed in double quotes when it holds a
// ";", which the splitter reads back whole; as it is otherwise.
std::string CsvField(std::string_view text);

// The lines of a text split at CR LF, LF or CR; a final line end adds no
// empty line.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace pelmora
