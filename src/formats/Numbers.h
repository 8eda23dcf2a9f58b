#pragma once
// The one way text becomes a number: decimal integers read by std::from_chars,
// the whole text or nothing.

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace pelmora {

// Digits only, at least one, filling the whole text; nullopt for anything
// else (a sign, a space, a value beyond Int).
template <std::integral Int>
std::optional<Int> ParseDigits(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  Int value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// One optional sign ('+' or '-') and digits filling the whole text, as the
// settings files write numbers; nullopt for anything else ("", "+", "+-1",
// " 1", "1.5") or a value beyond Int.
template <std::integral Int>
std::optional<Int> ParseInteger(std::string_view text) {
  // from_chars takes a '-' itself but no '+'; one sign at most.
  std::string_view digits = text;
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    digits = text;
  } else if (!text.empty() && text.front() == '-') {
    if (!std::is_signed_v<Int>) return std::nullopt;
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  Int value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace pelmora
