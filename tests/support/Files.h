#pragma once
// Whole files as the tests write and check them: bytes as they are, no line
// end conversion.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora::testing {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes the bytes, creating missing folders.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pelmora::testing
