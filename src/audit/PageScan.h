#pragma once
// One pass over a page's HTML for the audit: title, meta description, the
// links it makes, the sitemap code blocks it carries and its visible words.
// Tolerant like the rest of our HTML handling: any byte sequence is scanned
// to its end without throwing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct PageLink {
  std::string target;  // the attribute value, entities decoded
  std::string text;    // the visible text of an <a> element, else empty
};

struct ScannedPage {
  std::string title;        // entities decoded, white space collapsed
  std::string description;  // content of <meta name="description">
  bool hasTitle = false;
  bool hasDescription = false;
  std::vector<PageLink> links;
  int codeBlocks = 0;  // "<!--sitemap_code_begin-->" markers
  // A hash per visible word, lower-cased, in page order (script, style and
  // comments are not visible).
  std::vector<std::uint64_t> words;
};

// keepAnchorText: fill PageLink::text (only the sitemap pages need it).
ScannedPage ScanPage(std::string_view html, bool keepAnchorText);

// The hashes of the words of a plain text, as ScanPage makes them.
std::vector<std::uint64_t> WordHashes(std::string_view text);

// How often the word sequence phrase occurs in words (not overlapping).
std::size_t CountPhrase(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& phrase);

}  // namespace pelmora
