#pragma once
// Doorway file names from keywords: lower-cased, punctuation turned into a
// word separator, small words dropped, letters transliterated, a number added
// on a retry, and the whole path kept below 260 characters.

#include <string>
#include <string_view>

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

// One candidate name for keyword in directory (only its length matters) with
// separator c and suffix; empty when the keyword yields none.
std::string BuildFileNameCandidate(std::string_view keyword, std::string_view directory, char separator,
                                   std::string_view suffix, bool retry, std::string_view extension);

// Sets DoorwayFilePath, DoorwayRelPath, DoorwayRelUrl, DoorwayUrl, FileName and
// FileNameNoExt of the page's keyword; false (all empty) when it gets no name.
bool MakeDoorwayFileName(TDoorwayRun& run, KeywordPage& page, bool silent);

// No file at relPath below doorway\ and not one of the run's reserved names
// (downloaded pages, sitemap pages, helper files).
bool IsDoorwayFileNameFree(TDoorwayRun& run, std::string_view relPath);

}  // namespace pelmora
