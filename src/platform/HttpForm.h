#pragma once
// Form encoding for HTTP posts (application/x-www-form-urlencoded).

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// One field of a form post; both parts are sent encoded.
struct HttpFormField {
  std::string name;
  std::string value;
};

// Encodes one name or value byte by byte: letters, digits and "-._*" stay, a
// blank becomes "+", every other byte "%XX" with upper-case hex digits.
std::string FormUrlEncode(std::string_view text);

// name=value for every field, each part encoded, joined with "&".
std::string EncodeFormFields(const std::vector<HttpFormField>& fields);

}  // namespace pelmora
