#include "acquisition/PageTitle.h"

#include <cstdint>
#include <optional>

#include "formats/Cp1252.h"
#include "formats/HtmlMarkupSearch.h"
#include "formats/PageCharset.h"

namespace pelmora {
namespace {

struct NamedEntity {
  std::u32string_view name;
  char32_t character;
};

// The entities the program decodes elsewhere and the ones its own encoder
// writes, so that a title reads back as it was written.
constexpr NamedEntity kNamedEntities[] = {
    {U"nbsp", U' '},       {U"quot", U'"'},       {U"amp", U'&'},        {U"lt", U'<'},
    {U"gt", U'>'},         {U"apos", U'\''},      {U"auml", U'\u00E4'},  {U"ouml", U'\u00F6'},
    {U"uuml", U'\u00FC'},  {U"Auml", U'\u00C4'},  {U"Ouml", U'\u00D6'},  {U"Uuml", U'\u00DC'},
    {U"szlig", U'\u00DF'}, {U"euro", U'\u20AC'},  {U"trade", U'\u2122'}, {U"iexcl", U'\u00A1'},
    {U"pound", U'\u00A3'}, {U"sect", U'\u00A7'},  {U"copy", U'\u00A9'},  {U"reg", U'\u00AE'},
    {U"iquest", U'\u00BF'}, {U"AElig", U'\u00C6'}, {U"aelig", U'\u00E6'}, {U"Ccedil", U'\u00C7'},
    {U"ccedil", U'\u00E7'}, {U"Egrave", U'\u00C8'}, {U"Eacute", U'\u00C9'}, {U"Ecirc", U'\u00CA'},
    {U"egrave", U'\u00E8'}, {U"eacute", U'\u00E9'}, {U"ecirc", U'\u00EA'},
};

// The character of "&#N;" or "&#xH;" (without '&' and ';'); none for a
// reference to no character.
std::optional<char32_t> NumericReference(std::u32string_view digits) {
  const bool hex = !digits.empty() && (digits[0] == U'x' || digits[0] == U'X');
  if (hex) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char32_t c : digits) {
    std::uint32_t digit = 0;
    if (c >= U'0' && c <= U'9') {
      digit = c - U'0';
    } else if (hex && c >= U'a' && c <= U'f') {
      digit = c - U'a' + 10;
    } else if (hex && c >= U'A' && c <= U'F') {
      digit = c - U'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16 : 10) + digit;
  }
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  // Browsers read references to 128..159 as the Windows-1252 characters.
  if (value >= 0x80 && value <= 0x9F) return Cp1252ToCodePoint(static_cast<unsigned char>(value));
  return static_cast<char32_t>(value);
}

// One pass over the text: a decoded "&amp;" never starts another entity.
std::u32string DecodeEntities(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&') {
      const std::size_t semicolon = text.find(U';', i + 1);
      if (semicolon != std::u32string_view::npos && semicolon - i <= 10) {
        const std::u32string_view name = text.substr(i + 1, semicolon - i - 1);
        std::optional<char32_t> character;
        if (!name.empty() && name[0] == U'#') {
          character = NumericReference(name.substr(1));
        } else {
          for (const NamedEntity& entity : kNamedEntities)
            if (entity.name == name) character = entity.character;
        }
        if (character) {
          out.push_back(*character);
          i = semicolon;
          continue;
        }
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool IsTagNameEnd(char c) { return c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/'; }

}  // namespace

std::string DecodedPageTitle(std::string_view page, std::string_view httpCharset) {
  std::size_t open = FindMarkupTag(page, "<title");
  while (open != std::string_view::npos && !(open + 6 < page.size() && IsTagNameEnd(page[open + 6])))
    open = FindMarkupTag(page, "<title", open + 1);
  if (open == std::string_view::npos) return {};
  const std::size_t start = page.find('>', open);
  if (start == std::string_view::npos || page[start - 1] == '/') return {};
  const std::size_t close = FindTextNoCase(page, "</title", start + 1);
  if (close == std::string_view::npos) return {};
  const std::string charset = httpCharset.empty() ? DeclaredPageCharset(page) : LowerCase(httpCharset);
  const std::u32string text = DecodePageBytes(page.substr(start + 1, close - start - 1), charset);
  return CodePointsToCp1252(DecodeEntities(text));
}

}  // namespace pelmora
