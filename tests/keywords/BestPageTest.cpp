#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/BestPage.h"
#include "keywords/PageText.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

constexpr const char* kHint = "Hinweis: Es wurde keine gut passende Seite gefunden, die Startseite wird ausgew\xE4hlt.";

// A page of exactly n characters (CR LF line ends included) with the word
// hotel `times` times between blanks.
std::string PageOf(std::size_t n, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += " hotel ";
  text.append(n - 2 - text.size(), 'x');
  return text + "\r\n";
}

TEST(PageScore, FactorsAndClamping) {
  // hotel 4 times on 800 characters: c = 6, f = 5 * 60 / 800 = 0.375,
  // score = 0.375 * 800 / 5000 * 0.5 = 0.03.
  EXPECT_NEAR(PageScore(800, {5}, {4}), 0.03, 1e-12);
  // Without an occurrence: f = 0.125, score 0.01.
  EXPECT_NEAR(PageScore(800, {5}, {0}), 0.01, 1e-12);
  // Short pages: the factors accumulate.
  EXPECT_NEAR(PageScore(150, {20}, {0}), 1.5 * 150.0 / 5000 * 0.5 * 0.4 * 0.3, 1e-12);
  // A factor below 0.05 counts as 0.05, one above 1.5 as 1.5.
  EXPECT_NEAR(PageScore(100000, {1, 1}, {0, 0}), 0.05 * 0.05, 1e-12);
  EXPECT_NEAR(PageScore(6000, {20}, {1000}), 1.5, 1e-12);
}

TEST(SuggestBestPage, TheExamplePageIsChosenAndWithoutTheWordTheStartPageWithTheHint) {
  KeywordWorld world;
  world.AddPage("hotel.html", PageOf(800, 4));
  PageTextCache cache(world.project);
  EXPECT_EQ(SuggestBestPage("Hotel", cache, world.Env()), "hotel.html");
  EXPECT_TRUE(world.Logged("Suche passendste Datei f\xFCr Schlagwort \"Hotel\""));
  EXPECT_FALSE(world.Logged(kHint));

  EXPECT_EQ(SuggestBestPage("pension", cache, world.Env()), "");
  EXPECT_TRUE(world.Logged(kHint));
}

TEST(SuggestBestPage, EmptyOrMissingPagesGiveTheStartPage) {
  KeywordWorld world;
  world.AddPage("empty.html", "");
  world.AddPage("missing.html", "", false);
  world.AddPage("../outside.html", "hotel");  // a record can name no file outside www/
  world.project.DownloadedPages().Records().back()->Attrs().Set("rel_fn", "..\\..\\secret.html");
  PageTextCache cache(world.project);
  EXPECT_EQ(SuggestBestPage("hotel", cache, world.Env()), "");
  EXPECT_TRUE(world.Logged(kHint));
}

TEST(SuggestBestPage, AStrictlyBetterScoreWinsAndTiesKeepTheEarlierPage) {
  KeywordWorld world;
  world.AddPage("first.html", PageOf(800, 4));
  world.AddPage("same.html", PageOf(800, 4));
  world.AddPage("better.html", PageOf(800, 8));
  world.AddPage("same-as-better.html", PageOf(800, 8));
  PageTextCache cache(world.project);
  EXPECT_EQ(SuggestBestPage("hotel", cache, world.Env()), "better.html");
}

// Pages of a German site in UTF-8, a Chinese page and a short page without
// the words: the score decides only among pages where a word of the terms
// occurs, and UTF-8 text is matched by its characters.
TEST(SuggestBestPage, OnlyPagesWithAWordOfTheTermsCompete) {
  const auto filled = [](std::string head, std::size_t bytes) {
    head.append(bytes - head.size(), 'x');
    return head;
  };
  KeywordWorld world;
  const std::string utf8 = "<meta charset=\"utf-8\">";
  // About 2 KB of Chinese characters (three bytes each in UTF-8).
  std::string chinese = utf8;
  for (int i = 0; i < 700; ++i) chinese += "\xE4\xB8\xAD";
  world.AddPage("zh.html", chinese);
  world.AddPage("kurz.html", filled("<p>Willkommen</p> ", 2500));
  world.AddPage("gross.html",
                filled(utf8 + "<p>Ferienwohnung mit Meerblick: Gr\xC3\xB6\xC3\x9F" "e 80 m\xC2\xB2, "
                                "K\xC3\xBC" "che und Bad. Ferienwohnung buchen.</p> ",
                       26000));
  world.AddPage("cp1252.html", filled("<p>Strandk\xF6rbe am Meer.</p> ", 3000));
  PageTextCache cache(world.project);
  struct Case {
    const char* terms;
    const char* page;  // "" for the start page
  };
  const Case cases[] = {
      {"Ferienwohnung", "gross.html"},  // the 2.5 KB page without it scores 0.052, this one 0.05
      {"Gr\xF6\xDF" "e", "gross.html"},  // umlauts of a UTF-8 page
      {"K\xFC" "che", "gross.html"},
      {"Strandk\xF6rbe", "cp1252.html"},
      // On no page: no proposal, although the short pages score above 0.02.
      {"Ferienhaus", ""},
      {"Ostsee", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SuggestBestPage(c.terms, cache, world.Env()), c.page) << c.terms;
  // What the formula alone gives for the first case.
  EXPECT_GT(PageScore(2500, {13}, {0}), PageScore(26000, {13}, {2}));
}

// A page in UTF-8 that does not say so is matched by its characters too; a
// Windows-1252 page stays as it is.
TEST(SuggestBestPage, UndeclaredUtf8PagesAreMatchedByTheirCharacters) {
  KeywordWorld world;
  const std::string padding(3000, 'x');  // long enough to score above the minimum
  world.AddPage("utf8.html", "<p>Sch\xC3\xB6ne Fahrr\xC3\xA4" "der am Meer.</p> " + padding);
  world.AddPage("cp1252.html", "<p>Strandk\xF6rbe am Meer.</p> " + padding);
  PageTextCache cache(world.project);
  EXPECT_EQ(SuggestBestPage("Fahrr\xE4" "der", cache, world.Env()), "utf8.html");
  EXPECT_EQ(SuggestBestPage("Strandk\xF6rbe", cache, world.Env()), "cp1252.html");
}

TEST(SuggestBestPage, ProgressOnlyAboveTenPagesAndCancelGivesTheStartPage) {
  KeywordWorld world;
  for (int i = 0; i < 10; ++i) world.AddPage("p" + std::to_string(i) + ".html", PageOf(800, 4));
  PageTextCache small(world.project);
  SuggestBestPage("hotel", small, world.Env());
  EXPECT_TRUE(world.ui.progressUpdates.empty());

  world.AddPage("p10.html", PageOf(800, 4));
  PageTextCache eleven(world.project);
  int pages = 0;
  world.ui.OnProcessEvents([&] {
    if (++pages == 3) world.flags.Cancel();
  });
  EXPECT_EQ(SuggestBestPage("hotel", eleven, world.Env()), "");
  ASSERT_FALSE(world.ui.progressUpdates.empty());
  EXPECT_EQ(world.ui.progressUpdates.front().text, "Dateien werden untersucht...");
  EXPECT_EQ(world.ui.progressUpdates.back().maximum, 11);
  EXPECT_FALSE(world.ui.progressUpdates.back().visible);
  EXPECT_FALSE(world.flags.CancelRequested);
  EXPECT_EQ(pages, 3);
}

TEST(SuggestBestPages, LongBatchesGiveEveryTermItsOwnResult) {
  KeywordWorld world;
  world.AddPage("hotel.html", PageOf(800, 4));
  std::vector<std::string> terms(5000, "pension");
  terms[1] = "hotel";
  terms.back() = "Hotel";  // scored in a later scan than the first ones
  PageTextCache cache(world.project);
  const auto results = SuggestBestPages(terms, cache, world.Env());
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), terms.size());
  EXPECT_EQ((*results)[0], "");
  EXPECT_EQ((*results)[1], "hotel.html");
  EXPECT_EQ((*results)[4998], "");
  EXPECT_EQ(results->back(), "hotel.html");
}

TEST(AutoAssignBestPages, OnlyKeywordsWithTheStartPageGetAProposal) {
  KeywordWorld world;
  world.AddPage("index.html", PageOf(800, 0));
  world.AddPage("hotel.html", PageOf(800, 4));
  world.list.AddOrUpdateKeyword("hotel");                   // start page
  world.list.AddOrUpdateKeyword("hotel berlin", "own.html");  // chosen by hand
  world.project.keywords.push_back({"Hotel", "", "", {}});  // no page at all
  world.list.AddOrUpdateKeyword("zimmer");                  // nothing fits
  world.project.modified = false;
  PageTextCache cache(world.project);
  EXPECT_EQ(AutoAssignBestPages(world.list, cache, world.Env()), 2u);
  EXPECT_EQ(world.list.At(0).relUrl, "hotel.html");
  EXPECT_EQ(world.list.At(1).relUrl, "own.html");
  EXPECT_EQ(world.list.At(3).relUrl, "index.html");
  EXPECT_TRUE(world.project.modified);
  EXPECT_TRUE(world.Logged("Erstelle/aktualisiere Schlagwort \"hotel\""));
  // Each search is logged, its hint right after it.
  const auto log = world.LogTexts();
  const auto zimmer = std::find(log.begin(), log.end(), "Suche passendste Datei f\xFCr Schlagwort \"zimmer\"");
  ASSERT_NE(zimmer, log.end());
  ASSERT_NE(zimmer + 1, log.end());
  EXPECT_EQ(*(zimmer + 1), kHint);
}

}  // namespace
}  // namespace pelmora
