#include "cli/PlaceholdersCommand.h"

#include <filesystem>
#include <ostream>

#include "cli/KeywordCommandSupport.h"
#include "formats/Cp1252.h"
#include "keywords/TemplatePlaceholders.h"

namespace pelmora::cli {

std::string_view PlaceholdersCommand::Details() const {
  return "Actions:\n"
         "  list                    one line per placeholder: keyword TAB name TAB value\n"
         "  import FILE             set placeholders from a CSV file \"keyword;field;value\"\n"
         "  check                   print keyword TAB name for every <!--#name#--> marker in a\n"
         "                          keyword's page that the keyword has no value for\n"
         "  clear                   remove the placeholders of every keyword\n"
         "  set KEYWORD NAME=VALUE  set one placeholder (exact keyword text; an empty VALUE\n"
         "                          removes it)";
}

int PlaceholdersCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError(context, "placeholders needs a project NAME and an ACTION");
  const std::string& action = args[1];
  const std::size_t extra = args.size() - 2;
  if (action == "list" || action == "check" || action == "clear") {
    if (extra != 0) return UsageError(context, action + " takes no arguments");
  } else if (action == "import") {
    if (extra != 1) return UsageError(context, "import takes one FILE");
  } else if (action == "set") {
    if (extra != 2 || args[3].find('=') == std::string::npos) {
      return UsageError(context, "set takes KEYWORD and NAME=VALUE");
    }
  } else {
    return UsageError(context, "unknown action \"" + action + "\"");
  }

  OpenKeywordProject project(context, args[0]);
  if (!project.Ok()) return kExitFailed;
  KeywordList& list = project.List();
  if (action == "list") {
    for (const KeywordEntry& entry : list.Entries()) {
      for (const TemplatePlaceholder& placeholder : entry.placeholders) {
        context.Out() << Cp1252ToUtf8(entry.keyword) << '\t' << Cp1252ToUtf8(placeholder.name) << '\t'
                      << Cp1252ToUtf8(placeholder.value) << '\n';
      }
    }
    return kExitOk;
  }
  if (action == "check") {
    for (const MissingPlaceholder& row : FindMissingPlaceholders(list)) {
      context.Out() << Cp1252ToUtf8(row.keyword) << '\t' << Cp1252ToUtf8(row.name) << '\n';
    }
    return kExitOk;
  }
  if (action == "clear") {
    RemoveAllPlaceholders(list);
    return project.Save();
  }
  if (action == "import") {
    const PlaceholderImportResult result = ImportPlaceholders(list, std::filesystem::path(args[2]));
    if (!result.ok) {
      context.PrintError(result.error);
      return kExitFailed;
    }
    return project.Save();
  }
  // set
  const std::string keyword = Utf8ToCp1252(args[2]);
  const auto index = list.FindExact(keyword);
  if (!index) {
    context.PrintError("Schlagwort \"" + keyword + "\" nicht in Schlagwortliste gefunden!");
    return kExitFailed;
  }
  const std::string assignment = Utf8ToCp1252(args[3]);
  const std::size_t equals = assignment.find('=');
  if (equals == 0) return UsageError(context, "the placeholder NAME must not be empty");
  SetPlaceholderValue(list.PlaceholdersOf(*index), assignment.substr(0, equals), assignment.substr(equals + 1));
  list.MarkModified();
  return project.Save();
}

}  // namespace pelmora::cli
