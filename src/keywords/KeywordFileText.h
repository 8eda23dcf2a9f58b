#pragma once
// Reading a file that should hold keywords (one per line, or CSV lines) into
// Windows-1252 lines, whatever encoding another tool wrote it in, and telling
// apart files that are no keyword list at all.
//
// The encoding is decided by the bytes: a UTF-8 or UTF-16 (LE/BE) byte order
// mark; else UTF-8 when the bytes are valid UTF-8 and hold at least one
// non-ASCII sequence; else Windows-1252 as the file stands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Longest keyword an import takes over; longer ones are skipped and counted.
inline constexpr std::size_t kDefaultMaxKeywordLength = 200;

struct KeywordFileLine {
  std::size_t number = 0;  // 1-based line number in the file
  std::string text;        // Windows-1252
  // The line holds a character Windows-1252 lacks; text has "?" in its place.
  bool unconvertible = false;
};

struct KeywordFileText {
  std::vector<KeywordFileLine> lines;  // split at CR LF, LF or CR; no empty last line
  // Set when the file is no text: it holds NUL bytes, or more than half of
  // its characters are control characters. Windows-1252, without the file name.
  std::optional<std::string> refusal;
};

KeywordFileText DecodeKeywordFile(std::string_view bytes);

// The log line for a keyword skipped because the code page lacks one of its
// characters (the line number and the line as far as it converts).
std::string UnconvertibleLineText(const KeywordFileLine& line);
// The warning for keywords skipped for their length, with their count.
std::string TooLongKeywordsText(std::size_t count, std::size_t limit);
// The error for a file that is no keyword list: the file name and the reason.
std::string NoKeywordFileText(std::string_view fileName, std::string_view refusal);

}  // namespace pelmora
