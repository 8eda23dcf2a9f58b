#pragma once
// Telling text from binary data before it is taken into a list: a file or
// an argument that holds NUL bytes, or whose characters are mostly control
// characters, is no keyword list and no text group, whatever its lines say.

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Control characters other than tab, CR and LF.
bool IsBinaryControl(char32_t c);

// Why the text is no text ("Sie enthält Null-Bytes ..." or "Sie besteht
// überwiegend aus Steuerzeichen ..."), Windows-1252; nothing when it is text.
std::optional<std::string> NoTextReason(std::string_view cp1252);
std::optional<std::string> NoTextReason(std::u32string_view text);

}  // namespace pelmora
