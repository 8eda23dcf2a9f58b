/*
 * Runs the keywords command on a project's keyword list. Execute checks the action's argument
 * count and parses the options of sort, add and import before anything is opened, so usage
 * mistakes leave the project untouched. OpenKeywordProject then loads the project with its
 * KeywordList, and the action runs inline or in a helper. Command-line text is converted from
 * UTF-8 to CP1252 for the list and back to UTF-8 on output. Changing actions end with Save, whose
 * result becomes the exit code.
 */
#include "cli/KeywordsCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/KeywordCommandSupport.h"
#include "formats/Cp1252.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordExchange.h"
#include "keywords/KeywordFileText.h"
#include "keywords/MetaKeywordHarvest.h"
#include "keywords/PageText.h"
#include "keywords/PageTree.h"
#include "log/ActivityLog.h"

namespace pelmora::cli {
namespace {

using Args = std::vector<std::string>;

// Joins args from index first with single spaces, so suggest a b c searches for "a b c". An empty
// range gives an empty string.
std::string Joined(const Args& args, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (i > first) text += ' ';
    text += args[i];
  }
  return text;
}

// The entry a command-line keyword names (without regard to case, the last
// of several, as adding would find it); prints an error when there is none.
std::optional<std::size_t> FindKeyword(CommandContext& context, KeywordList& list, const std::string& utf8Keyword) {
  const std::string keyword = Utf8ToCp1252(utf8Keyword);
  auto index = list.FindLastNoCase(keyword);
  if (!index) context.PrintError("Schlagwort \"" + keyword + "\" nicht in Schlagwortliste gefunden!");
  return index;
}

// Prints every entry in list order: keyword, relative URL and groups, each converted to UTF-8.
int List(CommandContext& context, OpenKeywordProject& project) {
  for (const KeywordEntry& entry : project.List().Entries()) {
    context.Out() << Cp1252ToUtf8(entry.keyword) << '\t' << Cp1252ToUtf8(entry.relUrl) << '\t'
                  << Cp1252ToUtf8(entry.groups) << '\n';
  }
  return kExitOk;
}

// All keywords are converted and checked together first. An error stops before any change; a
// warning is printed and logged, and the checked keywords are still added. Every keyword gets the
// same page, which is an empty string when --page is absent.
int Add(CommandContext& context, OpenKeywordProject& project, const Args& keywords, const std::string& page) {
  Args cp1252Keywords;
  for (const std::string& keyword : keywords) cp1252Keywords.push_back(Utf8ToCp1252(keyword));
  const CheckedKeywords checked = CheckKeywordArguments(cp1252Keywords);
  if (checked.error) {
    context.PrintError(*checked.error);
    return kExitFailed;
  }
  if (checked.warning) {
    context.PrintError(*checked.warning);
    project.List().Log().LogLine(*checked.warning);
  }
  for (const std::string& keyword : checked.keywords) project.List().AddOrUpdateKeyword(keyword, Utf8ToCp1252(page));
  return project.Save();
}

// Clears any earlier selection, then selects every named keyword and removes them in one step. A
// keyword that is not found stops the command before anything is removed.
int Remove(CommandContext& context, OpenKeywordProject& project, const Args& args) {
  KeywordList& list = project.List();
  list.ClearSelection();
  for (std::size_t i = 2; i < args.size(); ++i) {
    const auto index = FindKeyword(context, list, args[i]);
    if (!index) return kExitFailed;
    list.Select(*index);
  }
  list.RemoveSelected();
  return project.Save();
}

// Selects only the named keyword and moves it one place. A move that reports no change exits 0
// without saving.
int Move(CommandContext& context, OpenKeywordProject& project, const std::string& keyword, bool up) {
  KeywordList& list = project.List();
  const auto index = FindKeyword(context, list, keyword);
  if (!index) return kExitFailed;
  list.SelectOnly(*index);
  const bool moved = up ? list.MoveSelectedUp() : list.MoveSelectedDown();
  return moved ? project.Save() : kExitOk;
}

// The URL must name a node of the project's page tree, other than the root, that CanChoose
// accepts; anything else is reported as not a downloaded page. The page is then assigned to the
// keyword selected alone.
int Assign(CommandContext& context, OpenKeywordProject& project, const std::string& keyword,
           const std::string& utf8Page) {
  KeywordList& list = project.List();
  const auto index = FindKeyword(context, list, keyword);
  if (!index) return kExitFailed;
  const PageTree tree(project.CurrentProject().pageIndex);
  const std::string page = Utf8ToCp1252(utf8Page);
  const auto node = tree.SelectPageInTree(page);
  if (!node || node == tree.Root() || !tree.CanChoose(*node)) {
    context.PrintError("Die Seite \"" + page + "\" ist keine heruntergeladene Seite.");
    return kExitFailed;
  }
  list.SelectOnly(*index);
  AssignPageToSelected(list, tree, *node, true);
  return project.Save();
}

// An empty suggestion is replaced by the list's index file name.
int Suggest(CommandContext& context, OpenKeywordProject& project, const std::string& terms) {
  PageTextCache pages(project.CurrentProject());
  const std::string page = SuggestBestPage(Utf8ToCp1252(terms), pages, project.Environment());
  context.Out() << Cp1252ToUtf8(page.empty() ? project.List().IndexFileName() : page) << '\n';
  return kExitOk;
}

// Copies the entries first, then compares relative URLs index by index so that only the entries
// whose page changed are printed; the comparison assumes the list keeps its order and length. An
// empty result means the run was cancelled and exits 1. Zero changes exit 0 without saving.
int Auto(CommandContext& context, OpenKeywordProject& project) {
  PageTextCache pages(project.CurrentProject());
  const std::vector<KeywordEntry> before = project.List().Entries();
  const auto changed = AutoAssignBestPages(project.List(), pages, project.Environment());
  if (!changed) return kExitFailed;  // cancelled
  for (std::size_t i = 0; i < before.size(); ++i) {
    const KeywordEntry& entry = project.List().At(i);
    if (entry.relUrl != before[i].relUrl) {
      context.Out() << Cp1252ToUtf8(entry.keyword) << '\t' << Cp1252ToUtf8(entry.relUrl) << '\n';
    }
  }
  return *changed > 0 ? project.Save() : kExitOk;
}

// Prints the error on failure and returns the exit code, so import can save only on success.
int ReportExchange(CommandContext& context, const ExchangeResult& result) {
  if (!result.ok) context.PrintError(result.error);
  return result.ok ? kExitOk : kExitFailed;
}

}  // namespace

std::string_view KeywordsCommand::Details() const {
  return "Actions:\n"
         "  list                         one line per keyword: keyword TAB page TAB groups\n"
         "  add KEYWORD... [--page URL]  add keywords, or update those present (letter case\n"
         "                               does not matter); without --page new ones get the start page;\n"
         "                               longer than 200 characters: skipped with a warning\n"
         "  remove KEYWORD...            remove keywords\n"
         "  up KEYWORD, down KEYWORD     move a keyword one place in the ranking\n"
         "  sort [--by page] [--descending]\n"
         "                               sort the list alphabetically, or by the column\n"
         "                               (keyword or page) in either direction, as a click on\n"
         "                               the column header does\n"
         "  assign KEYWORD URL           give a keyword a downloaded page (its relative URL)\n"
         "  suggest TERMS...             print the page that fits the terms best (the start\n"
         "                               page when none fits well)\n"
         "  auto                         give every keyword that still has the start page the\n"
         "                               page that fits it best; prints keyword TAB page for each\n"
         "  import FILE [--replace]      add keywords from a CSV or text file (--replace: empty\n"
         "                               the list first)\n"
         "  export FILE                  write the list as CSV (FILE.txt: one keyword per line)\n"
         "  harvest                      add the keywords of the site's \"keywords\" meta tags\n"
         "See doc/keyword-csv.md for the file format.";
}

int KeywordsCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() < 2) return UsageError(context, "keywords needs a project NAME and an ACTION");
  const std::string& action = args[1];
  const std::size_t extra = args.size() - 2;
  // Returns a usage-error exit code when ok is false and nothing otherwise, so a branch sets usage
  // only when the count does not fit.
  auto expect = [&](bool ok, std::string_view message) -> std::optional<int> {
    if (ok) return std::nullopt;
    return UsageError(context, message);
  };
  std::optional<int> usage;
  if (action == "list" || action == "auto" || action == "harvest") {
    usage = expect(extra == 0, action + " takes no arguments");
  } else if (action == "up" || action == "down" || action == "export") {
    usage = expect(extra == 1, action + " takes one argument");
  } else if (action == "assign") {
    usage = expect(extra == 2, "assign takes KEYWORD and URL");
  } else if (action == "remove" || action == "suggest") {
    usage = expect(extra >= 1, action + " needs at least one argument");
  } else if (action != "add" && action != "import" && action != "sort") {
    usage = UsageError(context, "unknown action \"" + action + "\"");
  }
  if (usage) return *usage;

  // Options of add and import are checked before the project is opened.
  Args addKeywords;
  std::string page;
  bool replace = false;
  std::string importFile;
  std::optional<int> sortColumn;
  bool descending = false;
  std::optional<std::string> problem;
  if (action == "sort") {
    problem = Arguments()
                  .Flag("--descending", &descending)
                  .Option("--by", "keyword|page",
                          [&sortColumn](const std::string& value) -> std::optional<std::string> {
                            if (value != "keyword" && value != "page")
                              return "sort takes --by keyword|page and --descending";
                            // keyword selects column 0 and page selects column 1.
                            sortColumn = value == "page" ? 1 : 0;
                            return std::nullopt;
                          })
                  .Parse(args, 2);
  } else if (action == "add") {
    std::optional<std::string> pageGiven;
    problem =
        Arguments().Rest("KEYWORD", &addKeywords, 1).Option("--page", "a URL", &pageGiven).Parse(args, 2);
    if (pageGiven) page = *pageGiven;
  } else if (action == "import") {
    problem = Arguments().Required("FILE", &importFile).Flag("--replace", &replace).Parse(args, 2);
  }
  if (problem) return UsageError(context, *problem);

  OpenKeywordProject project(context, args[0]);
  if (!project.Ok()) return kExitFailed;
  KeywordList& list = project.List();
  if (action == "list") return List(context, project);
  if (action == "add") return Add(context, project, addKeywords, page);
  if (action == "remove") return Remove(context, project, args);
  if (action == "up" || action == "down") return Move(context, project, args[2], action == "up");
  if (action == "sort") {
    // Either option switches to SortByColumn: the keyword column by default, ascending unless
    // --descending is given. So sort --descending sorts keywords in reverse, and with neither
    // option SortAlphabetically runs.
    if (sortColumn || descending) {
      list.SortByColumn(sortColumn.value_or(0), !descending);
    } else {
      list.SortAlphabetically();
    }
    return project.Save();
  }
  if (action == "assign") return Assign(context, project, args[2], args[3]);
  // The terms are joined with spaces into one search text.
  if (action == "suggest") return Suggest(context, project, Joined(args, 2));
  if (action == "auto") return Auto(context, project);
  // Export only reads the list, so the project is not saved.
  if (action == "export") return ReportExchange(context, ExportKeywords(list, std::filesystem::path(args[2])));
  if (action == "import") {
    const int result = ReportExchange(
        context, ImportKeywords(list, std::filesystem::path(importFile), replace ? ImportMode::Replace : ImportMode::Add));
    // The project is saved only when the import succeeded.
    return result == kExitOk ? project.Save() : result;
  }
  // harvest
  context.Out() << HarvestMetaKeywords(list, project.Environment()) << '\n';
  // Only harvest reaches this point; the project is saved whatever the harvest returned.
  return project.Save();
}

}  // namespace pelmora::cli
