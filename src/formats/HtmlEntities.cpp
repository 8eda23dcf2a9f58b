/*
 * Converts between Windows-1252 text and HTML character references in both directions.
 * NamedEntities maps single bytes to the named entities both encoders write; EncodeNamedEntities
 * substitutes only those, while EncodeHtmlText also escapes markup characters and writes every
 * other non-plain byte as a decimal reference. DecodePageEntities reads named and numeric
 * references from code-point text in one pass, using kNamedEntities, which holds every name the
 * encoders write. DecodeHtmlEntities works on Windows-1252 strings, applying a short fixed list
 * pass by pass.
 */
#include "formats/HtmlEntities.h"

#include <array>
#include <cstdint>
#include <optional>

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"

namespace pelmora {
namespace {

// The named entities written for single Windows-1252 characters; each
// replacement consists of plain characters only, so one pass suffices.
const std::array<const char*, 256>& NamedEntities() {
  // Bytes that are not set stay null, which tells the encoders to copy them unchanged; the table
  // is built once on the first call.
  static const std::array<const char*, 256> table = [] {
    std::array<const char*, 256> t{};
    auto set = [&t](unsigned char c, const char* entity) { t[c] = entity; };
    set(0xDF, "&szlig;");
    set(0xE4, "&auml;");
    set(0xF6, "&ouml;");
    set(0xFC, "&uuml;");
    set(0xC4, "&Auml;");
    set(0xD6, "&Ouml;");
    set(0xDC, "&Uuml;");
    set(0x80, "&euro;");
    set(0x99, "&trade;");
    set(0xA1, "&iexcl;");
    set(0xA3, "&pound;");
    set(0xA7, "&sect;");
    set(0xA9, "&copy;");
    set(0xAE, "&reg;");
    set(0xBF, "&iquest;");
    set(0xC6, "&AElig;");
    set(0xE6, "&aelig;");
    set(0xC7, "&Ccedil;");
    set(0xE7, "&ccedil;");
    set(0xC8, "&Egrave;");
    set(0xC9, "&Eacute;");
    set(0xCA, "&Ecirc;");
    set(0xE8, "&egrave;");
    set(0xE9, "&eacute;");
    set(0xEA, "&ecirc;");
    return t;
  }();
  return table;
}

// A name without '&' and ';' and the code point it stands for.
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
  // At most eight digits keep value inside 32 bits, as 99999999 and 0xFFFFFFFF both fit, so the
  // loop cannot overflow before the range check.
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
  // Zero, values past Unicode and surrogates are no characters, so the caller keeps the whole
  // reference as written.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  // Browsers read references to 128..159 as the Windows-1252 characters.
  if (value >= 0x80 && value <= 0x9F) return Cp1252ToCodePoint(static_cast<unsigned char>(value));
  return static_cast<char32_t>(value);
}

bool IsPlainHtmlChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case ' ': case '!': case '%': case '&': case '(': case ')': case '+': case ',': case '-':
    case '.': case '/': case ':': case ';': case '=': case '?': case '@': case '\\': case '_':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text) {
  // One pass per entity, in this order: "&amp;lt;" must come out as "<".
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&nbsp;", ""},      {"&quot;", "\""},    {"&amp;", "&"},      {"&lt;", "<"},
      {"&gt;", ">"},       {"&auml;", "\xE4"},  {"&ouml;", "\xF6"},  {"&uuml;", "\xFC"},
      {"&Auml;", "\xC4"},  {"&Ouml;", "\xD6"},  {"&Uuml;", "\xDC"},  {"&szlig;", "\xDF"},
  };
  std::string result(text);
  // Each replacement runs over the whole result before the next entity is tried; "&nbsp;" is
  // removed, not replaced by a space.
  for (const auto& [entity, replacement] : kEntities) ReplaceAllText(result, entity, replacement);
  return result;
}

// One pass over the text: a decoded "&amp;" never starts another entity.
std::u32string DecodePageEntities(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&') {
      const std::size_t semicolon = text.find(U';', i + 1);
      // The ';' must lie within ten positions of '&', so names and digit strings are at most nine
      // characters long; a longer one stays literal.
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
          // Example: "&#x41;" gives 'A' and scanning resumes after the ';'; an unknown name or a
          // rejected number leaves '&' in place and goes on with the next character.
          i = semicolon;
          continue;
        }
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string EncodeNamedEntities(std::string_view text) {
  const auto& named = NamedEntities();
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // Only bytes with a named entity change; markup characters such as '<' pass through unchanged.
    if (const char* entity = named[static_cast<unsigned char>(c)])
      result += entity;
    else
      result += c;
  }
  return result;
}

std::string EncodeHtmlText(std::string_view text) {
  const auto& named = NamedEntities();
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      // Markup characters are escaped first, so '&' never reaches the plain-character test below.
      case '&': result += "&amp;"; continue;
      case '"': result += "&quot;"; continue;
      case '<': result += "&lt;"; continue;
      case '>': result += "&gt;"; continue;
      default: break;
    }
    if (const char* entity = named[c]) {
      result += entity;
    } else if (IsPlainHtmlChar(c)) {
      result += ch;
    } else {
      // Other bytes become decimal references of their byte value: '#' gives "&#35;", a tab
      // "&#9;"; for 0x80-0x9F, DecodePageEntities maps the number back through the code page, so
      // the character reads back as it was.
      result += "&#";
      result += std::to_string(c);
      result += ';';
    }
  }
  return result;
}

}  // namespace pelmora
