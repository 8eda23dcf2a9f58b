#pragma once
// Misspelt variants of a keyword: each doubled letter written single, and the
// combinations of the typo list's substitutions. The variants are listed on
// the keyword's page ("%mistakes%") and linked from the typo sitemap.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generation/TypoList.h"

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

// At most this many elements: the keyword and nine variants.
inline constexpr std::size_t kMaxVariantElements = 10;

// Appends the variants of variants[0] (the keyword as typed). An element may
// be empty: a combination that did not apply.
void MakeTypoVariants(std::vector<std::string>& variants, const TypoList& typos);

// The replacement of "%mistakes%": every non-empty variant with a line break
// element ("<br>" in HTML mode, else "<br />"), explanation lines before the
// second and the fourth. Empty for a keyword without variants.
std::string BuildMistakesText(const std::vector<std::string>& variants, bool htmlMode);
std::string BuildMistakesText(const TDoorwayRun& run, const KeywordPage& page);

// The typo step of a run. With a list, that list; without one, the run's data
// folder's list, read (with the "mistakes.add" merge) when the run first needs
// it. A list that cannot be read is logged and counts as empty.
std::function<void(TDoorwayRun&, KeywordPage&)> MakeTypoVariantsHook(std::shared_ptr<const TypoList> typos);
// The typo step over a list the caller keeps (the session's list in memory,
// with the edits of the typo list window that are not saved yet); it must
// outlive the run.
std::function<void(TDoorwayRun&, KeywordPage&)> MakeTypoVariantsHook(const TypoList& typos);

}  // namespace pelmora
