// The research window's logic against a local HTTP server that answers like
// the research services and the search engine.
#include "keywords/KeywVariations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KeywordTestWorld.h"
#include "app/GlobalSettings.h"
#include "base/ProgramFlags.h"
#include "platform/HttpClient.h"
#include "formats/TextHelpers.h"
#include "platform/HttpTestServer.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

// One canned answer of the test server for one request target. `Start` writes every route into
// `routes.json`, so routes must be added before it is called.
struct Route {
  int status = 200;
  std::string body;
  std::string bodyFile;  // a file of tests/data/research
  // Seconds the server waits before answering; the cancel tests use 10 and expect to be done
  // within 5.
  double delay = 0;
};

// An answer with an inline body and any status.
Route Text(int status, std::string body, double delay = 0) { return Route{status, std::move(body), "", delay}; }
// An answer read from a data file, always with status 200.
Route File(std::string name, double delay = 0) { return Route{200, "", std::move(name), delay}; }

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  // Iterating as `unsigned char` makes bytes above 0x7F compare as 128 to 255 instead of negative
  // values.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);  // the server sends it back as that byte
      json += escaped;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

// One request as listed by the server's request log.
struct RequestSeen {
  std::string method, target, userAgent, body;
};

// The exact target the research asks the search engine for. A route's key must match it byte for
// byte, so the variation is encoded with the same `UrlEncodeQueryValue`.
std::string SearchTarget(const std::string& variation) {
  return "/search?num=1&hl=en&ie=UTF-8&oe=UTF-8&q=" + UrlEncodeQueryValue(variation);
}

// A result page in the shape the rating reads: the count after "of about" becomes the row's
// results. `ChangedSearchPageEndsTheRatingQuietly` shows that a page without this shape stops the
// rating.
std::string SearchAnswer(const std::string& variation, const std::string& count) {
  return "<html><body><p>Results <b>1</b> - <b>1</b> of about <b>" + count + "</b> for <b>" + variation +
         "</b>.</p></body></html>";
}

// Collects routes with `Answer` and `Search`. `Start` then launches the server, points every
// research URL at it and creates the model, and helpers read back the requests and rows.
class KeywVariationsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.ui.SetQueueHandOver(true); }
  // The research is destroyed before the server, so its worker ends while the server still exists.
  void TearDown() override {
    research.reset();
    server.reset();
  }

  // A later answer for the same target replaces the earlier one.
  void Answer(const std::string& target, Route route) { routes[target] = std::move(route); }
  void Search(const std::string& variation, const std::string& count) {
    Answer(SearchTarget(variation), Text(200, SearchAnswer(variation, count)));
  }

  // Starts the server with the routes so far and points the settings at it.
  KeywVariations& Start(int service, const std::string& keyword) {
    // Builds entries such as `"/x":{"status":200,"delay":0.000000,"body":"..."}`, using either
    // `body` or `body_file`; `std::to_string` writes the delay with six decimals.
    std::string json = "{";
    for (const auto& [target, route] : routes) {
      // A size above 1 means an entry already follows the opening brace, so a comma is needed.
      if (json.size() > 1) json += ",";
      json += JsonString(target) + ":{\"status\":" + std::to_string(route.status) +
              ",\"delay\":" + std::to_string(route.delay) + "," +
              (route.bodyFile.empty() ? "\"body\":" + JsonString(route.body)
                                      : "\"body_file\":" + JsonString(route.bodyFile)) +
              "}";
    }
    testing::WriteWholeFile(world.root / "routes.json", json + "}");
    test::HttpTestServer::Options options;
    options.folder = std::filesystem::path(PELMORA_TEST_DATA_DIR) / "research";
    options.routes = world.root / "routes.json";
    server = std::make_unique<test::HttpTestServer>(options);
    // `EXPECT` rather than `ASSERT`, because this function returns a reference; the server's error
    // text is printed on failure.
    EXPECT_TRUE(server->Start()) << server->Error();
    const std::string base = server->Url("");
    // All four services and the search engine share one base URL; only the targets tell them apart
    // in the routes.
    for (GlobalSetting id : {GlobalSetting::ResearchService0Url, GlobalSetting::ResearchService1Url,
                             GlobalSetting::ResearchService2Url, GlobalSetting::ResearchService3Url,
                             GlobalSetting::ResearchSearchUrl})
      world.settings.SetText(id, base);
    // The model is created only after the settings name the server.
    research = std::make_unique<KeywVariations>(KeywVariationsEnvironment{world.Services()});
    research->service = service;
    research->keyword = keyword;
    return *research;
  }

  // Runs a research to its end.
  void Run(int service, const std::string& keyword) {
    // `SuchenClick` returns false when there is no keyword or a rating still runs, and it returns
    // while the rating goes on, hence the wait.
    EXPECT_TRUE(Start(service, keyword).SuchenClick());
    research->WaitUntilIdle();
  }

  // Reads the server's request log: one line per request with method, target, user agent and body
  // separated by tabs.
  std::vector<RequestSeen> Requests() {
    HttpClient client;
    std::string text = client.Get(server->Url("/_/requests"));
    std::vector<RequestSeen> requests;
    while (!text.empty()) {
      // Each field is split off in turn, and whatever is left after the third tab is the body.
      std::string line = SplitOff(text, "\n", true, true);
      RequestSeen request;
      request.method = SplitOff(line, "\t", true, true);
      request.target = SplitOff(line, "\t", true, true);
      request.userAgent = SplitOff(line, "\t", true, true);
      request.body = line;
      requests.push_back(request);
    }
    return requests;
  }

  std::vector<RequestSeen> SearchRequests() {
    std::vector<RequestSeen> searches;
    for (const RequestSeen& request : Requests())
      if (request.target.rfind("/search?", 0) == 0) searches.push_back(request);
    return searches;
  }

  // Flattens each row to variation, rating, results and searches, so whole tables compare in one
  // expectation.
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (const ResearchRow& row : research->List().Rows())
      rows.push_back({row.variation, row.rating, row.results, row.searches});
    return rows;
  }

  // The state after any finished, cancelled or failed research: idle, search button shown, cancel
  // enabled again and both program flags cleared.
  void ExpectIdleAndFlagsClear() {
    EXPECT_EQ(research->State(), ResearchState::Idle);
    EXPECT_TRUE(research->SearchButtonVisible());
    EXPECT_TRUE(research->CancelEnabled());
    EXPECT_FALSE(world.flags.OperationRunning);
    EXPECT_FALSE(world.flags.CancelRequested);
  }

  KeywordWorld world;
  std::map<std::string, Route> routes;
  std::unique_ptr<test::HttpTestServer> server;
  std::unique_ptr<KeywVariations> research;
};

TEST_F(KeywVariationsTest, RatesEveryVariationAndRemovesTheBadOnes) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  Search("ferienwohnung ostsee", "30,000");          // S 60 x 5 = 300: "gut"
  Search("ferienwohnung ostsee hund", "3,000,000");  // "sehr schlecht": removed
  Search("ferienwohnung ostsee billig", "50,000");   // "sehr gut"
  // Service 0 is asked by POST and offers three variations, whose search counts come from
  // `service0.html`.
  Run(0, "ferienwohnung ostsee");

  // The "hund" row is gone after its rating, and the remaining rows keep the service's order.
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"ferienwohnung ostsee", "gut", "30,000", "60"},
                                                           {"ferienwohnung ostsee billig", "sehr gut", "50,000",
                                                            "2000"}}));
  ExpectIdleAndFlagsClear();
  EXPECT_FALSE(research->List().Greyed());

  const std::vector<RequestSeen> requests = Requests();
  // One service request plus one search for each of the three variations, including the removed
  // one.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/keyword-datenbank.php");
  EXPECT_EQ(requests[0].body,
            "keyword=ferienwohnung+ostsee&se=all&wortteile=ja&gesendet=gesendet&result_ausgeben=1");
  // User agents by the row's index when asked: the row after the removed one
  // took its place, index 1, and is asked as an odd row.
  EXPECT_EQ(requests[1].userAgent, kRatingUserAgentEven);
  EXPECT_EQ(requests[2].userAgent, kRatingUserAgentOdd);
  EXPECT_EQ(requests[3].userAgent, kRatingUserAgentOdd);
  EXPECT_EQ(requests[3].target, SearchTarget("ferienwohnung ostsee billig"));

  EXPECT_TRUE(world.Logged("Rufe Daten aus dem Internet ab..."));
  EXPECT_TRUE(world.Logged("Daten abgerufen, diese werden jetzt in die Liste eingef\xFCgt."));
  // The progress window showed without its bar and was hidden again.
  ASSERT_FALSE(world.ui.progressUpdates.empty());
  EXPECT_FALSE(world.ui.progressUpdates.back().visible);
  // At least one update must have shown the window without its bar.
  bool shown = false;
  for (const ProgressState& state : world.ui.progressUpdates) shown |= state.visible && !state.barVisible;
  EXPECT_TRUE(shown);
}

TEST_F(KeywVariationsTest, BadRowsStayWhenRemovalIsOff) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  Search("ferienwohnung ostsee", "30,000");
  Search("ferienwohnung ostsee hund", "3,000,000");
  Search("ferienwohnung ostsee billig", "50,000");
  Start(0, "ferienwohnung ostsee").removeBadRatings = false;
  ASSERT_TRUE(research->SuchenClick());
  research->WaitUntilIdle();
  // With removal off, "billig" stays at index 2 and is asked with the even user agent.
  ASSERT_EQ(research->List().Count(), 3u);
  EXPECT_EQ(research->List().At(1).rating, "sehr schlecht");
  const auto searches = SearchRequests();
  ASSERT_EQ(searches.size(), 3u);
  EXPECT_EQ(searches[2].userAgent, kRatingUserAgentEven);
}

TEST_F(KeywVariationsTest, NoMatchGivesTheKeywordsOwnRow) {
  Answer("/keyword-datenbank.php", Text(200, "<html><body>Keine Treffer.</body></html>"));
  Search("hotel", "12,000");
  Run(0, "hotel");
  // Without a search count the row gets its result count but no rating.
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"hotel", "(unbekannt)", "12,000", "?"}}));
  EXPECT_TRUE(world.ui.messages.empty());
  ExpectIdleAndFlagsClear();
}

TEST_F(KeywVariationsTest, ResultCountsOfTheServiceAreUsedDirectly) {
  Answer("/keywordsuche.php", File("service1.html"));
  Search("hotel berlin g\xFCnstig", "112,500");  // R 90,000 against S 900: Q 0.1
  // Service 1 supplies result counts itself, so only one variation reaches the search engine.
  Run(1, "hotel berlin");
  // "ca 2.500.000" rates "sehr schlecht" and goes; "ca 0" must be asked.
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"hotel berlin", "sehr gut", "1234", "120"},
                                                           {"hotel berlin g\xFCnstig", "mittel", "112,500", "900"}}));
  const auto searches = SearchRequests();
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].target, SearchTarget("hotel berlin g\xFCnstig"));
  // Service 1 posts the keyword form-encoded, with the blank as "+".
  EXPECT_EQ(Requests()[0].body, "search=hotel+berlin&anzahl=50&wortteile=true");
}

TEST_F(KeywVariationsTest, CancelMarksEveryRowNotYetRated) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  Search("ferienwohnung ostsee", "30,000");
  Search("ferienwohnung ostsee hund", "3,000,000");
  Search("ferienwohnung ostsee billig", "50,000");
  KeywVariations& model = Start(0, "ferienwohnung ostsee");
  // The user presses "Abbrechen" as soon as the first row shows its rating.
  model.List().SetChangeHandler([&](std::optional<std::size_t> row) {
    if (row == 0u && model.List().At(0).rating == "gut") model.CancelClick();
  });
  ASSERT_TRUE(model.SuchenClick());
  // The rating still runs in the background after `SuchenClick` returns.
  EXPECT_EQ(model.State(), ResearchState::Rating);
  EXPECT_FALSE(model.SearchButtonVisible());
  model.WaitUntilIdle();

  // Rows not yet rated keep their search counts, get "(Abgebrochen)" as results, and are not
  // removed although "hund" would rate badly.
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{
                        {"ferienwohnung ostsee", "gut", "30,000", "60"},
                        {"ferienwohnung ostsee hund", "(unbekannt)", "(Abgebrochen)", "40"},
                        {"ferienwohnung ostsee billig", "(unbekannt)", "(Abgebrochen)", "2000"}}));
  EXPECT_EQ(SearchRequests().size(), 1u);
  ExpectIdleAndFlagsClear();
}

TEST_F(KeywVariationsTest, FailedSearchMarksTheRowAndTheNextIsAsked) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  // A 503 for the first variation marks only that row "(Fehler)"; the later rows are still asked
  // and rated.
  Answer(SearchTarget("ferienwohnung ostsee"), Text(503, "busy"));
  Search("ferienwohnung ostsee hund", "3,000,000");
  Search("ferienwohnung ostsee billig", "50,000");
  Run(0, "ferienwohnung ostsee");
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"ferienwohnung ostsee", "(unbekannt)", "(Fehler)", "60"},
                                                           {"ferienwohnung ostsee billig", "sehr gut", "50,000",
                                                            "2000"}}));
}

TEST_F(KeywVariationsTest, ChangedSearchPageEndsTheRatingQuietly) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  // An answer that lacks the expected result line stops the whole rating after the first search,
  // with no message shown. Every row keeps "(bitte warten)".
  Answer(SearchTarget("ferienwohnung ostsee"), Text(200, "<p>Ungef\xE4hr 30.000 Ergebnisse</p>"));
  Search("ferienwohnung ostsee hund", "3,000,000");
  Run(0, "ferienwohnung ostsee");
  for (const ResearchRow& row : research->List().Rows()) {
    EXPECT_EQ(row.rating, "(unbekannt)");
    EXPECT_EQ(row.results, "(bitte warten)");
  }
  EXPECT_EQ(research->List().Count(), 3u);
  EXPECT_EQ(SearchRequests().size(), 1u);
  EXPECT_TRUE(world.ui.messages.empty());
  ExpectIdleAndFlagsClear();
}

TEST_F(KeywVariationsTest, RequestErrorShowsTheDialogAndRatesNothing) {
  // A failing service request shows one error message and leaves the list empty, so no search is
  // sent.
  Answer("/keywordsuche.php", Text(500, "kaputt"));
  Run(1, "hotel");
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(world.ui.messages[0].text, "Beim Abrufen der Daten trat ein Fehler auf.");
  EXPECT_EQ(research->List().Count(), 0u);
  EXPECT_TRUE(SearchRequests().empty());
  ExpectIdleAndFlagsClear();
}

TEST_F(KeywVariationsTest, CaptchaAnswerOffersTheServiceInTheBrowser) {
  // The captcha page leads to a Yes/No question; the Yes queued here makes the model open the
  // service URL in the browser.
  Answer("/keywordsuche.php", File("captcha.html"));
  world.ui.QueueAnswer(ButtonResult::Yes);
  Run(1, "hotel & bar");
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text, kCaptchaQuestion);
  EXPECT_EQ(world.ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(world.ui.openedUrls, std::vector<std::string>{server->Url("/keywordsuche.php")});
  // The list still gets the keyword's own row.
  ASSERT_EQ(research->List().Count(), 1u);
  EXPECT_EQ(research->List().At(0).variation, "hotel & bar");
}

TEST_F(KeywVariationsTest, SuggestionServiceSendsCountryAndLanguageAndKeepsToTheLimit) {
  Answer("/d/searchinventory/suggestion/", File("service3.html"));
  Search("ferienwohnung ostsee", "30,000");
  Search("ostsee urlaub mit hund", "20,000");
  KeywVariations& model = Start(3, "ostsee");
  // Service 3 sends market and language, and the language is built as language and upper-case
  // country, "de_AT".
  model.countryCode = "at";
  model.languageCode = "de";
  // The limit keeps two rows, so only these two variations are searched.
  model.resultLimit = 2;
  ASSERT_TRUE(model.SuchenClick());
  model.WaitUntilIdle();
  EXPECT_EQ(Requests()[0].body, "term=ostsee&mkt=at&lang=de_AT");
  // 1,234 x 10 searches against 9,000 weighted results; 567 x 10 against 4,000.
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"ferienwohnung ostsee", "sehr gut", "30,000", "1,234"},
                                                           {"ostsee urlaub mit hund", "sehr gut", "20,000", "567"}}));
  // `RatedService` reports the service whose rows the list holds.
  EXPECT_EQ(model.RatedService(), 3);
}

TEST_F(KeywVariationsTest, WordtrackerIsAskedByGet) {
  // Service 2 is asked by GET, with the keyword in the query of the route's target.
  Answer("/?seed=ferienwohnung+ostsee&adult_filter=off", File("service2.html"));
  Search("ferienwohnung ostsee", "1,000");
  Search("ostsee ferienwohnung", "1,000");
  Run(2, "ferienwohnung ostsee");
  EXPECT_EQ(Requests()[0].method, "GET");
  EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"ferienwohnung ostsee", "sehr gut", "1,000", "310"},
                                                           {"ostsee ferienwohnung", "sehr gut", "1,000", "45"}}));
}

TEST_F(KeywVariationsTest, CancelDuringTheRequestBreaksItOff) {
  // The service answers only after 10 seconds, so returning within 5 shows that the request was
  // broken off.
  Answer("/keywordsuche.php", File("service1.html", 10.0));
  KeywVariations& model = Start(1, "hotel");
  // Cancel is pressed from the event processing that runs while the request waits.
  world.ui.OnProcessEvents([&] { model.CancelClick(); });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(model.SuchenClick());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_FALSE(model.CancelEnabled());  // one press is taken once
  // Removing the hook keeps later event processing from cancelling again while the model winds
  // down.
  world.ui.OnProcessEvents(nullptr);
  model.WaitUntilIdle();
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text, kResearchRequestError);
  EXPECT_EQ(model.List().Count(), 0u);
  ExpectIdleAndFlagsClear();
}

// The progress window's Cancel is the program's one button: pressed in an
// earlier operation, it is taken again in the research.
TEST_F(KeywVariationsTest, TheProgressWindowsCancelBreaksOffTheRequest) {
  // Pressing and resetting cancel in an earlier progress window must not break off the research on
  // its own.
  world.progress.Show();
  world.progress.PressCancel();
  world.progress.Hide();
  world.flags.CancelRequested = false;
  Answer("/keywordsuche.php", File("service1.html", 10.0));
  KeywVariations& model = Start(1, "hotel");
  // Pressing the progress window's cancel during the request breaks it off, and the flag is
  // cleared afterwards.
  world.ui.OnProcessEvents([&] { world.progress.PressCancel(); });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(model.SuchenClick());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  world.ui.OnProcessEvents(nullptr);
  model.WaitUntilIdle();
  EXPECT_EQ(model.List().Count(), 0u);
  EXPECT_FALSE(world.flags.CancelRequested);
}

TEST_F(KeywVariationsTest, OneResearchAtATimeAndClosingStopsTheRating) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  // The search answer is delayed 10 seconds, so the rating is still running when the model is
  // closed.
  Answer(SearchTarget("ferienwohnung ostsee"), Text(200, SearchAnswer("x", "30,000"), 10.0));
  KeywVariations& model = Start(0, "");
  // An empty keyword starts nothing and sends no request.
  EXPECT_FALSE(model.SuchenClick());  // no keyword, nothing happens
  EXPECT_TRUE(Requests().empty());
  model.keyword = "ferienwohnung ostsee";
  ASSERT_TRUE(model.SuchenClick());
  EXPECT_FALSE(model.SuchenClick());  // the rating still runs
  // The program ends while the search engine is slow: the worker stops at once.
  const auto closing = std::chrono::steady_clock::now();
  // Destroying the model while the worker waits must return within 5 seconds and leave both flags
  // cleared.
  research.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
  EXPECT_FALSE(world.flags.OperationRunning);
  EXPECT_FALSE(world.flags.CancelRequested);
}

TEST_F(KeywVariationsTest, ClosingWhileIdleCancelsNothingElse) {
  KeywVariations& model = Start(0, "hotel");
  bool otherOperationCancelled = false;
  // Another operation's cancel hook is registered on the shared flags for the scope of this test.
  ScopedCancelHook upload(world.flags, [&] { otherOperationCancelled = true; });
  // Closing an idle research must not fire that hook or set `CancelRequested`.
  model.CloseClick();
  EXPECT_FALSE(otherOperationCancelled);
  EXPECT_FALSE(world.flags.CancelRequested);
}

TEST_F(KeywVariationsTest, TickedVariationsAreInserted) {
  Answer("/keyword-datenbank.php", File("service0.html"));
  Search("ferienwohnung ostsee", "30,000");
  Search("ferienwohnung ostsee hund", "3,000,000");
  Search("ferienwohnung ostsee billig", "50,000");
  Run(0, "ferienwohnung ostsee");
  research->page = "ostsee.html";
  // After "hund" was removed, row 1 is "billig"; only ticked rows are inserted, with the model's
  // page.
  research->List().SetChecked(1, true);
  // `InsertClick` returns the number of keywords inserted.
  EXPECT_EQ(research->InsertClick(world.list), 1u);
  EXPECT_EQ(world.Keywords(), std::vector<std::string>{"ferienwohnung ostsee billig"});
  EXPECT_EQ(world.project.keywords[0].relUrl, "ostsee.html");
  EXPECT_TRUE(world.Logged("Erstelle Schlagwort \"ferienwohnung ostsee billig\""));
}

}  // namespace
}  // namespace pelmora
