/*
 * Keeps typed registry values in an INI file read and written through TKvIniFile. Integers are
 * stored as bare decimals and text in double quotes, and the readers use that form to tell the two
 * apart. ReadRaw and WriteRaw open the file anew on each call. EIniFileError from the file is
 * turned into the default value or false. The branch argument is not used; the file path decides
 * where values go.
 */
#include "formats/Registry.h"

#include <charconv>
#include <system_error>

#include "formats/KvIniFile.h"
#include "platform/XdgFolders.h"

namespace pelmora {
namespace {

// A lone '"' is one character and does not count as quoted.
bool IsQuotedText(const std::string& raw) { return raw.size() >= 2 && raw.front() == '"' && raw.back() == '"'; }

// The whole text must be a decimal int: "12x", "" and "+5" fail because from_chars takes no '+'.
// Out-of-range values fail too.
bool ParseInteger(const std::string& raw, int& value) {
  const char* end = raw.data() + raw.size();
  const auto [ptr, ec] = std::from_chars(raw.data(), end, value);
  return !raw.empty() && ec == std::errc() && ptr == end;
}

// The stored value as it stands, or nothing when the file, key or value is
// missing or unreadable.
bool ReadRaw(const std::filesystem::path& file, std::string_view key, std::string_view valueName,
             std::string& raw) {
  try {
    TKvIniFile ini(file);
    // Checked first, so a missing value is told apart from one stored empty.
    if (!ini.ValueExists(key, valueName)) return false;
    raw = ini.ReadRawString(key, valueName, "");
    return true;
  } catch (const EIniFileError&) {
    return false;
  }
}

bool WriteRaw(const std::filesystem::path& file, std::string_view key, std::string_view valueName,
              const std::string& raw) {
  // An empty path, which DefaultRegistryFile gives when no config folder is known, is refused
  // before anything touches the disk.
  if (file.empty()) return false;
  std::error_code ec;
  // Errors from creating the folder are not checked; the result comes from the write alone.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  try {
    TKvIniFile(file).WriteString(key, valueName, raw);
    return true;
  } catch (const EIniFileError&) {
    return false;
  }
}

}  // namespace

std::filesystem::path DefaultRegistryFile() {
  const std::filesystem::path config = XdgConfigHome();
  return config.empty() ? config : config / "Pelmora" / "registry.ini";
}

int ReadRegistryInteger(RegistryBranch /*branch*/, std::string_view key, std::string_view valueName,
                        int defaultValue, const std::filesystem::path& file) {
  std::string raw;
  int value = 0;
  // A quoted value is never read as a number, so "\"42\"" gives the default.
  if (!ReadRaw(file, key, valueName, raw) || IsQuotedText(raw) || !ParseInteger(raw, value)) return defaultValue;
  return value;
}

std::string ReadRegistryText(RegistryBranch /*branch*/, std::string_view key, std::string_view valueName,
                             std::string_view defaultValue, const std::filesystem::path& file) {
  std::string raw;
  if (!ReadRaw(file, key, valueName, raw)) return std::string(defaultValue);
  // Only the outer quotes are removed, so a value written with '"' inside reads back unchanged.
  if (IsQuotedText(raw)) return raw.substr(1, raw.size() - 2);
  int value = 0;
  // An integer comes back reformatted: 007 reads as "7". Any other unquoted text gives the
  // default.
  return ParseInteger(raw, value) ? std::to_string(value) : std::string(defaultValue);
}

bool WriteRegistryInteger(RegistryBranch /*branch*/, std::string_view key, std::string_view valueName, int value,
                          const std::filesystem::path& file) {
  return WriteRaw(file, key, valueName, std::to_string(value));
}

bool WriteRegistryText(RegistryBranch /*branch*/, std::string_view key, std::string_view valueName,
                       std::string_view value, const std::filesystem::path& file) {
  std::string quoted;
  // No escaping is applied. Reading strips just the first and last character, so "ab\"c" stored as
  // "\"ab\"c\"" returns ab"c.
  quoted.append("\"").append(value).append("\"");
  return WriteRaw(file, key, valueName, quoted);
}

}  // namespace pelmora
