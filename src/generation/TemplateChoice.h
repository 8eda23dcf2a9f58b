#pragma once
// Which file a keyword's page is made from, and what a template marks for
// the generation: blocks to leave out and markers that switch texts off.

#include <string>

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

// Sets TemplateRelFn, TemplateFile, TemplateUrl, TemplateRelUrl and
// UsesDefaultTemplate of the page from its AssignedRelUrl: the assigned page,
// else the index page, else the default template. True when the template file
// exists. verbose reports the fallbacks.
bool ChooseTemplate(TDoorwayRun& run, KeywordPage& page, bool verbose);

// Removes every block from "<!--dw_remove_begin-->" through the next
// "<!--dw_remove_end-->"; stray end markers before a block go too. A begin
// marker without an end marker after it stays, with the text after it.
void RemoveMarkedBlocks(std::string& text);

// Sets the page's five marker flags from its PageText and removes those markers.
void ReadTemplateMarkers(KeywordPage& page);

}  // namespace pelmora
