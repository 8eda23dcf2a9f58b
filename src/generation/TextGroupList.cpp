/*
 * Edits the project's text group list and each keyword's group list, a blank-separated string of
 * group numbers, so links go by number and not by list position. Removing a group unlinks it from
 * every keyword first. The list order decides which groups AssignGroups uses and the order of a
 * keyword's texts on a page. Import splits a text file into new groups, and the statistics feed
 * the assignment page.
 */
#include "generation/TextGroupList.h"

#include <algorithm>

#include "base/Frontend.h"
#include "formats/BinaryText.h"
#include "formats/TextHelpers.h"
#include "pages/PageFiles.h"
#include "generation/TextGroups.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {

int AddTextGroup(Project& project, std::string_view text) {
  const int id = project.NewGroupId();
  project.groups.push_back(TextGroup{std::string(text), id});
  project.modified = true;
  return id;
}

std::optional<std::size_t> GroupTextEdited(Project& project, std::optional<std::size_t> selected,
                                           std::string_view text) {
  // A selection past the end counts as none. A selected group takes even an empty text, and the
  // project is marked only when the text differs.
  if (selected && *selected < project.groups.size()) {
    std::string& current = project.groups[*selected].text;
    if (current != text) {
      current = text;
      project.modified = true;
    }
    return selected;
  }
  if (text.empty()) return std::nullopt;
  AddTextGroup(project, text);
  return project.groups.size() - 1;
}

// A checked box with an empty delimiter switches splitting off, so the whole file becomes one
// group.
GroupImportOptions MakeGroupImportOptions(bool useDelimiter, std::string_view delimiter, bool appendDelimiter) {
  return GroupImportOptions{useDelimiter && !delimiter.empty(), std::string(delimiter), appendDelimiter};
}

void PrepareGroupAssignOptions(GroupAssignOptions& options, std::size_t groups) {
  if (options.minimum == 0) {
    options.minimum = 1;
    options.useLength = false;
  }
  if (options.maximum == 0) {
    // With no groups the maximum stays 0.
    options.maximum = static_cast<int>(std::min<std::size_t>(kGroupSpinMaximum, groups));
    options.useLength = false;
  }
}

GroupAssignCall RandomGroupAssignCall(const GroupAssignOptions& options, std::size_t groups) {
  GroupAssignCall call{options.onlyUndefinedKeywords, -1, -1};
  // Without useLength both stay -1 and AssignGroups takes its defaults.
  if (!options.useLength) return call;
  int maximum = options.maximum;
  // The clamp keeps the count within int. Example: maximum 40, minimum 50 and 30 groups give
  // maximum 30 and minimum 30.
  const int groupCount = static_cast<int>(std::min<std::size_t>(groups, 1u << 30));
  if (maximum > groupCount) maximum = groupCount;
  if (maximum < 0) maximum = 1;
  call.maximum = maximum;
  call.minimum = std::min(options.minimum, maximum);
  return call;
}

std::optional<std::size_t> FindTextGroup(const Project& project, int id) {
  for (std::size_t i = 0; i < project.groups.size(); ++i) {
    if (project.groups[i].id == id) return i;
  }
  return std::nullopt;
}

void RemoveTextGroup(Project& project, std::size_t index) {
  if (index >= project.groups.size()) return;
  const int id = project.groups[index].id;
  // Every keyword loses the number, repeated copies included, before the group goes.
  for (std::size_t k = 0; k < project.keywords.size(); ++k) UnlinkKeywordGroup(project, k, id);
  // The counter keeps the number, so it is never handed out again.
  project.groupCounter = std::max(project.groupCounter, id);
  project.groups.erase(project.groups.begin() + static_cast<std::ptrdiff_t>(index));
  project.modified = true;
}

bool AskAndRemoveTextGroup(Project& project, std::size_t index, Frontend& ui) {
  if (index >= project.groups.size()) return false;
  MessageRequest request;
  request.kind = MessageKind::Confirmation;
  request.buttons = MessageButtons::YesNo;
  request.text = Tr("Soll diese Gruppe endg\xFCltig gel\xF6scht werden?");
  // Any answer other than Yes, such as closing the box, keeps the group.
  if (ui.ShowMessage(request).button != ButtonResult::Yes) return false;
  RemoveTextGroup(project, index);
  return true;
}

bool MoveTextGroup(Project& project, std::size_t index, bool up) {
  if (index >= project.groups.size()) return false;
  if (up ? index == 0 : index + 1 >= project.groups.size()) return false;
  // Groups keep their numbers, so keyword links survive the swap; only the order of texts on pages
  // and the set of the first 62 groups can change.
  std::swap(project.groups[index], project.groups[up ? index - 1 : index + 1]);
  project.modified = true;
  return true;
}

bool LinkKeywordGroup(Project& project, std::size_t keyword, int id) {
  if (keyword >= project.keywords.size()) return false;
  std::string& groups = project.keywords[keyword].groups;
  if (KeywordHasGroup(id, groups)) return false;
  groups = TrimControl(groups + " " + std::to_string(id));
  project.modified = true;
  return true;
}

bool UnlinkKeywordGroup(Project& project, std::size_t keyword, int id) {
  if (keyword >= project.keywords.size()) return false;
  std::string& groups = project.keywords[keyword].groups;
  // The blanks around the list and the number make only whole numbers match: " 1 " is not found in
  // " 12 ".
  std::string padded = " " + groups + " ";
  const std::string needle = " " + std::to_string(id) + " ";
  // Adjacent copies share their blank, so one pass may leave some behind.
  bool changed = false;
  while (padded.find(needle) != std::string::npos) {
    ReplaceAllText(padded, needle, " ");
    changed = true;
  }
  if (!changed) return false;
  groups = TrimControl(padded);
  project.modified = true;
  return true;
}

void ClearGroupAssignments(Project& project) {
  for (KeywordEntry& entry : project.keywords) {
    if (!entry.groups.empty()) {
      entry.groups.clear();
      project.modified = true;
    }
  }
}

std::optional<int> ImportTextGroups(Project& project, const std::filesystem::path& file,
                                    GroupImportOptions options, ActivityLog& log, std::string* error) {
  std::error_code missing;
  // A missing file is no error: nothing is logged and error stays untouched.
  if (!std::filesystem::is_regular_file(file, missing)) return std::nullopt;
  if (options.delimiter.empty()) options.useDelimiter = false;
  const std::string text = ReadPageText(file);
  log.LogLine(Tr("Importiere Gruppe(n) aus Datei \"") + file.string() + "\"...");
  if (const auto reason = NoTextReason(text)) {
    std::string refusal = Tr("Fehler: Die Datei \"") + file.string() +
                          Tr("\" ist keine Textdatei und wurde nicht importiert. ") + *reason;
    log.LogLine(refusal);
    if (error != nullptr) *error = std::move(refusal);
    return std::nullopt;
  }
  int imported = 0;
  std::size_t a = 0;
  while (a < text.size()) {
    // Without a delimiter q becomes the last index, so the loop ends after one piece.
    std::size_t q = options.useDelimiter ? text.find(options.delimiter, a) : std::string::npos;
    if (q == std::string::npos) q = text.size() - 1;  // the last piece drops the final character
    const std::string_view piece = std::string_view(text).substr(a, q - a);
    // The delimiter is put back at each piece's end, the last piece's too, and only the left side
    // is trimmed so it stays there.
    const std::string group = options.appendDelimiter
                                  ? TrimControlLeft(std::string(piece) + options.delimiter)
                                  : TrimControl(piece);
    if (!group.empty()) {
      AddTextGroup(project, group);
      ++imported;
    }
    // Only the delimiter's first character is passed over.
    a = q + 1;
  }
  log.LogLine(std::to_string(imported) + Tr(" Gruppen wurden importiert."));
  // The project is marked changed even when no group was imported, as with an empty file.
  project.modified = true;
  return imported;
}

int RecommendedGroupCount(std::size_t keywords) {
  // Example: 1000 keywords give 10, as 2^10 = 1024 is the first power above; 0 keywords give 0.
  // The limit of 64 keeps the shift defined.
  int e = 0;
  while (e < 64 && (std::uint64_t{1} << e) <= keywords) ++e;
  return e;
}

TextGroupStatistics ComputeGroupStatistics(const Project& project) {
  TextGroupStatistics statistics;
  statistics.keywords = project.keywords.size();
  statistics.groups = project.groups.size();
  for (const TextGroup& group : project.groups)
    statistics.characters += static_cast<std::int64_t>(group.text.size());
  if (statistics.groups > 0) {
    // Integer division: 10 characters over 3 groups give 3.
    statistics.charactersPerGroup = statistics.characters / static_cast<std::int64_t>(statistics.groups);
  }
  // The count of non-empty group combinations: 3 groups give 7. Capping the exponent at 63 keeps
  // the shift within 64 bits.
  const std::size_t exponent = std::min<std::size_t>(63, statistics.groups);
  statistics.combinations = (std::uint64_t{1} << exponent) - 1;
  return statistics;
}

}  // namespace pelmora
