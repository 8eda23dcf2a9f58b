/*
 * Edits the project's external link list for the link window and hands out links during a run.
 * NextExternalLink walks the list with run.ExternalLinkCursor and spends run.ExternalLinkBudget,
 * whose entries match the list by index.
 */
#include "generation/ExternalLinks.h"

#include <charconv>

#include "formats/HtmlEntities.h"
#include "generation/DoorwayRun.h"

namespace pelmora {

int ExternalLinkMax(const ExternalLink& link) {
  int value = 0;
  const char* first = link.max.data();
  const char* last = first + link.max.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Empty text, trailing characters or overflow give the default, so "12x" gives 20. from_chars
  // does accept a leading minus.
  if (error != std::errc() || end != last || first == last) return kDefaultExternalLinkMax;
  return value;
}

std::string LinkUrlFieldText(std::string_view typed) {
  return typed.empty() ? std::string(kExternalLinkUrlStart) : std::string(typed);
}

LinkFormButton DefaultLinkButton(bool listHasFocus, bool entrySelected) {
  if (listHasFocus) return LinkFormButton::Schliessen;
  return entrySelected ? LinkFormButton::Ersetzen : LinkFormButton::Hinzufuegen;
}

bool AddExternalLink(Project& project, std::string_view url, std::string_view text, int max) {
  if (url.empty() || url == kExternalLinkUrlStart) return false;
  // The maximum is stored as text, which is how ExternalLinkMax reads it back.
  project.links.push_back(ExternalLink{std::string(url), std::string(text), std::to_string(max)});
  project.modified = true;
  return true;
}

bool ReplaceExternalLink(Project& project, std::size_t index, std::string_view url, std::string_view text,
                         int max) {
  if (index >= project.links.size()) return false;
  project.links[index] = ExternalLink{std::string(url), std::string(text), std::to_string(max)};
  project.modified = true;
  return true;
}

std::optional<std::size_t> RemoveExternalLink(Project& project, std::size_t index) {
  if (index >= project.links.size()) return std::nullopt;
  project.links.erase(project.links.begin() + static_cast<std::ptrdiff_t>(index));
  project.modified = true;
  if (project.links.empty()) return std::nullopt;
  // Removing index 2 of three entries selects index 1, which is the new last entry.
  return std::min(index, project.links.size() - 1);
}

std::string NextExternalLink(TDoorwayRun& run) {
  const auto& links = run.project.links;
  const std::int32_t count = static_cast<std::int32_t>(links.size());
  // The loop makes at most one full round. The cursor starts at -1, so the first call looks at
  // entry 0. Example: cursor 2 with budgets 0, 1, 0 skips entry 0 and takes entry 1.
  for (std::int32_t tries = 1; tries <= count; ++tries) {
    ++run.ExternalLinkCursor;
    if (run.ExternalLinkCursor >= count || run.ExternalLinkCursor < 0) run.ExternalLinkCursor = 0;
    const auto cursor = static_cast<std::size_t>(run.ExternalLinkCursor);
    // An entry with no budget slot counts as used up.
    if (cursor >= run.ExternalLinkBudget.size() || run.ExternalLinkBudget[cursor] < 1) continue;
    --run.ExternalLinkBudget[cursor];
    const std::string text = EncodeHtmlText(links[cursor].label);
    return "<a href=\"" + links[cursor].url + "\" title=\"Go to " + text + "\">" + text +
           "</a><!-- # ??? # -->";
  }
  // After a round with no link left, the cursor is back where it started. With an empty list the
  // loop does not run at all.
  ++run.UnreplacedExternalLinks;
  return {};
}

}  // namespace pelmora
