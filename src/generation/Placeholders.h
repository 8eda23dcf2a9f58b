#pragma once
// The placeholders of the texts a doorway page receives, and the small
// computations they need: the description, the base address and the internal
// links.

#include <functional>
#include <string>
#include <string_view>

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

// Replaces "%keyword%", "%project_url%", "%template_title%", "%link_intern%"
// and the others in their fixed order, with the values of the keyword's page.
// Each placeholder is replaced where it stood before its step; text put in by
// a step is not searched again by it.
std::string SubstitutePlaceholders(TDoorwayRun& run, const KeywordPage& page, std::string_view text);

// The meta description: the setting for templates that have one (with "%d",
// the template's description) or the alternative one, encoded and filled in.
std::string ComputeDescription(TDoorwayRun& run, const KeywordPage& page, bool templateHasDescription);

// href unchanged when it is an absolute http:// or https:// address;
// otherwise resolved against the folder of the template page at the project
// address.
std::string AbsoluteBaseUrl(const TDoorwayRun& run, const KeywordPage& page, std::string_view href);

// One internal link to a page of the run, spreading links evenly: no page
// gets another link before every page has as many. Empty when the run has no
// page at all.
std::string PickInternalLink(TDoorwayRun& run);

// Replaces placeholder occurrences found without regard to case, up to and
// including the last occurrence in exactly that case, each by its own call of
// next(); the replacements themselves are not searched.
std::string ReplaceEachOccurrence(std::string_view text, std::string_view placeholder,
                                  const std::function<std::string()>& next);

}  // namespace pelmora
