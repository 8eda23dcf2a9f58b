#pragma once
// Counting in texts the tests check.

#include <cstddef>
#include <string_view>

namespace pelmora::testing {

// Occurrences of what in text, overlapping ones included; 0 for an empty what.
inline std::size_t CountOccurrences(std::string_view text, std::string_view what) {
  if (what.empty()) return 0;
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace pelmora::testing
