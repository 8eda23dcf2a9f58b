/*
 * Scans a page's HTML once from left to right, taking text runs, comments and tags in turn. Text
 * runs feed the word hashes, while ReadTag parses each tag into a lower-cased name and its
 * attributes. From these, ScanPage takes the title, the description and the linking attributes,
 * skips script and style bodies, and collects the text of an open anchor. WordHashes and
 * CountPhrase hash plain text the same way, so a keyword phrase can be counted among a page's
 * words. Malformed markup ends the scan at the end of the input rather than failing.
 */
#include "audit/PageScan.h"

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "pages/SitemapCode.h"

namespace pelmora {

namespace {

// Letters and digits of Windows-1252: ASCII ones, the accented letters from
// 0xC0 on (but for the multiplication and division signs) and the few letters
// in 0x80..0x9F.
bool IsWordByte(unsigned char c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Each word becomes one hash over its lower-cased bytes, combined by xor and then multiply per
// byte. Any non-word byte ends the word, e.g. "Dach-Rinne" gives two hashes, and a word at the
// very end is kept even with no byte after it.
void AddWords(std::string_view text, std::vector<std::uint64_t>& words) {
  std::uint64_t hash = kFnvOffset;
  bool inWord = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsWordByte(c)) {
      hash = (hash ^ static_cast<unsigned char>(LowerChar(ch))) * kFnvPrime;
      inWord = true;
    } else if (inWord) {
      words.push_back(hash);
      hash = kFnvOffset;
      inWord = false;
    }
  }
  if (inWord) words.push_back(hash);
}

void AddTextWords(std::string_view text, std::vector<std::uint64_t>& words) {
  // Decoding only when an '&' is present saves a copy for most text runs.
  if (text.find('&') == std::string_view::npos) {
    AddWords(text, words);
  } else {
    AddWords(DecodeHtmlEntities(text), words);
  }
}

std::string Decoded(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  return DecodeHtmlEntities(text);
}

// Entities decoded, runs of white space and control characters made one
// blank, none at either end.
std::string Collapsed(std::string_view raw) {
  // For example, "  a \n  b  " becomes "a b": a run sets blank only once something has been
  // written, and the blank is written only before the next visible byte, so none trails.
  const std::string text = Decoded(raw);
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) <= ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(ch);
  }
  return out;
}

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool EqualsNoCase(std::string_view a, std::string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != lowerB[i]) return false;
  return true;
}

struct Attribute {
  std::string_view name;
  std::string_view value;
};

// The tag starting at html[start] == '<': its name (lower-cased), whether it
// closes, its attributes, and the position after its '>' (html.size() when
// the tag never ends).
struct Tag {
  std::string name;
  bool closing = false;
  std::vector<Attribute> attributes;
  std::size_t end = 0;

  // Get returns the first attribute of that name. An attribute written without a value also yields
  // an empty value, so Has is needed to tell it from an absent one.
  std::string_view Get(std::string_view lowerName) const {
    for (const Attribute& a : attributes)
      if (EqualsNoCase(a.name, lowerName)) return a.value;
    return {};
  }
  bool Has(std::string_view lowerName) const {
    for (const Attribute& a : attributes)
      if (EqualsNoCase(a.name, lowerName)) return true;
    return false;
  }
};

// Name characters are ASCII letters and digits only, so for "<!DOCTYPE" the name stays empty and
// the rest is read as attributes.
void ReadTag(std::string_view html, std::size_t start, Tag& tag) {
  tag.name.clear();
  tag.attributes.clear();
  std::size_t i = start + 1;
  tag.closing = i < html.size() && html[i] == '/';
  if (tag.closing) ++i;
  while (i < html.size() && (IsAsciiAlpha(html[i]) || (html[i] >= '0' && html[i] <= '9'))) {
    tag.name.push_back(LowerChar(html[i]));
    ++i;
  }
  const std::size_t n = html.size();
  while (i < n) {
    while (i < n && (IsBlank(html[i]) || html[i] == '/')) ++i;
    if (i >= n) break;
    if (html[i] == '>') {
      tag.end = i + 1;
      return;
    }
    const std::size_t nameStart = i;
    while (i < n && !IsBlank(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
    if (i == nameStart) {
      ++i;  // a stray '=' or the like
      continue;
    }
    Attribute attribute{html.substr(nameStart, i - nameStart), {}};
    std::size_t j = i;
    while (j < n && IsBlank(html[j])) ++j;
    if (j < n && html[j] == '=') {
      ++j;
      while (j < n && IsBlank(html[j])) ++j;
      // A quoted value is taken whole, so a '>' inside quotes does not end the tag; an unclosed
      // quote runs to the end of the input.
      if (j < n && (html[j] == '"' || html[j] == '\'')) {
        const char quote = html[j];
        const std::size_t close = html.find(quote, j + 1);
        const std::size_t valueEnd = close == std::string_view::npos ? n : close;
        attribute.value = html.substr(j + 1, valueEnd - j - 1);
        i = valueEnd == n ? n : valueEnd + 1;
      } else {
        const std::size_t valueStart = j;
        while (j < n && !IsBlank(html[j]) && html[j] != '>') ++j;
        attribute.value = html.substr(valueStart, j - valueStart);
        i = j;
      }
    }
    tag.attributes.push_back(attribute);
  }
  // No '>' was found, so the tag takes up the rest of the input and the scan ends.
  tag.end = n;
}

std::size_t FindNoCase(std::string_view html, std::string_view lowerNeedle, std::size_t from) {
  return FindTextNoCase(html, lowerNeedle, from);
}

// Which attribute of a tag is a link the audit follows.
std::string_view LinkAttribute(std::string_view tagName) {
  if (tagName == "a" || tagName == "area" || tagName == "link") return "href";
  if (tagName == "img" || tagName == "script" || tagName == "iframe" || tagName == "frame" ||
      tagName == "embed" || tagName == "source" || tagName == "input")
    return "src";
  return {};
}

}  // namespace

ScannedPage ScanPage(std::string_view html, bool keepAnchorText) {
  ScannedPage page;
  page.words.reserve(html.size() / 8);
  Tag tag;
  // anchorText gathers the raw text between <a> and </a>, including text after nested tags, and is
  // collapsed only when the anchor closes.
  std::size_t anchor = std::string::npos;  // index in links of the open <a>
  std::string anchorText;
  const std::size_t n = html.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t lt = html.find('<', i);
    const std::size_t textEnd = lt == std::string_view::npos ? n : lt;
    if (textEnd > i) {
      const std::string_view text = html.substr(i, textEnd - i);
      AddTextWords(text, page.words);
      if (anchor != std::string::npos) anchorText.append(text);
    }
    if (lt == std::string_view::npos) break;
    i = lt;
    if (html.compare(i, 4, "<!--") == 0) {
      // A sitemap marker counts only at the very start of a comment; the whole comment is then
      // skipped, so its words are never counted.
      if (html.compare(i, kSitemapCodeBegin.size(), kSitemapCodeBegin) == 0) ++page.codeBlocks;
      const std::size_t close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? n : close + 3;
      continue;
    }
    // A '<' followed by a letter, '/' or '!' starts a tag; anything else, such as "a < b", stays
    // text.
    const bool tagStart = i + 1 < n && (IsAsciiAlpha(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!');
    if (!tagStart) {
      ++i;  // a lone '<' is text, but no word
      continue;
    }
    ReadTag(html, i, tag);
    i = tag.end;
    if (tag.closing) {
      if (tag.name == "a" && anchor != std::string::npos) {
        page.links[anchor].text = Collapsed(anchorText);
        anchor = std::string::npos;
        anchorText.clear();
      }
      continue;
    }
    if (tag.name == "script" || tag.name == "style") {
      // Script and style bodies are skipped up to their closing tag, which the next round reads as
      // an ordinary closing tag. A script's src is recorded here, because the general link branch
      // below is never reached for scripts.
      const std::size_t close = FindNoCase(html, tag.name == "script" ? "</script" : "</style", i);
      if (tag.name == "script" && tag.Has("src")) page.links.push_back({Decoded(tag.Get("src")), {}});
      i = close == std::string_view::npos ? n : close;
      continue;
    }
    // Title text does not feed the word hashes, and only the first title counts.
    if (tag.name == "title") {
      const std::size_t close = FindNoCase(html, "</title", i);
      const std::size_t end = close == std::string_view::npos ? n : close;
      if (!page.hasTitle) {
        page.title = Collapsed(html.substr(i, end - i));
        page.hasTitle = true;
      }
      i = end;
      continue;
    }
    if (tag.name == "meta") {
      // Only the first description is taken; the name is compared without case, so
      // NAME="Description" counts as well.
      if (!page.hasDescription && EqualsNoCase(tag.Get("name"), "description")) {
        page.description = Collapsed(tag.Get("content"));
        page.hasDescription = true;
      }
      continue;
    }
    const std::string_view attribute = LinkAttribute(tag.name);
    if (attribute.empty() || !tag.Has(attribute)) continue;
    page.links.push_back({Decoded(tag.Get(attribute)), {}});
    // A new <a> opened before the previous one closed takes over the anchor, and the earlier link
    // keeps empty text.
    if (tag.name == "a" && keepAnchorText) {
      anchor = page.links.size() - 1;
      anchorText.clear();
    }
  }
  // An <a> left open at the end of the page gets the text collected up to there.
  if (anchor != std::string::npos) page.links[anchor].text = Collapsed(anchorText);
  return page;
}

std::vector<std::uint64_t> WordHashes(std::string_view text) {
  std::vector<std::uint64_t> words;
  AddTextWords(text, words);
  return words;
}

std::size_t CountPhrase(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& phrase) {
  // An empty phrase, or one longer than the page, counts 0.
  if (phrase.empty() || phrase.size() > words.size()) return 0;
  std::size_t count = 0;
  // Matches do not overlap: after a match the search resumes behind it, so [a a a] holds the
  // phrase [a a] once.
  for (std::size_t i = 0; i + phrase.size() <= words.size();) {
    std::size_t k = 0;
    while (k < phrase.size() && words[i + k] == phrase[k]) ++k;
    if (k == phrase.size()) {
      ++count;
      i += phrase.size();
    } else {
      ++i;
    }
  }
  return count;
}

}  // namespace pelmora
