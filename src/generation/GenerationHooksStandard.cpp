#include "generation/GenerationHooks.h"

namespace pelmora {

// Text groups, typo variants and external links plug in here as they arrive;
// until then a run behaves as without them.
GenerationHooks StandardGenerationHooks() { return PlainGenerationHooks(); }

}  // namespace pelmora
