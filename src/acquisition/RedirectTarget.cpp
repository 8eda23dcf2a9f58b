#include "acquisition/RedirectTarget.h"

#include "formats/Cp1252.h"

namespace pelmora {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The scheme of an absolute reference (letters, digits, "+", "-", "." up to
// the first ":", which comes before any "/", "?" or "#"); empty for a
// relative one.
std::string_view SchemeOf(std::string_view reference) {
  if (reference.empty() || !IsAsciiLetter(reference.front())) return {};
  for (std::size_t i = 1; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c == ':') return reference.substr(0, i);
    const bool schemeChar = IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!schemeChar) return {};
  }
  return {};
}

}  // namespace

bool IsFollowableRedirect(std::string_view location) {
  const std::string_view scheme = SchemeOf(location);
  return scheme.empty() || SameTextNoCase(scheme, "http") || SameTextNoCase(scheme, "https");
}

}  // namespace pelmora
