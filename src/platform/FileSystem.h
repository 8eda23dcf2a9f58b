#pragma once
// Operating-system file calls that the standard library lacks.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

// Creates a new empty file "<prefix>XXXXXX" in folder with a unique name
// (mkstemp) and returns its path; empty path on failure.
std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix);

// Gives the owner write permission (writable) or removes every write bit.
bool SetWritable(const std::filesystem::path& path, bool writable);

}  // namespace pelmora
