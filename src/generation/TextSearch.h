#pragma once
// Substring search for markers in whole pages. Pages are tens of kilobytes
// full of "<" and the markers start with "<!--", so a search that stops at
// every first character is slow; this one skips ahead.

#include <cstddef>
#include <string_view>

namespace pelmora {

// 0-based offset of the first occurrence of pattern at or after from, or npos.
std::size_t FindInPage(std::string_view text, std::string_view pattern, std::size_t from = 0);

inline bool PageContains(std::string_view text, std::string_view pattern) {
  return FindInPage(text, pattern) != std::string_view::npos;
}

}  // namespace pelmora
