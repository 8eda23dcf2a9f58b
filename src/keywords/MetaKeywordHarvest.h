#pragma once
// Filling the keyword list from the "keywords" meta tags of the downloaded
// pages: every keyword found is added with the page it was found on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class KeywordList;
struct BestPageEnvironment;

// The keywords of one meta tag's content (entity-decoded already): cut at
// "," and ";", trimmed, line breaks and TABs as blanks, double blanks halved.
std::vector<std::string> MetaKeywordPieces(std::string_view content);

// Walks every page of downloaded_pages; the progress window shows a bar over
// the pages, Cancel stops after the current page. Returns the number of
// keywords the list gained.
std::size_t HarvestMetaKeywords(KeywordList& list, const BestPageEnvironment& env);

}  // namespace pelmora
