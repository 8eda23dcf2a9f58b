/*
 * Turns the bytes of a keyword file into numbered Windows-1252 lines. The decoding is chosen by
 * byte-order mark, then by a UTF-8 check; otherwise the bytes are taken as Windows-1252 already.
 * The whole text is refused when NoTextReason finds it is not text. Otherwise each Unicode code
 * point is converted, and lines holding characters Windows-1252 lacks are flagged. The message
 * texts get %d and %s filled in, KeywordLengthLimit counts over-long keywords, and
 * CheckKeywordArguments applies both checks to keyword arguments.
 */
#include "keywords/KeywordFileText.h"

#include "formats/BinaryText.h"
#include "formats/Cp1252.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Stands for each byte or UTF-16 unit that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at the start of text and its code point,
// or 0 when the bytes there are no valid sequence (overlong forms, surrogates
// and values past U+10FFFF are not valid).
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t min = 0;
  // The lead byte's high bits give the length: 110xxxxx two, 1110xxxx three, 11110xxx four. A
  // continuation byte, or F8 and up, as lead is invalid.
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, so only its lead byte is replaced.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // min rejects overlong forms: C0 80 decodes to 0, below the two-byte minimum 0x80.
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(bytes.substr(i), codePoint);
    // Each invalid start gives one replacement, and decoding resumes one byte later: E2 28 A1
    // gives a replacement, '(' and a replacement.
    out += length == 0 ? kReplacement : codePoint;
    i += length == 0 ? 1 : length;
  }
  return out;
}

std::u32string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u32string out;
  out.reserve(bytes.size() / 2);
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // Bytes 41 00 give U+0041 little-endian and U+4100 big-endian.
    return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t high = unit(i);
    // A high surrogate pairs only with a whole low one after it: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600. Unpaired surrogates become a replacement.
    if (high >= 0xD800 && high <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    out += (high >= 0xD800 && high <= 0xDFFF) ? kReplacement : high;
  }
  if (i < bytes.size()) out += kReplacement;  // an odd byte at the end
  return out;
}

// Splits at CR LF, LF or CR; a final line end adds no empty line.
template <typename Text, typename Emit>
void ForEachLine(const Text& text, Emit&& emit) {
  std::size_t start = 0;
  std::size_t number = 1;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    emit(number++, start, end);
    // CR LF counts as one line end, so "a\r\rb" gives three lines, the middle one empty.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

KeywordFileText FromCodePoints(const std::u32string& text) {
  KeywordFileText result;
  // A refused text yields no lines at all.
  result.refusal = NoTextReason(std::u32string_view(text));
  if (result.refusal) return result;
  ForEachLine(text, [&](std::size_t number, std::size_t start, std::size_t end) {
    KeywordFileLine line;
    line.number = number;
    line.text.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
      const char byte = CodePointToCp1252(text[i]);
      // A '?' flags the line only when the source was not itself '?'. The line keeps '?' in its
      // place, and the import skips it.
      if (byte == '?' && text[i] != U'?') line.unconvertible = true;
      line.text += byte;
    }
    result.lines.push_back(std::move(line));
  });
  return result;
}

KeywordFileText FromCp1252(std::string_view text) {
  KeywordFileText result;
  result.refusal = NoTextReason(text);
  if (result.refusal) return result;
  ForEachLine(text, [&](std::size_t number, std::size_t start, std::size_t end) {
    result.lines.push_back({number, std::string(text.substr(start, end - start)), false});
  });
  return result;
}

std::string Replaced(std::string text, std::string_view value) {
  // Only the first %s is filled; without one the text stays as it is.
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string ReplacedNumber(std::string text, std::size_t value) {
  if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

}  // namespace

KeywordFileText DecodeKeywordFile(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return FromCodePoints(DecodeUtf8(bytes.substr(3)));
  if (bytes.starts_with("\xFF\xFE")) return FromCodePoints(DecodeUtf16(bytes.substr(2), false));
  if (bytes.starts_with("\xFE\xFF")) return FromCodePoints(DecodeUtf16(bytes.substr(2), true));
  if (IsUtf8WithNonAscii(bytes)) return FromCodePoints(DecodeUtf8(bytes));
  return FromCp1252(bytes);
}

std::string UnconvertibleLineText(const KeywordFileLine& line) {
  return Replaced(ReplacedNumber(Tr("Warnung: Zeile %d enth\xE4lt Zeichen, die der Zeichensatz Windows-1252 nicht "
                                    "kennt, und wird \xFC" "bersprungen: %s"),
                                 line.number),
                  line.text);
}

std::string TooLongKeywordsText(std::size_t count, std::size_t limit) {
  // The inner call fills the first %d with count, the outer one the next %d with limit.
  return ReplacedNumber(ReplacedNumber(Tr("Warnung: %d Schlagw\xF6rter mit mehr als %d Zeichen wurden nicht "
                                          "\xFC" "bernommen."),
                                       count),
                        limit);
}

std::string NoKeywordFileText(std::string_view fileName, std::string_view refusal) {
  return Replaced(Tr("Fehler: Die Datei \"%s\" ist keine Schlagwortliste und wurde nicht importiert. "), fileName) +
         std::string(refusal);
}

bool KeywordLengthLimit::Allows(std::string_view keyword) {
  // Length is counted in bytes; a keyword exactly at the limit passes.
  if (keyword.size() <= limit_) return true;
  ++skipped_;
  return false;
}

std::optional<std::string> KeywordLengthLimit::Warning() const {
  if (skipped_ == 0) return std::nullopt;
  return TooLongKeywordsText(skipped_, limit_);
}

std::string NoKeywordTextText(std::size_t position) {
  return ReplacedNumber(Tr("Fehler: Das %d. Schlagwort besteht aus Steuerzeichen oder Null-Bytes und ist kein "
                           "Text; es wurde kein Schlagwort \xFC" "bernommen."),
                        position);
}

CheckedKeywords CheckKeywordArguments(const std::vector<std::string>& cp1252Keywords, std::size_t maxKeywordLength) {
  CheckedKeywords result;
  KeywordLengthLimit lengthLimit(maxKeywordLength);
  for (std::size_t i = 0; i < cp1252Keywords.size(); ++i) {
    const std::string& keyword = cp1252Keywords[i];
    // One non-text keyword refuses them all: the list is cleared and the 1-based position
    // reported, so the third argument gives 3.
    if (NoTextReason(keyword)) {
      result.keywords.clear();
      result.error = NoKeywordTextText(i + 1);
      return result;
    }
    // Too-long keywords are left out while the rest are kept, and they are counted for the
    // warning.
    if (lengthLimit.Allows(keyword)) result.keywords.push_back(keyword);
  }
  result.warning = lengthLimit.Warning();
  return result;
}

}  // namespace pelmora
