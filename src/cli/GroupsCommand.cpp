/*
 * Runs the groups command, which edits a project's text groups and their links to keywords.
 * Execute first checks the action's argument count and parses the options of import and assign, so
 * that usage errors are reported before the project is opened. Only then does OpenKeywordProject
 * load the project, and the action is handled inline or by a helper. Actions that change the
 * project end with Save, whose result is the exit code; list, stats and moves or links that change
 * nothing return success without writing.
 */
#include "cli/GroupsCommand.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/Application.h"
#include "cli/Arguments.h"
#include "cli/KeywordCommandSupport.h"
#include "formats/Cp1252.h"
#include "generation/RunRandom.h"
#include "generation/TextGroupAssign.h"
#include "generation/TextGroupList.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

using Args = std::vector<std::string>;

// Accepts only a whole string that std::from_chars reads as a decimal integer, with an optional
// leading minus. Leading spaces, a plus sign, trailing text, an empty string or a value beyond
// long long all give nullopt; for example "12x" stops at the x, so end differs and the result is
// empty.
std::optional<long long> ParseNumber(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Line breaks of a group text shown as \n, so that every group is one line.
std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR directly followed by LF is skipped, so the LF alone produces the escape: "a\r\nb"
    // becomes a\nb with one escape, not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') {
      line += "\\n";
    } else {
      line += text[i];
    }
  }
  return line;
}

// Parsed assign options. minimum and maximum are either both set or both empty, which Execute
// enforces before Assign reads them. seed stays empty without --seed.
struct AssignOptions {
  bool onlyNew = false;
  std::optional<int> minimum;
  std::optional<int> maximum;
  std::optional<std::uint64_t> seed;
};

// The import FILE as typed, plus the splitting settings. useDelimiter stays false unless
// --delimiter or --newline was given.
struct ImportOptions {
  std::string file;
  GroupImportOptions options;
};

int List(CommandContext& context, Project& project) {
  // Positions count from 1 in list order, while group.id is the number that remove, up, down, link
  // and unlink take.
  std::size_t position = 0;
  for (const TextGroup& group : project.groups) {
    context.Out() << ++position << '\t' << group.id << '\t' << Cp1252ToUtf8(OneLine(group.text)) << '\n';
  }
  return kExitOk;
}

int Stats(CommandContext& context, Project& project) {
  const TextGroupStatistics s = ComputeGroupStatistics(project);
  context.Out() << Cp1252ToUtf8("Schlagw\xF6rter: ") << s.keywords << '\n'
                << "Gruppen: " << s.groups << '\n'
                << s.characters << " Zeichen\n"
                << s.charactersPerGroup << " Zeichen/Gruppe\n"
                << "Max. unterschiedliche Konstellationen: " << s.combinations << '\n'
                << "Beste Anzahl der Gruppen (Empfehlung): " << RecommendedGroupCount(s.keywords) << '\n';
  return kExitOk;
}

// Maps a group number typed by the user to its index in project.groups. Negative numbers and
// numbers above the int range are refused before FindTextGroup is asked, so the cast cannot wrap.
// On any failure the error is printed here and nullopt is returned, so callers only return
// kExitFailed.
std::optional<std::size_t> GroupByNumber(CommandContext& context, Project& project, const std::string& text) {
  const auto number = ParseNumber(text);
  std::optional<std::size_t> index;
  if (number && *number >= 0 && *number <= 0x7FFFFFFF)
    index = FindTextGroup(project, static_cast<int>(*number));
  if (!index) context.PrintError("Es gibt keine Gruppe mit der Nummer " + Utf8ToCp1252(text) + ".");
  return index;
}

int Assign(CommandContext& context, OpenKeywordProject& opened, const AssignOptions& options) {
  Project& project = opened.CurrentProject();
  // Both stay -1 when --min and --max were not given, and AssignGroups receives them that way.
  int minimum = -1;
  int maximum = -1;
  // Checking minimum alone is enough, because Execute refuses one of --min and --max without the
  // other.
  if (options.minimum) {
    // As on the window's page: 0 stands for the smallest and the largest useful value.
    const int groups = static_cast<int>(project.groups.size());
    minimum = *options.minimum == 0 ? 1 : *options.minimum;
    maximum = *options.maximum == 0 ? std::min(kMaxAssignedGroups, groups) : *options.maximum;
    // The maximum is clamped into 1..groups and the minimum is then lowered to it. With 5 groups,
    // --min 8 --max 3 gives 3 and 3. With no groups at all, the maximum still becomes 1.
    maximum = std::max(1, std::min(maximum, groups));
    minimum = std::min(minimum, maximum);
  }
  // A given --seed makes the assignment repeatable; without it the clock seeds the run.
  RunRandom random(options.seed ? *options.seed : RunRandom::SeedFromClock());
  AssignGroups(project, options.onlyNew, minimum, maximum, context.Session().GroupAssign(random));
  // Every keyword is printed afterwards, including those that --only-new left unchanged.
  for (const KeywordEntry& entry : project.keywords) {
    context.Out() << Cp1252ToUtf8(entry.keyword) << '\t' << entry.groups << '\n';
  }
  return opened.Save();
}

// Expects args to be NAME, action, KEYWORD, NUMBER, which Execute has checked. The project is
// saved only when the link or unlink call reports a change, so linking a group that is already
// linked exits 0 without writing.
int LinkOrUnlink(CommandContext& context, OpenKeywordProject& opened, const Args& args, bool link) {
  Project& project = opened.CurrentProject();
  const std::string keyword = Utf8ToCp1252(args[2]);
  const auto entry = opened.List().FindLastNoCase(keyword);
  if (!entry) {
    context.PrintError("Schlagwort \"" + keyword + "\" nicht in Schlagwortliste gefunden!");
    return kExitFailed;
  }
  const auto group = GroupByNumber(context, project, args[3]);
  if (!group) return kExitFailed;
  // The keyword is linked through the group's id, not its list index.
  const int id = project.groups[*group].id;
  const bool changed = link ? LinkKeywordGroup(project, *entry, id) : UnlinkKeywordGroup(project, *entry, id);
  return changed ? opened.Save() : kExitOk;
}

}  // namespace

std::string_view GroupsCommand::Details() const {
  return "Actions (NUMBER is a group's number, which never changes; positions follow the list order):\n"
         "  list                     one line per group: position TAB number TAB text (line breaks as \\n)\n"
         "  stats                    the statistics of the assignment page\n"
         "  add TEXT                 append a group; prints its number\n"
         "  remove NUMBER            delete a group and take it off every keyword\n"
         "  up NUMBER, down NUMBER   move a group one place in the list\n"
         "  import FILE [--delimiter D | --newline] [--append-delimiter]\n"
         "                           every piece of FILE between delimiters becomes a group (without\n"
         "                           delimiter the whole file); --append-delimiter keeps the delimiter\n"
         "                           at the end of each piece\n"
         "  assign [--only-new] [--min N --max N] [--seed N]\n"
         "                           give the keywords random combinations of groups (--only-new: only\n"
         "                           keywords without groups; N from 0 to 62, 0 meaning the default);\n"
         "                           prints keyword TAB groups\n"
         "  clear                    take every group off every keyword\n"
         "  link KEYWORD NUMBER      give a keyword a group\n"
         "  unlink KEYWORD NUMBER    take a group off a keyword";
}

int GroupsCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  // args[0] is the project name and args[1] the action; everything after belongs to the action.
  if (args.size() < 2) return UsageError(context, "groups needs a project NAME and an ACTION");
  const std::string& action = args[1];
  const std::size_t extra = args.size() - 2;
  AssignOptions assign;
  ImportOptions import;
  if (action == "list" || action == "stats" || action == "clear") {
    if (extra != 0) return UsageError(context, action + " takes no arguments");
  } else if (action == "add" || action == "remove" || action == "up" || action == "down") {
    if (extra != 1) return UsageError(context, action + " takes one argument");
  } else if (action == "link" || action == "unlink") {
    if (extra != 2) return UsageError(context, action + " takes KEYWORD and NUMBER");
  } else if (action == "import") {
    std::optional<std::string> delimiter;
    bool newline = false;
    if (auto problem = Arguments()
                           .Required("FILE", &import.file)
                           .Option("--delimiter", "a text", &delimiter)
                           .Flag("--newline", &newline)
                           .Flag("--append-delimiter", &import.options.appendDelimiter)
                           .Parse(args, 2))
      return UsageError(context, *problem);
    // Both flags set the delimiter, so giving both is refused.
    if (delimiter && newline) return UsageError(context, "give one of --delimiter and --newline");
    // --newline means a single LF; a typed delimiter is converted to CP1252 like the other texts
    // given to the project.
    if (delimiter || newline) {
      import.options.delimiter = newline ? std::string("\n") : Utf8ToCp1252(*delimiter);
      import.options.useDelimiter = true;
    }
  } else if (action == "assign") {
    // groupCount builds one option handler per flag. The handler parses 0..kMaxAssignedGroups into
    // the given field, and captures name by value so its message names the right flag.
    const auto groupCount = [](std::optional<int>* target, const std::string& name) {
      return [target, name](const std::string& value) -> std::optional<std::string> {
        const auto number = ParseNumber(value);
        if (!number || *number < 0 || *number > kMaxAssignedGroups)
          return name + " needs a number from 0 to 62";
        *target = static_cast<int>(*number);
        return std::nullopt;
      };
    };
    if (auto problem = Arguments()
                           .Flag("--only-new", &assign.onlyNew)
                           .Option("--min", "N", groupCount(&assign.minimum, "--min"))
                           .Option("--max", "N", groupCount(&assign.maximum, "--max"))
                           .Option("--seed", "N", &assign.seed)
                           .Parse(args, 2))
      return UsageError(context, *problem);
    if (assign.minimum.has_value() != assign.maximum.has_value()) {
      return UsageError(context, "--min and --max go together");
    }
  } else {
    return UsageError(context, "unknown action \"" + action + "\"");
  }

  // The constructor prints its own error when the project is missing or cannot be opened.
  OpenKeywordProject opened(context, args[0]);
  if (!opened.Ok()) return kExitFailed;
  Project& project = opened.CurrentProject();
  if (action == "list") return List(context, project);
  if (action == "stats") return Stats(context, project);
  if (action == "add") {
    const std::string text = Utf8ToCp1252(args[2]);
    // A text that is empty after conversion is refused, because a group needs text.
    if (text.empty()) {
      context.PrintError("Eine Gruppe braucht einen Text.");
      return kExitFailed;
    }
    context.Out() << AddTextGroup(project, text) << '\n';
    return opened.Save();
  }
  if (action == "remove" || action == "up" || action == "down") {
    const auto index = GroupByNumber(context, project, args[2]);
    if (!index) return kExitFailed;
    if (action == "remove") {
      RemoveTextGroup(project, *index);
      return opened.Save();
    }
    // up moves toward the start of the list. A move that reports false saves nothing and still
    // exits 0.
    return MoveTextGroup(project, *index, action == "up") ? opened.Save() : kExitOk;
  }
  if (action == "import") {
    std::string error;
    // count is empty on failure; an empty error string is then reported as a missing file.
    const auto count =
        ImportTextGroups(project, std::filesystem::path(import.file), import.options, context.App().Log(), &error);
    if (!count) {
      context.PrintError(error.empty() ? "Die Datei \"" + Utf8ToCp1252(import.file) + "\" existiert nicht." : error);
      return kExitFailed;
    }
    context.Out() << *count << '\n';
    return opened.Save();
  }
  if (action == "assign") return Assign(context, opened, assign);
  if (action == "clear") {
    ClearGroupAssignments(project);
    return opened.Save();
  }
  // Only link and unlink reach this point, since every other action has returned above or been
  // refused.
  return LinkOrUnlink(context, opened, args, action == "link");
}

}  // namespace pelmora::cli
