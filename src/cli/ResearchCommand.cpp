/*
 * Implements research: it parses a term and options into ResearchArgs, optionally opens the
 * project to insert into, configures the session's HTTP client from the global settings and runs a
 * KeywVariations search until it is idle. Each result row is printed as tab-separated UTF-8. With
 * --insert every row is then checked and inserted into the project's keyword list, and the project
 * is saved; the save's result becomes the exit code. Country code, language code and target page
 * go into the search only when a project is given.
 */
#include "cli/ResearchCommand.h"

#include <charconv>
#include <memory>
#include <optional>
#include <ostream>

#include "app/Application.h"
#include "app/ApplyProxy.h"
#include "cli/Arguments.h"
#include "cli/KeywordCommandSupport.h"
#include "formats/Cp1252.h"
#include "keywords/KeywVariations.h"
#include "platform/HttpClient.h"
#include "session/EngineSession.h"

namespace pelmora::cli {
namespace {

// service and limit keep their defaults unless a valid --service or --limit replaces them; page is
// set only together with --insert.
struct ResearchArgs {
  std::string term;  // Windows-1252
  int service = 0;
  int limit = kResultLimitDefault;
  bool keepBad = false;
  std::optional<std::string> project;  // UTF-8, as typed
  std::optional<std::string> page;     // Windows-1252
};

// Accepts only text that from_chars consumes completely and that lies within [minimum, maximum].
// "12x", " 5", empty text, and 1000 for a maximum of 999 all give nothing.
std::optional<int> NumberIn(const std::string& text, int minimum, int maximum) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

// The reason the arguments do not fit, or nothing.
std::optional<std::string> Parse(const std::vector<std::string>& args, ResearchArgs& parsed) {
  std::string term;
  std::optional<std::string> page;
  const auto problem =
      Arguments()
          .Required("TERM", &term)
          .Option("--service", "a value",
                  [&parsed](const std::string& value) -> std::optional<std::string> {
                    // Services are numbered from 0, so the valid range ends one below the count.
                    const auto number = NumberIn(value, 0, kResearchServiceCount - 1);
                    if (!number) return "--service takes 0 to " + std::to_string(kResearchServiceCount - 1);
                    parsed.service = *number;
                    return std::nullopt;
                  })
          .Option("--limit", "a value",
                  [&parsed](const std::string& value) -> std::optional<std::string> {
                    const auto number = NumberIn(value, kResultLimitMinimum, kResultLimitMaximum);
                    if (!number)
                      return "--limit takes " + std::to_string(kResultLimitMinimum) + " to " +
                             std::to_string(kResultLimitMaximum);
                    parsed.limit = *number;
                    return std::nullopt;
                  })
          .Option("--insert", "a value", &parsed.project)
          .Option("--page", "a value", &page)
          .Flag("--keep-bad", &parsed.keepBad)
          .Parse(args);
  if (problem) return problem;
  if (term.empty()) return "research needs a TERM";
  // --page only says where inserted variations go, so it is meaningless without --insert.
  if (page && !parsed.project) return "--page needs --insert";
  // Conversions happen only after every check has passed, so parsed is filled with Windows-1252
  // text just on success.
  if (page) parsed.page = Utf8ToCp1252(*page);
  parsed.term = Utf8ToCp1252(term);
  return std::nullopt;
}

}  // namespace

std::string_view ResearchCommand::Details() const {
  return "Services: 0 Keyword-Datenbank, 1 Keywordsuche, 2 Wordtracker, 3 Overture.\n"
         "Prints one line per variation once the rating has finished:\n"
         "  VARIATION<TAB>RATING<TAB>RESULTS<TAB>SEARCHES\n"
         "Variations rated \"schlecht\" or \"sehr schlecht\" are left out unless --keep-bad.\n"
         "--limit caps the rows of service 3 (10 to 999, default 100).\n"
         "--insert NAME adds every printed variation to the keyword list of project NAME,\n"
         "with the page --page (default: the server index file) and saves the project;\n"
         "the project's country and language codes then go into the service request.\n"
         "The addresses asked are the settings research/service0_url ... service3_url,\n"
         "research/search_url and research/search_phrase (see \"settings list\").";
}

int ResearchCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  ResearchArgs parsed;
  if (auto problem = Parse(args, parsed)) return UsageError(context, *problem);

  EngineSession& session = context.Session();
  Application& app = session.App();
  std::unique_ptr<OpenKeywordProject> project;
  if (parsed.project) {
    // The project is opened before any request, so a missing project fails without contacting a
    // service.
    project = std::make_unique<OpenKeywordProject>(context, *parsed.project);
    if (!project->Ok()) return kExitFailed;
  }

  HttpClient& client = session.Http();
  // User agent, proxy and limits are set on the shared client each run, taken from the current
  // global settings.
  client.SetUserAgent(app.Settings().Text(GlobalSetting::HttpUserAgent));
  client.SetProxy(ApplyHttpProxy(app.Settings()));
  ApplyHttpLimits(app.Settings(), client);
  KeywVariations research(session.Research());
  research.keyword = parsed.term;
  research.service = parsed.service;
  research.resultLimit = parsed.limit;
  research.removeBadRatings = !parsed.keepBad;
  if (project) {
    const ProjectSettings& settings = project->CurrentProject().settings;
    research.countryCode = settings.Text(Setting::CountryCode);
    research.languageCode = settings.Text(Setting::LanguageCode);
    // With no --page, the project list's index file name is the target page.
    research.page = parsed.page.value_or(project->List().IndexFileName());
  }
  // A false return means the search did not start; the command ends with exit 1 without waiting.
  if (!research.SuchenClick()) {
    context.PrintError("Eine andere Aktion l\xE4uft noch.");
    return kExitFailed;
  }
  // Blocks until the search and rating are idle, so the list read below is complete.
  research.WaitUntilIdle();

  const ResearchResultList& rows = research.List();
  // Only a failed request leaves the list empty; the error was shown.
  if (rows.Count() == 0) return kExitFailed;
  for (const ResearchRow& row : rows.Rows()) {
    context.Out() << Cp1252ToUtf8(row.variation) << '\t' << Cp1252ToUtf8(row.rating) << '\t'
                  << Cp1252ToUtf8(row.results) << '\t' << Cp1252ToUtf8(row.searches) << '\n';
  }
  if (!project) return kExitOk;
  // Every row is checked before inserting, so all printed variations go in, as the --insert help
  // promises.
  for (std::size_t i = 0; i < rows.Count(); ++i) research.List().SetChecked(i, true);
  research.InsertClick(project->List());
  // Save's return value is used directly as the exit code.
  return project->Save();
}

}  // namespace pelmora::cli
