/*
 * Finds a marker with memmem from a start offset and turns the hit pointer back into an offset
 * from the text's start; an empty pattern matches at from.
 */
#include "generation/TextSearch.h"

#include <cstring>

namespace pelmora {

std::size_t FindInPage(std::string_view text, std::string_view pattern, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (pattern.empty()) return from;
  const void* hit = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  if (hit == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace pelmora
