#pragma once
// Text groups in doorway pages: the markers a page carries for the texts of
// the keyword's groups, and their replacement.
//
//   <!--std_group_text-->    the standard place, left by the inserted body texts
//   <!--group_text-->        all groups of the keyword
//   <!--group_text:noK-->    the K-th group the keyword has, in list order
//   <!--group_text:lenN-->   about N characters of the group texts, continued
//                            from where the previous length marker stopped

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/Project.h"

namespace pelmora {

struct KeywordPage;
struct TDoorwayRun;

inline constexpr const char* kStdGroupTextMarker = "<!--std_group_text-->";
inline constexpr const char* kGroupTextMarker = "<!--group_text-->";

// True when " " + group + " " occurs in " " + groups + " ".
bool KeywordHasGroup(int group, std::string_view groups);

// The texts of the groups a keyword has, in list order of the groups.
std::vector<std::string> KeywordGroupTexts(const std::vector<TextGroup>& groups,
                                           std::string_view keywordGroups);

// Turns a text into what goes into the page (entities, placeholders).
using GroupTextFill = std::function<std::string(std::string_view)>;

// Replaces the group markers of page with the given group texts.
void ReplaceGroupMarkers(std::string& page, const std::vector<std::string>& groupTexts, bool noGroupText,
                         const GroupTextFill& fill);

// One length marker: the text for about n characters of all (the group texts
// joined by CR LF, trimmed), repeated when too short and cut at a word or
// sentence end. offset carries over from one marker to the next.
std::string LengthMarkerText(std::string_view all, long long n, long long& offset);

// The last step of a page's transformation: the keyword's groups go into its
// PageText, their texts entity-encoded and with placeholders filled in.
void InsertGroupTexts(TDoorwayRun& run, KeywordPage& page);

}  // namespace pelmora
