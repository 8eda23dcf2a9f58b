/*
 * Finds a page's character set and converts the text the program reads out of pages.
 * DecodePageText runs three steps in order: DecodePageBytes turns bytes into code points,
 * DecodePageEntities resolves entities, and CodePointsToCp1252 writes Windows-1252 with
 * "&#<code>;" for characters the code page lacks. StoredTitleToUtf8 turns that stored form back
 * into UTF-8. FirstCharactersKeepingReferences shortens it, counting each reference as one
 * character. No state is shared between calls.
 */
#include "formats/PageCharset.h"

#include <cstdint>

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/HtmlMarkupSearch.h"

namespace pelmora {
namespace {

// The value ends at the first other character, such as a closing quote, ';' or a blank.
bool IsCharsetNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// The value after "charset" and "=" in a text (blanks and quotes around the
// '=' and the value allowed); "" when the text has none.
std::string CharsetParameter(std::string_view text) {
  // The search runs on a lower-cased copy, so "CharSet=UTF-8" matches and the result comes out
  // lower-cased.
  const std::string lower = LowerCase(text);
  // An occurrence with no '=' after it is skipped and the next one is tried: in "charset-x;
  // charset=utf-8" the first fails and the second gives "utf-8".
  for (std::size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 1)) {
    // 7 is the length of "charset".
    std::size_t p = at + 7;
    while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t')) ++p;
    if (p >= lower.size() || lower[p] != '=') continue;
    ++p;
    while (p < lower.size() && (lower[p] == ' ' || lower[p] == '\t' || lower[p] == '"' || lower[p] == '\'')) ++p;
    std::size_t end = p;
    while (end < lower.size() && IsCharsetNameChar(lower[end])) ++end;
    // An empty value, as in charset="", does not end the search.
    if (end > p) return lower.substr(p, end - p);
  }
  return {};
}

// Encodes one code point in 1 to 4 bytes. For example, U+00E9 gives 0xC3 0xA9. Callers pass values
// up to 0x10FFFF only.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string CharsetOfContentType(std::string_view contentType) { return CharsetParameter(contentType); }

std::string DeclaredPageCharset(std::string_view page) {
  // Only the text of each meta tag, up to its '>' (or the end of the page when the tag is not
  // closed), is searched. A "charset=" elsewhere in the page is therefore never taken.
  for (std::size_t at = FindMarkupTag(page, "<meta"); at != std::string_view::npos;
       at = FindMarkupTag(page, "<meta", at + 1)) {
    const std::size_t close = page.find('>', at);
    const std::string charset =
        CharsetParameter(page.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at));
    if (!charset.empty()) return charset;
  }
  return {};
}

std::string EffectivePageCharset(std::string_view page, std::string_view httpCharset) {
  // A charset from HTTP wins over anything in the page.
  if (!httpCharset.empty()) return LowerCase(httpCharset);
  std::string declared = DeclaredPageCharset(page);
  // With no declaration, "" is returned unless the UTF-8 check passes, and "" is read as
  // Windows-1252.
  if (declared.empty() && IsUtf8WithNonAscii(page)) declared = "utf-8";
  return declared;
}

bool IsUtf8Charset(std::string_view charset) {
  const std::string lower = LowerCase(charset);
  return lower == "utf-8" || lower == "utf8";
}

std::u32string DecodePageBytes(std::string_view bytes, std::string_view charset) {
  std::u32string out;
  // Each byte yields at most one code point, so the byte count bounds the output.
  out.reserve(bytes.size());
  const bool utf8 = IsUtf8Charset(charset);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Only 0xC2 to 0xF4 can start a valid sequence. 0xC0 and 0xC1 give only overlong forms, 0xF5
    // and above go past U+10FFFF, and a stray continuation byte falls through to Windows-1252.
    if (utf8 && lead >= 0xC2 && lead <= 0xF4) {
      const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      // A sequence cut off by the end of the bytes is not well-formed.
      bool wellFormed = i + length <= bytes.size();
      for (std::size_t k = 1; wellFormed && k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        wellFormed = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
      }
      // Overlong forms, surrogates and code points past the range are no characters.
      const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      // Example: E0 80 80 gives 0, below 0x800, and ED A0 80 gives 0xD800, a surrogate. Both are
      // rejected, so only the lead byte is consumed and the following bytes are read again one by
      // one.
      if (wellFormed && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back(cp);
        i += length;
        continue;
      }
    }
    // Also the only path for every charset other than UTF-8.
    out.push_back(lead < 0x80 ? char32_t{lead} : Cp1252ToCodePoint(lead));
    ++i;
  }
  return out;
}

std::string DecodePageText(std::string_view bytes, std::string_view charset) {
  return CodePointsToCp1252(DecodePageEntities(DecodePageBytes(bytes, charset)));
}

std::string CodePointsToCp1252(std::u32string_view text, std::string_view missing) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    const char byte = cp < 0x80 ? static_cast<char>(cp) : CodePointToCp1252(cp);
    // A '?' from the conversion means the code page lacks the character, unless the input itself
    // was '?'.
    if (byte != '?' || cp == U'?') {
      out += byte;
    } else if (!missing.empty()) {
      out += missing;
    } else {
      // Example: U+4E2D becomes "&#20013;", the decimal form the two readers below expect.
      out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
    }
  }
  return out;
}

std::string StoredTitleToUtf8(std::string_view title) {
  std::string out;
  out.reserve(title.size() + title.size() / 8);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '&' && i + 2 < title.size() && title[i + 1] == '#') {
      std::size_t p = i + 2;
      std::uint32_t value = 0;
      // At most 8 digits are read (p runs up to i+9), so the value cannot overflow 32 bits. A
      // longer digit run has no ';' at p and stays plain text.
      while (p < title.size() && p - i < 10 && title[p] >= '0' && title[p] <= '9')
        value = value * 10 + static_cast<std::uint32_t>(title[p++] - '0');
      const auto cp = static_cast<char32_t>(value);
      // Only references that CodePointsToCp1252 would write are converted. For example, "&#20013;"
      // becomes E4 B8 AD, while "&#233;" stays literal because é is in the code page.
      if (p > i + 2 && p < title.size() && title[p] == ';' && cp >= 0x80 && cp <= 0x10FFFF &&
          !(cp >= 0xD800 && cp <= 0xDFFF) && CodePointToCp1252(cp) == '?') {
        AppendUtf8(out, cp);
        // i now points at the ';', and the loop's ++i steps past it.
        i = p;
        continue;
      }
    }
    // Every other byte, including the '&' of a rejected reference, goes through the code page one
    // byte at a time.
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(title[i])));
  }
  return out;
}

std::string FirstCharactersKeepingReferences(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  // Each step advances one byte or one whole reference. For example, "a&#20013;b" with count 2
  // gives "a&#20013;", and a count of 0 gives "".
  for (std::size_t taken = 0; taken < count && i < text.size(); ++taken) {
    std::size_t next = i + 1;
    if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
      std::size_t p = i + 2;
      while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
      // Any run of digits closed by ';' counts as one character here, with no range check.
      if (p > i + 2 && p < text.size() && text[p] == ';') next = p + 1;
    }
    i = next;
  }
  return std::string(text.substr(0, i));
}

}  // namespace pelmora
