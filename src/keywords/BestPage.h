#pragma once
// The search for the downloaded page that fits a set of terms best, for one
// keyword or a whole batch, and "auto": every keyword that still has the start
// page gets the page the search proposes for it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/EngineServices.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class KeywordList;
class PageTextCache;
class ProgramFlags;
class ProgressWindow;

// A proposal below this score gives the start page.
inline constexpr double kBestPageMinimumScore = 0.02;
// The progress window shows only for more pages than this.
inline constexpr std::size_t kBestPageProgressThreshold = 10;

// The score of a page of n characters for words with the given lengths and
// occurrence counts (n > 0).
double PageScore(std::size_t n, const std::vector<std::size_t>& wordLengths, const std::vector<int>& counts);

// The shared services are all the search needs.
struct BestPageEnvironment : EngineServices {};

// SuggestBestPage: the rel_url of the best-scoring page among those where at
// least one word of the terms occurs, or "" for the start page (no such page,
// none scores well enough, or cancelled).
std::string SuggestBestPage(std::string_view terms, PageTextCache& pages, const BestPageEnvironment& env);

// The same for many terms in one pass over the pages, logging for each terms
// as a single search does. Nothing when the user cancelled.
std::optional<std::vector<std::string>> SuggestBestPages(const std::vector<std::string>& terms,
                                                         PageTextCache& pages, const BestPageEnvironment& env);

// Every keyword whose page is empty or the index file name gets the proposed
// page (logged "Erstelle/aktualisiere Schlagwort"). Returns how many changed;
// nothing when cancelled (the list is then unchanged).
std::optional<std::size_t> AutoAssignBestPages(KeywordList& list, PageTextCache& pages,
                                               const BestPageEnvironment& env);

}  // namespace pelmora
