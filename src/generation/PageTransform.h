#pragma once
// Turns the loaded template of one keyword (the page's PageText) into its
// doorway page: title and meta tags, the texts at the start and the end of the
// body, image alternative texts, transparent keyword images, the base
// address, the sitemap link code and, last, the text groups.

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

void TransformPage(TDoorwayRun& run, KeywordPage& page);

}  // namespace pelmora
