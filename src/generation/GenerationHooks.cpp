#include "generation/GenerationHooks.h"

#include "generation/DoorwayRun.h"

namespace pelmora {

GenerationHooks PlainGenerationHooks() {
  GenerationHooks hooks;
  hooks.MakeTypoVariants = [](TDoorwayRun&) {};
  hooks.BuildMistakesText = [](TDoorwayRun&) { return std::string(); };
  hooks.NextExternalLink = [](TDoorwayRun& run) {
    ++run.UnreplacedExternalLinks;
    return std::string();
  };
  hooks.InsertGroupTexts = [](TDoorwayRun&) {};
  return hooks;
}

}  // namespace pelmora
