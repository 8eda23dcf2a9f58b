#pragma once
// The text group list of a project as the group window edits it: groups in
// list order with numbers from the project's counter, links between keywords
// and groups, import from a text file and the statistics of the assignment
// page. Every change marks the project as changed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "project/Project.h"

namespace pelmora {

class ActivityLog;
class Frontend;

// Appends a group with the next free number; returns that number.
int AddTextGroup(Project& project, std::string_view text);
// Typing in the group text: with a group selected it takes the text; with
// none selected a non-empty text becomes a new group. The group now selected
// (nothing when none was selected and the text is empty).
std::optional<std::size_t> GroupTextEdited(Project& project, std::optional<std::size_t> selected,
                                           std::string_view text);

// The list position of the group with this number.
std::optional<std::size_t> FindTextGroup(const Project& project, int id);
// Deletes the group at index and takes it off every keyword. Its number is
// never handed out again.
void RemoveTextGroup(Project& project, std::size_t index);
// "Markierte Gruppe entfernen": asks first; false when the user said No.
bool AskAndRemoveTextGroup(Project& project, std::size_t index, Frontend& ui);

// Swaps the group at index with its neighbour; false at the end of the list.
bool MoveTextGroup(Project& project, std::size_t index, bool up);

// Links or unlinks a keyword and a group; false when nothing changed.
bool LinkKeywordGroup(Project& project, std::size_t keyword, int id);
bool UnlinkKeywordGroup(Project& project, std::size_t keyword, int id);
// "Alle entfernen": every keyword's group list becomes empty.
void ClearGroupAssignments(Project& project);

struct GroupImportOptions {
  bool useDelimiter = false;  // off: the whole file is one group
  std::string delimiter;      // "\n" for "Zeilenumbruch"
  bool appendDelimiter = false;
};

// Every piece of the file between delimiters becomes a group. Nothing happens
// (no value) when the file does not exist, nor when it is no text (NUL bytes,
// mostly control characters; as the keyword import refuses them): then the
// error goes to the log and to `error`. Otherwise the number of new groups.
std::optional<int> ImportTextGroups(Project& project, const std::filesystem::path& file,
                                    GroupImportOptions options, ActivityLog& log, std::string* error = nullptr);

// The import settings as the window holds them: an empty delimiter is not used.
GroupImportOptions MakeGroupImportOptions(bool useDelimiter, std::string_view delimiter, bool appendDelimiter);

// The smallest e with 2^e greater than the number of keywords.
int RecommendedGroupCount(std::size_t keywords);

struct TextGroupStatistics {
  std::size_t keywords = 0;
  std::size_t groups = 0;
  std::int64_t characters = 0;          // "%d Zeichen"
  std::int64_t charactersPerGroup = 0;  // "%d Zeichen/Gruppe"
  std::uint64_t combinations = 0;       // 2^min(63, groups) - 1
};
TextGroupStatistics ComputeGroupStatistics(const Project& project);

// The options of the automatic assignment page (spin edits 0 to 62).
struct GroupAssignOptions {
  bool onlyUndefinedKeywords = false;  // AutoAssignGrp_OnlyUndefinedKeyw
  bool useLength = false;              // AutoAssignGrp_Len
  int minimum = 0;
  int maximum = 0;
};
inline constexpr int kGroupSpinMaximum = 62;

// When the page opens: a minimum of 0 becomes 1 and a maximum of 0 the number
// of groups (at most 62); either change unchecks useLength.
void PrepareGroupAssignOptions(GroupAssignOptions& options, std::size_t groups);

// The arguments of AssignGroups for "Mit zusätzlichen Optionen zuteilen".
struct GroupAssignCall {
  bool onlyNew = false;
  int minimum = -1;
  int maximum = -1;
};
// With useLength the maximum is lowered to the number of groups (raised to 1
// when negative) and the minimum to the maximum; without, both are -1.
GroupAssignCall RandomGroupAssignCall(const GroupAssignOptions& options, std::size_t groups);

}  // namespace pelmora
