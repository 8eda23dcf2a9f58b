#include "generation/TextGroups.h"

#include <algorithm>
#include <charconv>

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "generation/Placeholders.h"

namespace pelmora {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLengthMarkerStart = "<!--group_text:len";
constexpr long long kLongestLengthMarkerText = 100000;

bool IsWordEnd(char c) { return c == ' ' || c == '!' || c == ',' || c == '.' || c == '?'; }

// The number of a length marker: a decimal with optional sign, 0 otherwise.
long long MarkerNumber(std::string_view text) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return 0;
  return value;
}

// Characters of text from the 0-based start, count of them, both clamped.
std::string_view Slice(std::string_view text, long long start, long long count) {
  if (start < 0) start = 0;
  if (count <= 0 || start >= static_cast<long long>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

void ReplaceLengthMarkers(std::string& page, std::string_view all, const GroupTextFill& fill) {
  // Each marker present now is visited at most once, so group texts that
  // themselves carry markers cannot make the scan run on forever.
  std::size_t visitsLeft = 0;
  for (std::size_t at = FindText(page, kLengthMarkerStart); at != std::string::npos;
       at = FindText(page, kLengthMarkerStart, at + 1)) {
    ++visitsLeft;
  }
  long long offset = 0;
  std::size_t p = FindText(page, kLengthMarkerStart);
  while (p != std::string::npos && visitsLeft-- > 0) {
    const std::size_t numberStart = p + kLengthMarkerStart.size();
    const std::size_t e = FindText(page, "-->", numberStart);
    const long long n = MarkerNumber(std::string_view(page).substr(
        numberStart, e == std::string::npos ? std::string::npos : e - numberStart));
    // A huge number in a template must not fill the memory; pages never need more.
    const std::string text = LengthMarkerText(all, std::min(n, kLongestLengthMarkerText), offset);
    if (e == std::string::npos) break;  // nothing after this marker can be a marker

    const std::string marker = std::string(kLengthMarkerStart) + std::to_string(n) + "-->";
    std::size_t next = e;
    const std::size_t at = FindTextNoCase(page, marker);
    if (at != std::string::npos) {
      const std::string replacement = fill(TrimControl(text));
      page.replace(at, marker.size(), replacement);
      // Continue where the scan stood, shifted by the edit, and never inside the new text.
      if (at < e) next = at + replacement.size() + (e > at + marker.size() ? e - (at + marker.size()) : 0);
    }
    p = FindText(page, kLengthMarkerStart, next);
  }
}

// The texts of all the keyword's groups, one after the other.
std::string AllGroupTexts(const std::vector<std::string>& groupTexts) {
  std::string all;
  for (const std::string& text : groupTexts) {
    if (!all.empty()) all.append(kCrLf);
    all.append(text);
  }
  return TrimControl(all);
}

}  // namespace

bool KeywordHasGroup(int group, std::string_view groups) {
  const std::string padded = " " + std::string(groups) + " ";
  return padded.find(" " + std::to_string(group) + " ") != std::string::npos;
}

std::vector<std::string> KeywordGroupTexts(const std::vector<TextGroup>& groups,
                                           std::string_view keywordGroups) {
  std::vector<std::string> texts;
  if (TrimControl(keywordGroups).empty()) return texts;
  const std::string padded = " " + std::string(keywordGroups) + " ";
  for (const TextGroup& group : groups) {
    if (padded.find(" " + std::to_string(group.id) + " ") != std::string::npos) texts.push_back(group.text);
  }
  return texts;
}

std::string LengthMarkerText(std::string_view all, long long n, long long& offset) {
  const long long lengthAll = static_cast<long long>(all.size());
  const long long startOffset = offset;
  std::string joined;
  long long pairs = 0;  // CR LF pairs in joined
  if (!all.empty()) {
    while (static_cast<long long>(joined.size()) - pairs < n - lengthAll + offset) {
      if (joined.empty()) {
        joined = Slice(all, offset, lengthAll);
        offset = 0;
        if (joined.empty()) break;
      } else {
        joined.append(kCrLf);
        joined.append(all);
        pairs += 2;
      }
    }
  }
  const long long length = static_cast<long long>(joined.size());
  if (length > 8 && n - 5 < length && length < n + 5) {
    offset = 0;
    return joined;
  }
  std::string text = joined;
  text.append(kCrLf);
  text.append(Slice(all, offset, n + pairs - length + 6));
  const long long lowest = std::max<long long>(n - 10, 8);
  for (long long i = static_cast<long long>(text.size()); i > lowest; --i) {
    if (IsWordEnd(text[static_cast<std::size_t>(i - 1)])) {
      text.resize(static_cast<std::size_t>(i));
      break;
    }
  }
  offset = static_cast<long long>(text.size()) + startOffset - pairs - 2;
  if (lengthAll > 0 && offset >= lengthAll) offset %= lengthAll;
  if (offset < 0) offset = 0;
  return text;
}

void ReplaceGroupMarkers(std::string& page, const std::vector<std::string>& groupTexts, bool noGroupText,
                         const GroupTextFill& fill) {
  if (FindText(page, "<!--group_text") == std::string::npos) {
    // The usual page holds only standard markers. They would become group
    // markers and those the texts of all groups; as a group marker holds a
    // single '<', that is the same as one replacement, done in one pass.
    if (FindText(page, kStdGroupTextMarker) == std::string::npos) return;
    if (noGroupText) {
      ReplaceAllText(page, kStdGroupTextMarker, "");
      return;
    }
    const std::string all = AllGroupTexts(groupTexts);
    ReplaceAllText(page, kStdGroupTextMarker, fill(all));
    if (FindText(page, kLengthMarkerStart) != std::string::npos) ReplaceLengthMarkers(page, all, fill);
    return;
  }
  // The page places group texts itself: standard markers give way.
  ReplaceAllText(page, kStdGroupTextMarker, "");
  if (noGroupText) {
    ReplaceAllText(page, kGroupTextMarker, "");
    return;
  }
  int k = 0;
  for (const std::string& text : groupTexts) {
    ++k;
    const std::string numbered = "<!--group_text:no" + std::to_string(k) + "-->";
    if (FindText(page, numbered) != std::string::npos) ReplaceAllText(page, numbered, fill(text));
  }
  const std::string all = AllGroupTexts(groupTexts);
  if (FindText(page, kGroupTextMarker) != std::string::npos) ReplaceAllText(page, kGroupTextMarker, fill(all));
  if (FindText(page, kLengthMarkerStart) != std::string::npos) ReplaceLengthMarkers(page, all, fill);
}

void InsertGroupTexts(TDoorwayRun& run, KeywordPage& page) {
  const std::vector<std::string> texts = KeywordGroupTexts(run.project.groups, page.KeywordGroups);
  ReplaceGroupMarkers(page.PageText, texts, page.NoGroupText, [&run, &page](std::string_view text) {
    return SubstitutePlaceholders(run, page, EncodeNamedEntities(text));
  });
}

}  // namespace pelmora
