#pragma once
// Small text functions shared by every layer. Text is Windows-1252 bytes.
// Positions are 0-based offsets, as in std::string, and npos means "not
// found". Letter case is compared exactly unless a function says otherwise
// (case rules: formats/Cp1252.h).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ErrorName.h"

namespace pelmora {

// Thrown by HexToInt for text that is not a hexadecimal number; what() is "Fehler".
class EConvertError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EConvertError"; }
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// Remove every character below code 33 (space, TAB, CR, LF, other control
// characters) at both ends / at the start only / at the end only.
std::string TrimControl(std::string_view text);
std::string TrimControlLeft(std::string_view text);
std::string TrimControlRight(std::string_view text);
void TrimControlRightInPlace(std::string& text);

// Position of the first occurrence of pattern at or after from, or npos
// (also when from lies beyond the end); an empty pattern is found at from.
// Pages are tens of kilobytes full of '<' and markers start with "<!--", so
// long texts are searched with a method that skips ahead instead of stopping
// at every first character.
std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0);
inline bool ContainsText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != std::string_view::npos;
}

// Replaces every occurrence of oldText by newText in one left-to-right pass
// (replacements are not scanned again). An empty oldText changes nothing.
// Returns how many were replaced.
std::size_t ReplaceAllText(std::string& text, std::string_view oldText, std::string_view newText);

// Replaces the first occurrence of oldText; case-insensitive unless exact.
// The text comes back unchanged when oldText does not occur (or is empty).
std::string ReplaceFirstText(std::string_view text, std::string_view oldText, std::string_view newText,
                             bool exact);

// Position of the first occurrence of pattern at or after start (a position
// in the whole text); npos when not found, when the pattern is empty or when
// start lies at or beyond the end. A negative start searches the whole text.
std::size_t PosFrom(std::string_view pattern, std::string_view text, std::ptrdiff_t start);

// The text with count characters from position replaced by the insertion.
// Position and count are clamped to the text.
std::string ReplaceRange(std::string_view text, std::size_t position, std::size_t count,
                         std::string_view insertion);

std::size_t CountChar(std::string_view text, char c);

// Returns the part before the first occurrence of separator (case-insensitive
// unless exact). With remove, that head and the separator are taken off text;
// without an occurrence the head is the whole text and remove empties it.
std::string SplitOff(std::string& text, std::string_view separator, bool remove, bool exact);

// strict: drops first and last character when both are '"' or both are '\''.
// Not strict: drops a leading '"' or '\'' and then a trailing one, independently.
std::string Unquote(std::string_view text, bool strict);

// Appends (atEnd) or prepends c until the text is at least length long.
std::string PadText(std::string_view text, char c, std::size_t length, bool atEnd);

// Hexadecimal digits, any case; "" gives 0. Throws EConvertError("Fehler")
// for any other character or a value beyond 64 bits.
std::int64_t HexToInt(std::string_view text);

// Digits and '-' of the text taken together, read as a decimal number
// ("1.3.2" -> 132); defaultValue when that is not a number.
std::int64_t ParseVersionNumber(std::string_view text, std::int64_t defaultValue);

// "" -> defaultValue; "yes", "true", "y", "1" in any case -> true; else false.
bool IsYesValue(std::string_view text, bool defaultValue);

struct NameValue {
  std::string name;
  std::string value;
};
// Split at the first '='; without one the name is the whole text.
NameValue SplitNameValue(std::string_view text);

// The part before the first '/', taken off path together with the '/';
// without '/' the whole path, and path becomes empty.
std::string TakeFirstPathPart(std::string& path);

}  // namespace pelmora
