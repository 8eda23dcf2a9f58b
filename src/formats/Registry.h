#pragma once
// Per-user registry values, kept in an INI file: by default
// $XDG_CONFIG_HOME/Pelmora/registry.ini (~/.config when unset), one section per
// key path, e.g. "[Software\Kelvane\Quarnel\1.0]". Integer values are written
// as bare decimals, text values in double quotes, so the type survives.
// Every function takes the file as its last argument so tests can point
// elsewhere.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

enum class RegistryBranch { CurrentUser };

std::filesystem::path DefaultRegistryFile();

// defaultValue when the key or value is missing, is text, or the file is unreadable.
int ReadRegistryInteger(RegistryBranch branch, std::string_view key, std::string_view valueName, int defaultValue,
                        const std::filesystem::path& file = DefaultRegistryFile());
// Text values as they are, integer values as decimal text; defaultValue when
// missing or unreadable.
std::string ReadRegistryText(RegistryBranch branch, std::string_view key, std::string_view valueName,
                             std::string_view defaultValue, const std::filesystem::path& file = DefaultRegistryFile());
// Create the key (and the folder of the file) when missing. False when the
// value could not be stored; callers may ignore that.
bool WriteRegistryInteger(RegistryBranch branch, std::string_view key, std::string_view valueName, int value,
                          const std::filesystem::path& file = DefaultRegistryFile());
bool WriteRegistryText(RegistryBranch branch, std::string_view key, std::string_view valueName,
                       std::string_view value, const std::filesystem::path& file = DefaultRegistryFile());

}  // namespace pelmora
