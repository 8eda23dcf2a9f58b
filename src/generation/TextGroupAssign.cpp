#include "generation/TextGroupAssign.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "generation/RunRandom.h"
#include "log/ActivityLog.h"
#include "log/DialogFlags.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// The group list a keyword is given, built one draw after another. A drawn
// number is refused while it stands in the list followed by a blank, so the
// number added last can come once more; when no number could pass, the draw
// is skipped instead of drawing for ever.
class GroupDraw {
 public:
  GroupDraw(const std::vector<int>& ids, RunRandom& random) : ids_(ids), random_(random) {}

  void Draw() {
    if (sealed_.size() >= ids_.size()) return;
    int id = 0;
    do {
      id = ids_[static_cast<std::size_t>(random_.Draw(static_cast<int>(ids_.size())))];
    } while (sealed_.count(id) > 0);
    if (last_) sealed_.insert(*last_);
    last_ = id;
    if (!list_.empty()) list_ += ' ';
    list_ += std::to_string(id);
  }

  const std::string& List() const { return list_; }

 private:
  const std::vector<int>& ids_;
  RunRandom& random_;
  std::unordered_set<int> sealed_;  // numbers followed by a blank in the list
  std::optional<int> last_;
  std::string list_;
};

}  // namespace

int DefaultGroupMinimum(std::int64_t keywords, int maximum) {
  if (keywords < 1) keywords = 1;
  const int log2 = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(keywords))) - 1;
  const int m = std::max(0, maximum - 1 - log2);
  return m / 3;
}

std::size_t ScatteredKeywordIndex(std::size_t count, std::size_t i) {
  const std::size_t last = count - 1;
  const std::size_t d = (i % 3 == 0) ? last - (last % 3) - i : i;
  return d % 2 == 0 ? d / 2 : count - (d + 1) / 2;
}

void AssignGroups(Project& project, bool onlyNew, int minimum, int maximum, GroupAssignServices services) {
  if (project.groups.empty() || project.keywords.empty()) return;
  if (project.groups.size() > static_cast<std::size_t>(kMaxAssignedGroups)) {
    ShowSwitchableMessage(
        services.ui, services.dialogFlags, kDsaGroupsMax62,
        Tr("Hinweis: Es werden nur die ersten 62 Gruppen bei der automatischen Zuteilung verwendet."));
  }
  services.log.LogLine(Tr("Teile Gruppen den Schlagw\xF6rtern zu..."));

  const std::size_t count = project.keywords.size();
  std::size_t open = count;
  if (onlyNew) {
    for (const KeywordEntry& entry : project.keywords) {
      if (!entry.groups.empty()) --open;
    }
  }
  const int used = std::min<int>(kMaxAssignedGroups, static_cast<int>(project.groups.size()));
  if (maximum == -1) maximum = used;
  // More draws than groups add nothing; the window never asks for them.
  maximum = std::min(maximum, static_cast<int>(project.groups.size()));
  if (minimum == -1) minimum = DefaultGroupMinimum(static_cast<std::int64_t>(count), maximum);
  const long long optionalDraws = static_cast<long long>(maximum) - minimum + 1;
  if (optionalDraws > 0 && open > 0) {
    // Weights that double from one optional draw to the next and add up to W.
    const double total = (2.0 * maximum + minimum) / 3.0;
    std::vector<double> weights(static_cast<std::size_t>(optionalDraws));
    const double sum = 1.0 - std::ldexp(1.0, static_cast<int>(-optionalDraws));  // sum of 2^(j-R), j < R
    for (long long j = 0; j < optionalDraws; ++j) {
      weights[static_cast<std::size_t>(j)] =
          std::ldexp(1.0, static_cast<int>(j - optionalDraws)) / sum * total;
    }
    std::vector<int> ids;
    for (int g = 0; g < used; ++g) ids.push_back(project.groups[static_cast<std::size_t>(g)].id);

    for (std::size_t step = count; step-- > 0;) {
      KeywordEntry& entry = project.keywords[ScatteredKeywordIndex(count, step)];
      if (onlyNew && !entry.groups.empty()) continue;
      GroupDraw draw(ids, services.random);
      for (int k = 0; k < minimum; ++k) draw.Draw();
      for (long long j = optionalDraws; j-- > 0;) {
        if (services.random.DrawReal() < weights[static_cast<std::size_t>(j)]) draw.Draw();
      }
      entry.groups = draw.List();
    }
    project.modified = true;
  }
  services.log.LogLine(Tr("Zuteilung abgeschlossen."));
}

}  // namespace pelmora
