#include "generation/ExternalLinks.h"
#include "generation/GenerationHooks.h"
#include "generation/TextGroups.h"
#include "generation/TypoVariants.h"

namespace pelmora {

GenerationHooks StandardGenerationHooks() {
  GenerationHooks hooks;
  // The typo list of the run's data folder, read when the run first needs it.
  hooks.MakeTypoVariants = MakeTypoVariantsHook(nullptr);
  hooks.BuildMistakesText = [](TDoorwayRun& run, const KeywordPage& page) { return BuildMistakesText(run, page); };
  hooks.NextExternalLink = [](TDoorwayRun& run) { return NextExternalLink(run); };
  hooks.InsertGroupTexts = [](TDoorwayRun& run, KeywordPage& page) { InsertGroupTexts(run, page); };
  return hooks;
}

}  // namespace pelmora
