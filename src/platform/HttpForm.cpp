/*
 * Implements the form encoding: FormUrlEncode maps each byte to itself, "+" or a "%XX" escape, and
 * EncodeFormFields joins the encoded name=value pairs with "&".
 */
#include "platform/HttpForm.h"

namespace pelmora {

namespace {

// Bytes outside this set, "~" among them, are escaped.
bool IsKeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '*';
}

}  // namespace

std::string FormUrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three bytes per input byte is the worst case, so the string is not reallocated.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Taken unsigned so that bytes above 0x7F index the table correctly: 0xC3 gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsKeptAsIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeFormFields(const std::vector<HttpFormField>& fields) {
  std::string out;
  for (const HttpFormField& field : fields) {
    // No "&" before the first pair; an empty list gives an empty string, and an empty name still
    // yields "=".
    if (!out.empty()) out += '&';
    out += FormUrlEncode(field.name);
    out += '=';
    out += FormUrlEncode(field.value);
  }
  return out;
}

}  // namespace pelmora
