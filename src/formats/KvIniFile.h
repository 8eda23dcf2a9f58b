#pragma once
// INI files such as options.ini. Every operation works on the file as it is on
// disk now: it is read before each operation and, after a change, written
// back whole (8-bit text, CR LF), replaced atomically. No lock is held between
// operations, so several windows may use the same file.
//
// Format: "[name]" headers (first ']' at the third character or later), key
// lines "key = value" (first '='; a value in matching double or single quotes
// loses them), everything else kept as it is. Section names and keys are
// compared without regard to letter case; the first matching section and, in
// it, the first matching key count. Lines are split at CR LF, LF or CR.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorName.h"

namespace pelmora {

// A file that exists but cannot be read, or a write that failed. A missing
// file is not an error: it reads as empty and the first write creates it.
class EIniFileError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EIniFileError"; }
  explicit EIniFileError(const std::string& message) : std::runtime_error(message) {}
};

class TKvIniFile {
 public:
  // Reads the file once (throws EIniFileError when it exists but is unreadable).
  explicit TKvIniFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return fileName_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue);
  // Decimal integer with optional sign; a missing, non-numeric or out-of-range
  // value gives defaultValue.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue);
  // An integer value is true unless 0; "true", "yes", "y" / "false", "no", "n"
  // in any case; anything else gives defaultValue.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue);

  // Replaces the key's line or inserts "key=value" at the end of the section
  // (appending "[section]" when missing). The value is written as it is.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

  void DeleteKey(std::string_view section, std::string_view key);
  // Removes the header and every line up to the next header.
  void EraseSection(std::string_view section);

  // Keys of the section in file order.
  std::vector<std::string> ReadSection(std::string_view section);
  // "key=value" per key, value as ReadString gives it.
  std::vector<std::string> ReadSectionValues(std::string_view section);
  bool ValueExists(std::string_view section, std::string_view key);

  // The value exactly as it stands after the '=' (trimmed, quotes kept), or
  // defaultValue. For stores that put meaning into the quotes.
  std::string ReadRawString(std::string_view section, std::string_view key, std::string_view defaultValue);

 private:
  void Load();
  // Writes the file with lines [from, to) replaced by replacement.
  void SaveSpliced(std::size_t from, std::size_t to, const std::vector<std::string>& replacement);

  std::filesystem::path fileName_;
  std::string content_;                  // the file as last read
  std::vector<std::string_view> lines_;  // views into content_, line ends excluded
};

}  // namespace pelmora
