/*
 * Builds hooks that leave typo variants and group texts unchanged, return empty mistakes text, and
 * replace no external link, counting each such placeholder as unreplaced.
 */
#include "generation/GenerationHooks.h"

#include "generation/DoorwayRun.h"

namespace pelmora {

GenerationHooks PlainGenerationHooks() {
  GenerationHooks hooks;
  hooks.MakeTypoVariants = [](TDoorwayRun&, KeywordPage&) {};
  hooks.BuildMistakesText = [](TDoorwayRun&, const KeywordPage&) { return std::string(); };
  hooks.NextExternalLink = [](TDoorwayRun& run) {
    ++run.UnreplacedExternalLinks;
    return std::string();
  };
  hooks.InsertGroupTexts = [](TDoorwayRun&, KeywordPage&) {};
  return hooks;
}

}  // namespace pelmora
