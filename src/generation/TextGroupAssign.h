#pragma once
// The automatic assignment of text groups to keywords: every keyword gets a
// random combination of groups, so that keywords differ as much as possible.

#include <cstddef>
#include <cstdint>

#include "base/EngineServices.h"
#include "project/Project.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class RunRandom;
class TDSAQuarnelStorage;

// Only the first groups of the list take part.
inline constexpr int kMaxAssignedGroups = 62;

struct GroupAssignServices : EngineServices {
  RunRandom& random;
};

// The minimum number of groups per keyword when none is given: m div 3 for
// the smallest m >= 0 with 2^(maximum - m - 1) <= keywords.
int DefaultGroupMinimum(std::int64_t keywords, int maximum);

// The position of the keyword visited at step i (i runs from count - 1 down
// to 0): a scattered order that visits every keyword once.
std::size_t ScatteredKeywordIndex(std::size_t count, std::size_t i);

// Gives keywords (all, or with onlyNew those without groups) between minimum
// and about (2 * maximum + minimum) / 3 groups; -1 takes the defaults
// (maximum: the number of groups used; minimum: DefaultGroupMinimum). A
// keyword's earlier groups are replaced.
void AssignGroups(Project& project, bool onlyNew, int minimum, int maximum, GroupAssignServices services);

}  // namespace pelmora
