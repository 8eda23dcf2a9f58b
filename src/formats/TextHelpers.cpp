/*
 * Text helpers for pages and settings: trimming, a substring search tuned for long pages,
 * replacing in place, and small split and parse utilities. FindText picks the pattern's rarest
 * byte from a fixed ranking, jumps between its occurrences with memchr, and hands over to memmem
 * when that byte turns out to be common. ReplaceAllText searches with FindText and, depending on
 * size, buffer capacity and whether its arguments point into the text, shrinks in place, grows in
 * place or rebuilds. Parse helpers return a default on bad input, except HexToInt, which throws
 * EConvertError.
 */
#include "formats/TextHelpers.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "formats/Cp1252.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// Every byte below 33 counts, the space included. Bytes of 128 and above do not, because the value
// is read unsigned.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 33; }

// exact chooses a case-sensitive search; otherwise FindTextNoCase is used.
std::size_t FindFrom(std::string_view text, std::string_view pattern, bool exact, std::size_t from = 0) {
  return exact ? text.find(pattern, from) : FindTextNoCase(text, pattern, from);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string TrimControl(std::string_view text) { return TrimControlLeft(TrimControlRight(text)); }

std::string TrimControlLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsControl(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string TrimControlRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsControl(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

void TrimControlRightInPlace(std::string& text) {
  std::size_t n = text.size();
  while (n > 0 && IsControl(text[n - 1])) --n;
  text.resize(n);
}

namespace {

// How common a byte is in pages (HTML with German text): lower is rarer.
// Only the order matters; the search looks for a pattern's rarest byte.
constexpr std::array<std::uint8_t, 256> kByteCommonness = [] {
  std::array<std::uint8_t, 256> rank{};
  // Later assignments overwrite earlier ones, so 'e' ends at 230, not 200, and the space is ranked
  // most common.
  for (int c = 0; c < 256; ++c) rank[c] = c < 32 ? 40 : c >= 128 ? 90 : 60;
  for (int c = 'a'; c <= 'z'; ++c) rank[c] = 200;
  for (const char c : std::string_view("etnisradhulcgmo")) rank[static_cast<unsigned char>(c)] = 230;
  for (int c = 'A'; c <= 'Z'; ++c) rank[c] = 140;
  for (int c = '0'; c <= '9'; ++c) rank[c] = 130;
  for (const char c : std::string_view("<>/\"=.,-:;'")) rank[static_cast<unsigned char>(c)] = 190;
  rank[' '] = 255;
  rank['\r'] = rank['\n'] = rank['\t'] = 180;
  // Ranked rarest: in "<!--" the '!' at 30 beats '<' and '-' at 190.
  for (const char c : std::string_view("!%#_|~^`{}[]@$*+?&()")) rank[static_cast<unsigned char>(c)] = 30;
  return rank;
}();

std::size_t MemmemFind(std::string_view text, std::string_view pattern, std::size_t from) {
  // Callers keep from at most text.size(). The hit pointer is turned into an offset from the start
  // of the text, not from from.
  const void* hit = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return hit == nullptr ? std::string_view::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from) {
  // from == size is allowed: string_view::find then finds an empty pattern there and nothing else.
  if (from > text.size()) return std::string_view::npos;
  // Short texts: the plain search is cheapest (memmem prepares a table first).
  constexpr std::size_t kShortText = 512;
  // Patterns of 0 or 1 byte always take this path.
  if (text.size() - from < kShortText || pattern.size() < 2) return text.find(pattern, from);
  // This check also guarantees that last below is not before start.
  if (pattern.size() > text.size() - from) return std::string_view::npos;

  // Long texts: jump with memchr between occurrences of the pattern's rarest
  // byte ("!" in "<!--marker-->", "%" in "%placeholder%") and compare there.
  // When that byte turns out to be common in this text, memmem takes over,
  // so no text makes the search slow.
  std::size_t rare = 0;
  // Ties keep the earlier index. For "<!--marker-->" the choice is index 1.
  for (std::size_t k = 1; k < pattern.size(); ++k) {
    if (kByteCommonness[static_cast<unsigned char>(pattern[k])] <
        kByteCommonness[static_cast<unsigned char>(pattern[rare])]) {
      rare = k;
    }
  }
  const char* const data = text.data();
  const char* const last = data + (text.size() - pattern.size());  // last possible start
  const char* start = data + from;
  std::size_t misses = 0;
  while (start <= last) {
    const char* at = static_cast<const char*>(
        std::memchr(start + rare, pattern[rare], static_cast<std::size_t>(last - start) + 1));
    if (at == nullptr) return std::string_view::npos;
    const char* candidate = at - rare;
    if (std::memcmp(candidate, pattern.data(), pattern.size()) == 0) return static_cast<std::size_t>(candidate - data);
    start = candidate + 1;
    // After more than 8 misses, if the average gap per miss is under 64 bytes (9 misses within 500
    // bytes: 500 < 576), memmem searches the rest from the current start.
    if (++misses > 8 && static_cast<std::size_t>(start - data - from) < misses * 64)
      return MemmemFind(text, pattern, static_cast<std::size_t>(start - data));
  }
  return std::string_view::npos;
}

std::size_t ReplaceAllText(std::string& text, std::string_view oldText, std::string_view newText) {
  // An empty oldText replaces nothing and returns 0.
  if (oldText.empty()) return 0;
  std::size_t hit = FindText(text, oldText);
  if (hit == std::string::npos) return 0;

  // Pages are edited many times over: edit in place where the text's own
  // buffer allows, so that no edit allocates or copies the untouched start.
  const auto inText = [&](std::string_view view) {
    // std::less_equal gives a total order even for pointers into unrelated buffers, so comparing a
    // foreign view is well defined.
    const std::less_equal<const char*> notAfter;
    return notAfter(text.data(), view.data()) && notAfter(view.data(), text.data() + text.capacity());
  };
  // If oldText or newText lies in text's own buffer, the in-place moves could overwrite them, so
  // such calls rebuild into a new string.
  const bool inPlace = !inText(oldText) && !inText(newText);
  const std::size_t size = text.size();

  // write never passes read, so the search from read sees only bytes not yet moved. Example:
  // "aXXbXXc" with "XX"→"Y" gives "aYbYc" and returns 2.
  if (inPlace && newText.size() <= oldText.size()) {
    // Shrinking: move each stretch forward; the search runs ahead of the
    // writing, in text not yet touched.
    std::size_t write = hit, read = hit, count = 0;
    while (hit != std::string::npos) {
      ++count;
      // The ranges may overlap, so memmove is needed.
      std::memmove(text.data() + write, text.data() + read, hit - read);
      write += hit - read;
      std::memcpy(text.data() + write, newText.data(), newText.size());
      write += newText.size();
      read = hit + oldText.size();
      hit = FindText(text, oldText, read);
    }
    std::memmove(text.data() + write, text.data() + read, size - read);
    text.resize(write + (size - read));
    return count;
  }

  // Reached when growing a short text or when the arguments alias the text.
  if (!inPlace || size < 512) {
    // Short texts (settings, attribute values) are simply rebuilt.
    std::string result;
    result.reserve(size + newText.size());
    std::size_t from = 0, count = 0;
    for (; hit != std::string::npos; hit = FindText(text, oldText, from)) {
      ++count;
      result.append(text, from, hit - from);
      result.append(newText);
      from = hit + oldText.size();
    }
    result.append(text, from, std::string::npos);
    text = std::move(result);
    return count;
  }

  // Growing moves text backwards, which would spoil a later search, so all hits are collected
  // first.
  std::vector<std::size_t> hits;
  // The search resumes after each match, so matches never overlap: "aaa" with "aa" gives one hit.
  for (; hit != std::string::npos; hit = FindText(text, oldText, hit + oldText.size())) hits.push_back(hit);
  // newText is longer than oldText here, so the unsigned difference is positive.
  const std::size_t newSize = size + hits.size() * (newText.size() - oldText.size());
  if (newSize <= text.capacity()) {
    // Growing within the buffer: move each stretch back, last one first.
    text.resize(newSize);
    // Example: "aXb" with spare capacity and "X"→"YY": newSize 4, 'b' moves to index 3, "YY" goes
    // to index 1, and "a" stays, giving "aYYb".
    std::size_t sourceEnd = size, targetEnd = newSize;
    for (auto at = hits.rbegin(); at != hits.rend(); ++at) {
      const std::size_t stretch = sourceEnd - (*at + oldText.size());
      targetEnd -= stretch;
      std::memmove(text.data() + targetEnd, text.data() + *at + oldText.size(), stretch);
      targetEnd -= newText.size();
      std::memcpy(text.data() + targetEnd, newText.data(), newText.size());
      sourceEnd = *at;
    }
    return hits.size();
  }

  std::string result;
  // The spare eighth lets later growing edits take the in-place branch.
  result.reserve(newSize + newSize / 8);  // room for the next edits
  std::size_t from = 0;
  for (const std::size_t at : hits) {
    result.append(text, from, at - from);
    result.append(newText);
    from = at + oldText.size();
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
  return hits.size();
}

std::string ReplaceFirstText(std::string_view text, std::string_view oldText, std::string_view newText,
                             bool exact) {
  std::string result(text);
  if (oldText.empty()) return result;
  // Only the first hit is replaced; an empty oldText returns an unchanged copy.
  const std::size_t hit = FindFrom(text, oldText, exact);
  if (hit != std::string_view::npos) result.replace(hit, oldText.size(), newText);
  return result;
}

std::size_t PosFrom(std::string_view pattern, std::string_view text, std::ptrdiff_t start) {
  if (pattern.empty()) return std::string_view::npos;
  // A negative start counts as 0. A start at or past the end gives npos, even for text.find cases
  // that would match there.
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  if (from >= text.size()) return std::string_view::npos;
  return text.find(pattern, from);
}

std::string ReplaceRange(std::string_view text, std::size_t position, std::size_t count,
                         std::string_view insertion) {
  // Both values are clamped: "abcdef" with position 4, count 10 and "X" gives "abcdX".
  const std::size_t at = position > text.size() ? text.size() : position;
  if (count > text.size() - at) count = text.size() - at;
  std::string result;
  result.reserve(text.size() - count + insertion.size());
  result.append(text.substr(0, at)).append(insertion).append(text.substr(at + count));
  return result;
}

std::size_t CountChar(std::string_view text, char c) {
  std::size_t n = 0;
  for (char x : text) n += (x == c);
  return n;
}

std::string SplitOff(std::string& text, std::string_view separator, bool remove, bool exact) {
  // An empty separator counts as not found.
  const std::size_t hit = separator.empty() ? std::string::npos : FindFrom(text, separator, exact);
  if (hit == std::string::npos) {
    // Not found: the whole text is returned. With remove the text is emptied; otherwise it is
    // restored from the copy.
    std::string head = std::move(text);
    if (remove) {
      text.clear();
    } else {
      text = head;
    }
    return head;
  }
  std::string head = text.substr(0, hit);
  // The separator goes too: TakeFirstPathPart on "a/b/c" returns "a" and leaves "b/c".
  if (remove) text.erase(0, hit + separator.size());
  return head;
}

std::string Unquote(std::string_view text, bool strict) {
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (strict) {
    if (text.size() >= 2 && isQuote(text.front()) && text.front() == text.back()) {
      return std::string(text.substr(1, text.size() - 2));
    }
    return std::string(text);
  }
  // The lax form drops one quote at each end independently: 'abc" gives abc, and a lone " gives
  // "".
  if (!text.empty() && isQuote(text.front())) text.remove_prefix(1);
  if (!text.empty() && isQuote(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string PadText(std::string_view text, char c, std::size_t length, bool atEnd) {
  // Never shortens a text that is already long enough.
  if (text.size() >= length) return std::string(text);
  std::string pad(length - text.size(), c);
  return atEnd ? std::string(text) + pad : pad + std::string(text);
}

std::int64_t HexToInt(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    // A non-hex byte, a sign, a "0x" prefix or a digit that would pass the int64 maximum throws.
    // Up to max>>4, a shift plus one digit stays in range. Empty text gives 0.
    if (digit < 0 || value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) >> 4)) {
      throw EConvertError(Tr("Fehler"));
    }
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t ParseVersionNumber(std::string_view text, std::int64_t defaultValue) {
  std::string digits;
  for (char c : text) {
    // Everything but digits and '-' is dropped: "1.2.3" gives 123 and "v2" gives 2. "1-2" leaves
    // "1-2", which from_chars does not consume fully, so the default is returned.
    if ((c >= '0' && c <= '9') || c == '-') digits += c;
  }
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || ec != std::errc() || ptr != end) return defaultValue;
  return value;
}

bool IsYesValue(std::string_view text, bool defaultValue) {
  if (text.empty()) return defaultValue;
  // The default applies only to empty text. Any other word gives false, and only the exact "1"
  // counts among digits.
  return SameTextNoCase(text, "yes") || SameTextNoCase(text, "true") || SameTextNoCase(text, "y") || text == "1";
}

NameValue SplitNameValue(std::string_view text) {
  // Splits at the first '=': "a=b=c" gives "a" and "b=c". Without '=', the value is empty.
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

std::string TakeFirstPathPart(std::string& path) { return SplitOff(path, "/", true, true); }

}  // namespace pelmora
