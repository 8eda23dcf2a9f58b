#include "formats/KvIniFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"
#include "platform/AtomicFile.h"

namespace pelmora {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The section name when line is a header: "[" first, its first "]" at the
// third character or later.
bool ParseHeader(std::string_view line, std::string& name) {
  const std::string trimmed = TrimControl(line);
  if (trimmed.empty() || trimmed.front() != '[') return false;
  const std::size_t close = trimmed.find(']');
  if (close == std::string::npos || close < 2) return false;
  name = TrimControl(std::string_view(trimmed).substr(1, close - 1));
  return true;
}

// Key and raw value (trimmed, quotes kept) when line is a key line.
bool ParseKeyLine(std::string_view line, std::string& key, std::string& rawValue) {
  const std::string trimmed = TrimControl(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string::npos) return false;
  key = TrimControl(std::string_view(trimmed).substr(0, eq));
  rawValue = TrimControl(std::string_view(trimmed).substr(eq + 1));
  return true;
}

std::string DropEnclosingQuotes(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(data, start);
      break;
    }
    lines.emplace_back(data, start, end - start);
    start = end + ((data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ? 2 : 1);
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

SectionRange FindSection(const std::vector<std::string>& lines, std::string_view section) {
  SectionRange range;
  std::string name;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!ParseHeader(lines[i], name)) continue;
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

KeyHit FindKey(const std::vector<std::string>& lines, const SectionRange& range, std::string_view key) {
  KeyHit hit;
  if (!range.Found()) return hit;
  std::string name;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (ParseKeyLine(lines[i], name, hit.rawValue) && SameTextNoCase(name, key)) {
      hit.line = i;
      return hit;
    }
  }
  return hit;
}

bool ParseDecimal(std::string_view text, int& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

TKvIniFile::TKvIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) { Load(); }

void TKvIniFile::Load() {
  lines_.clear();
  std::FILE* f = std::fopen(fileName_.c_str(), "rb");
  if (f == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return;
    throw EIniFileError("cannot read " + fileName_.string() + ": " + std::strerror(errno));
  }
  std::string data;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw EIniFileError("cannot read " + fileName_.string());
  lines_ = SplitLines(data);
}

void TKvIniFile::Save() {
  std::string data;
  std::size_t size = 0;
  for (const auto& line : lines_) size += line.size() + 2;
  data.reserve(size);
  for (const auto& line : lines_) data.append(line).append("\r\n");
  std::string error;
  if (!WriteFileAtomically(fileName_, data, &error)) throw EIniFileError(error);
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
  return ParseDecimal(ReadString(section, key, ""), value) ? value : defaultValue;
}

bool TKvIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
  const std::string text = ReadString(section, key, "");
  int number = 0;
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
  std::string line = trimmedKey + "=" + std::string(value);
  const SectionRange range = FindSection(lines_, section);
  const KeyHit hit = FindKey(lines_, range, trimmedKey);
  if (hit.line != kNone) {
    lines_[hit.line] = std::move(line);
  } else if (range.Found()) {
    // Before the next header, so empty lines that end the section stay above the new key.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range.end), std::move(line));
  } else {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
  }
  Save();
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
  if (hit.line == kNone) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(hit.line));
  Save();
}

void TKvIniFile::EraseSection(std::string_view section) {
  Load();
  const SectionRange range = FindSection(lines_, section);
  if (!range.Found()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range.end));
  Save();
}

std::vector<std::string> TKvIniFile::ReadSection(std::string_view section) {
  Load();
  std::vector<std::string> keys;
  const SectionRange range = FindSection(lines_, section);
  if (!range.Found()) return keys;
  std::string key, value;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (ParseKeyLine(lines_[i], key, value)) keys.push_back(key);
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
  std::string key, value;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (!ParseKeyLine(lines_[i], key, value)) continue;
    std::string lower = LowerCase(key);
    firstValue.emplace(lower, DropEnclosingQuotes(value));
    entries.emplace_back(key, std::move(lower));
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
