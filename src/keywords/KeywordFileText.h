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

// The length rule of every way keywords come in (files, the add window's
// file, command-line arguments): longer ones are skipped and counted, and
// the import ends with one warning for all of them.
class KeywordLengthLimit {
 public:
  explicit KeywordLengthLimit(std::size_t limit = kDefaultMaxKeywordLength) : limit_(limit) {}
  // False, and counted, when the keyword is too long to take over.
  bool Allows(std::string_view keyword);
  std::size_t Skipped() const { return skipped_; }
  // TooLongKeywordsText when any keyword was skipped.
  std::optional<std::string> Warning() const;

 private:
  std::size_t limit_;
  std::size_t skipped_ = 0;
};

// The error for a keyword argument (1-based position) that is no text by the
// rule of NoTextReason.
std::string NoKeywordTextText(std::size_t position);

// Keywords given one by one (command-line arguments), by the rule of the
// file import: when one of them is no text none is taken (error), over-long
// ones are skipped (warning).
struct CheckedKeywords {
  std::vector<std::string> keywords;  // Windows-1252, in the given order
  std::optional<std::string> error;
  std::optional<std::string> warning;
};
CheckedKeywords CheckKeywordArguments(const std::vector<std::string>& cp1252Keywords,
                                      std::size_t maxKeywordLength = kDefaultMaxKeywordLength);

}  // namespace pelmora
