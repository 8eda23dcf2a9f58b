#pragma once
// The points where text groups, typo variants and external links enter a
// generation run. A run calls these hooks; StandardGenerationHooks() gives the
// program's own implementations, and tests may put their own in.

#include <functional>
#include <string>

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

struct GenerationHooks {
  // Appends typo variants of Variants[0] to the page's Variants (at most 10 elements).
  std::function<void(TDoorwayRun&, KeywordPage&)> MakeTypoVariants;
  // The replacement of "%mistakes%" in the page.
  std::function<std::string(TDoorwayRun&, const KeywordPage&)> BuildMistakesText;
  // The replacement of one "%link_extern%" (empty when no link is left; the
  // hook then counts the placeholder in UnreplacedExternalLinks).
  std::function<std::string(TDoorwayRun&)> NextExternalLink;
  // Replaces the group markers of the page's PageText; the last step of its transformation.
  std::function<void(TDoorwayRun&, KeywordPage&)> InsertGroupTexts;
};

// Stand-ins that leave pages as if there were no typo list, no external links
// and no text groups: no variants, "%mistakes%" empty, every "%link_extern%"
// empty and counted, group markers left in the page.
GenerationHooks PlainGenerationHooks();

// What a real run uses.
GenerationHooks StandardGenerationHooks();

}  // namespace pelmora
