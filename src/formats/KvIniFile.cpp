/*
 * Reads and rewrites an INI file by lines, rereading it from disk at the start of every public
 * operation. Load fills content_ and splits it into lines_, views into that buffer. FindSection
 * gives the header and end line of the first matching section, and FindKey gives the first
 * matching key line inside it. Every change goes through SaveSpliced, which rebuilds the whole
 * file from lines_ with one range of lines replaced and writes it atomically. content_ and lines_
 * are left as they were read, so the next operation loads the new file again.
 */
#include "formats/KvIniFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "formats/Cp1252.h"
#include "formats/Numbers.h"
#include "formats/TextHelpers.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

// Line index meaning no header or no key was found; SectionRange and KeyHit start out with it.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The space and every byte below it count as blank, so tabs, CR and other control characters are
// trimmed too.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < 33; }

// Trimming without copying: files have thousands of lines and every operation scans them.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The section name when line is a header: "[" first, its first "]" at the
// third character or later.
bool ParseHeader(std::string_view line, std::string_view& name) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return false;
  const std::size_t close = trimmed.find(']');
  // close < 2 rejects "[]", while "[a]" has its ']' at index 2 and is a header. Text after the ']'
  // is ignored, and "[ ]" gives an empty name.
  if (close == std::string_view::npos || close < 2) return false;
  name = Trim(trimmed.substr(1, close - 1));
  return true;
}

// Key and raw value (trimmed, quotes kept) when line is a key line.
bool ParseKeyLine(std::string_view line, std::string_view& key, std::string_view& rawValue) {
  const std::string_view trimmed = Trim(line);
  // Lines starting with ';' are comments, and a line starting with '[' is never a key, even a "[]"
  // that ParseHeader rejects. A line "=x" gives an empty key.
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(trimmed.substr(0, eq));
  rawValue = Trim(trimmed.substr(eq + 1));
  return true;
}

std::string DropEnclosingQuotes(std::string_view value) {
  // Both ends must hold the same quote character and the value must be at least two long. So 'a'
  // gives a, while 'a" and a lone quote stay as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Splits at CR LF, LF or CR. The next CR and the next LF are each found with
// one vectorised search and looked up again only once passed.
std::vector<std::string_view> SplitLines(std::string_view data) {
  std::vector<std::string_view> lines;
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t start = 0;
  std::size_t nextCr = data.find('\r');
  std::size_t nextLf = data.find('\n');
  while (start < data.size()) {
    const std::size_t end = nextCr < nextLf ? nextCr : nextLf;
    if (end == npos) {
      lines.push_back(data.substr(start));
      break;
    }
    lines.push_back(data.substr(start, end - start));
    // A CR directly followed by LF ends one line, not two: "a\r\nb\rc\n" gives a, b, c. Data
    // ending in a line break yields no empty last line, because the loop stops once start reaches
    // the size.
    start = end + ((data[end] == '\r' && nextLf == end + 1) ? 2 : 1);
    // Only a stored position the cursor has passed is searched again, and npos stays npos. Each
    // character is therefore passed at most once by each of the two searches.
    if (nextCr != npos && nextCr < start) nextCr = data.find('\r', start);
    if (nextLf != npos && nextLf < start) nextLf = data.find('\n', start);
  }
  return lines;
}

// Where a section lies in the lines: its header and the line after its last
// line (the next header or the end).
struct SectionRange {
  std::size_t header = kNone;
  std::size_t end = kNone;
  bool Found() const { return header != kNone; }
};

SectionRange FindSection(const std::vector<std::string_view>& lines, std::string_view section) {
  SectionRange range;
  std::string_view name;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!ParseHeader(lines[i], name)) continue;
    // The first header after the match ends the range, whatever its name, so later sections with
    // the same name are never seen.
    if (range.Found()) {
      range.end = i;
      return range;
    }
    if (SameTextNoCase(name, section)) range.header = i;
  }
  if (range.Found()) range.end = lines.size();
  return range;
}

struct KeyHit {
  std::size_t line = kNone;
  std::string rawValue;
};

KeyHit FindKey(const std::vector<std::string_view>& lines, const SectionRange& range, std::string_view key) {
  KeyHit hit;
  if (!range.Found()) return hit;
  std::string_view name, value;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (ParseKeyLine(lines[i], name, value) && SameTextNoCase(name, key)) {
      hit.line = i;
      hit.rawValue = value;
      return hit;
    }
  }
  return hit;
}

bool ParseDecimal(std::string_view text, int& value) {
  const auto number = ParseInteger<int>(text);
  // value is written only on success, so callers read it only when true comes back.
  if (number) value = *number;
  return number.has_value();
}

}  // namespace

TKvIniFile::TKvIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) { Load(); }

void TKvIniFile::Load() {
  // The views are dropped before the buffer they point into changes. A failed read leaves both
  // empty.
  lines_.clear();
  content_.clear();
  if (const Result<void> read = ReadWholeFile(fileName_, content_); !read) {
    // An error text starting with kCannotOpen means the file could not be opened. A missing file
    // or missing directory then reads as empty, and any other open error throws with the system
    // message. A failure after opening throws without it.
    const bool opened = !read.Error().starts_with(kCannotOpen);
    if (!opened && (read.ErrorNumber() == ENOENT || read.ErrorNumber() == ENOTDIR)) return;
    if (opened) throw EIniFileError("cannot read " + fileName_.string());
    throw EIniFileError("cannot read " + fileName_.string() + ": " + std::strerror(read.ErrorNumber()));
  }
  lines_ = SplitLines(content_);
}

void TKvIniFile::SaveSpliced(std::size_t from, std::size_t to, const std::vector<std::string>& replacement) {
  std::string data;
  // Room for every original byte, one more per line for LF becoming CR LF, and slack for the
  // replacement.
  data.reserve(content_.size() + lines_.size() + 64);
  // Every line, the last included, gets CR LF, so the written file always ends in a line break and
  // lone CR or LF ends become CR LF.
  auto add = [&data](std::string_view line) { data.append(line).append("\r\n"); };
  for (std::size_t i = 0; i < from; ++i) add(lines_[i]);
  for (const auto& line : replacement) add(line);
  for (std::size_t i = to; i < lines_.size(); ++i) add(lines_[i]);
  if (const Result<void> written = WriteFileAtomically(fileName_, data); !written)
    throw EIniFileError(written.Error());
}

std::string TKvIniFile::ReadRawString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) {
  Load();
  KeyHit hit = FindKey(lines_, FindSection(lines_, section), key);
  return hit.line == kNone ? std::string(defaultValue) : std::move(hit.rawValue);
}

std::string TKvIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) {
  Load();
  KeyHit hit = FindKey(lines_, FindSection(lines_, section), key);
  return hit.line == kNone ? std::string(defaultValue) : DropEnclosingQuotes(std::move(hit.rawValue));
}

int TKvIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) {
  int value = 0;
  // Goes through ReadString, so a quoted "42" reads as 42.
  return ParseDecimal(ReadString(section, key, ""), value) ? value : defaultValue;
}

bool TKvIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
  const std::string text = ReadString(section, key, "");
  int number = 0;
  // Numbers are tried first, so "2" and "-1" are true and "0" is false. The word lists are checked
  // only when the text is no integer.
  if (ParseDecimal(text, number)) return number != 0;
  for (const char* yes : {"true", "yes", "y"}) {
    if (SameTextNoCase(text, yes)) return true;
  }
  for (const char* no : {"false", "no", "n"}) {
    if (SameTextNoCase(text, no)) return false;
  }
  return defaultValue;
}

void TKvIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Load();
  const std::string trimmedKey = TrimControl(key);
  // The value goes in unquoted. A replaced line loses its old spacing and quotes: "Key = 'x'"
  // written with key Key and value y becomes "Key=y".
  std::string line = trimmedKey + "=" + std::string(value);
  const SectionRange range = FindSection(lines_, section);
  const KeyHit hit = FindKey(lines_, range, trimmedKey);
  if (hit.line != kNone) {
    SaveSpliced(hit.line, hit.line + 1, {std::move(line)});
  } else if (range.Found()) {
    // Before the next header, so empty lines that end the section stay above the new key.
    SaveSpliced(range.end, range.end, {std::move(line)});
  } else {
    // A missing section is appended at the end of the file with its name as given, followed by the
    // key line.
    std::string header;
    header.append("[").append(section).append("]");
    SaveSpliced(lines_.size(), lines_.size(), {std::move(header), std::move(line)});
  }
}

void TKvIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TKvIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TKvIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Load();
  const KeyHit hit = FindKey(lines_, FindSection(lines_, section), key);
  // Only the first matching line is removed; a repeated key further down then becomes the one that
  // lookups find.
  if (hit.line == kNone) return;
  SaveSpliced(hit.line, hit.line + 1, {});
}

void TKvIniFile::EraseSection(std::string_view section) {
  Load();
  const SectionRange range = FindSection(lines_, section);
  // Only the first section of that name goes, from its header up to the next header of any name.
  if (!range.Found()) return;
  SaveSpliced(range.header, range.end, {});
}

std::vector<std::string> TKvIniFile::ReadSection(std::string_view section) {
  Load();
  std::vector<std::string> keys;
  const SectionRange range = FindSection(lines_, section);
  if (!range.Found()) return keys;
  std::string_view key, value;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    // Repeated keys are listed each time they occur, as written.
    if (ParseKeyLine(lines_[i], key, value)) keys.emplace_back(key);
  }
  return keys;
}

std::vector<std::string> TKvIniFile::ReadSectionValues(std::string_view section) {
  Load();
  std::vector<std::string> result;
  const SectionRange range = FindSection(lines_, section);
  if (!range.Found()) return result;
  // A repeated key shows the value of its first line, as a lookup by name would.
  std::unordered_map<std::string, std::string> firstValue;  // by lower-case key
  std::vector<std::pair<std::string, std::string>> entries;  // key as written, lower-case key
  std::string_view key, value;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (!ParseKeyLine(lines_[i], key, value)) continue;
    std::string lower = LowerCase(key);
    // emplace keeps the first value for a lower-cased key: lines "a=1" and "A=2" give "a=1" and
    // "A=1".
    firstValue.emplace(lower, DropEnclosingQuotes(value));
    entries.emplace_back(std::string(key), std::move(lower));
  }
  result.reserve(entries.size());
  for (const auto& [written, lower] : entries) result.push_back(written + "=" + firstValue[lower]);
  return result;
}

bool TKvIniFile::ValueExists(std::string_view section, std::string_view key) {
  Load();
  return FindKey(lines_, FindSection(lines_, section), key).line != kNone;
}

}  // namespace pelmora
