#pragma once
// Outgoing links of a project: each with a link text and a maximum number of
// uses per generation run. "%link_extern%" in a page text takes the next link
// that still has uses left, going round the list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "project/Project.h"

namespace pelmora {

struct TDoorwayRun;

// The address field's start text; adding just this does nothing.
inline constexpr const char* kExternalLinkUrlStart = "http://www.";
inline constexpr int kDefaultExternalLinkMax = 20;

// The maximum of a link as the window shows it: 20 when not a number.
int ExternalLinkMax(const ExternalLink& link);

// The address field as the window shows it: "http://www." whenever it
// would be empty, so the user only types the rest.
std::string LinkUrlFieldText(std::string_view typed);

// The window's default button follows the focus: "Schließen" in the list,
// "Ersetzen" in the fields with an entry selected, else "Hinzufügen".
enum class LinkFormButton { Hinzufuegen, Ersetzen, Schliessen };
LinkFormButton DefaultLinkButton(bool listHasFocus, bool entrySelected);

// "Hinzufügen": false (nothing added) for an empty address or "http://www.".
bool AddExternalLink(Project& project, std::string_view url, std::string_view text, int max);
// "Ersetzen": writes the three fields into the entry at index.
bool ReplaceExternalLink(Project& project, std::size_t index, std::string_view url, std::string_view text,
                         int max);
// "Entfernen": the entry to select afterwards (the one now at its place, or
// the last), nothing when the list became empty or index was out of range.
std::optional<std::size_t> RemoveExternalLink(Project& project, std::size_t index);

// The HTML of the next link with uses left, which costs one use; empty when
// none is left, and the placeholder is counted in UnreplacedExternalLinks.
std::string NextExternalLink(TDoorwayRun& run);

}  // namespace pelmora
