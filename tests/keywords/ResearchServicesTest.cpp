/*
 * These tests fix how research requests are built. They cover the address and form fields per
 * service, the case-blind placeholders that are filled only once, the encoding of the rating
 * search and browser search addresses, the order in which selected keywords open in the browser,
 * and endpoints taken from the global settings. FieldTexts turns each field into "name=value" for
 * comparison.
 */
#include "keywords/ResearchServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeywordTestWorld.h"

namespace pelmora {
namespace {

std::vector<std::string> FieldTexts(const std::vector<HttpFormField>& fields) {
  std::vector<std::string> texts;
  for (const HttpFormField& field : fields) texts.push_back(field.name + "=" + field.value);
  return texts;
}

TEST(ResearchServicesTest, RequestAddressesAndFormFields) {
  // The terms are the search term, the country and the language, as the expected fields and the
  // placeholder test below show.
  const ResearchTerms terms{"Ferien & H\xE4user", "at", "de"};
  // A base address with a trailing slash is joined to the path without doubling the slash.
  EXPECT_EQ(ResearchRequestUrl(ResearchServiceAt(0), "http://127.0.0.1:8080/", terms),
            "http://127.0.0.1:8080/keyword-datenbank.php");
  // In an address the term is encoded; "&" must not end the query value.
  EXPECT_EQ(ResearchRequestUrl(ResearchServiceAt(2), "http://h", terms),
            "http://h/?seed=Ferien+%26+H%E4user&adult_filter=off");
  // In form fields the term goes as typed (the form encoding comes later).
  EXPECT_EQ(FieldTexts(ResearchFormFields(ResearchServiceAt(0), terms)),
            (std::vector<std::string>{"keyword=Ferien & H\xE4user", "se=all", "wortteile=ja", "gesendet=gesendet",
                                      "result_ausgeben=1"}));
  EXPECT_EQ(FieldTexts(ResearchFormFields(ResearchServiceAt(1), terms)),
            (std::vector<std::string>{"search=Ferien & H\xE4user", "anzahl=50", "wortteile=true"}));
  // Service 2 sends its term in the address, so it has no form fields.
  EXPECT_TRUE(ResearchFormFields(ResearchServiceAt(2), terms).empty());
  EXPECT_EQ(FieldTexts(ResearchFormFields(ResearchServiceAt(3), terms)),
            (std::vector<std::string>{"term=Ferien & H\xE4user", "mkt=at", "lang=de_AT"}));
  // Only indices 0 to 3 exist; index 4 throws.
  EXPECT_THROW(ResearchServiceAt(4), std::out_of_range);
}

TEST(ResearchServicesTest, PlaceholdersAreReplacedOnceWithoutRegardToCase) {
  const ResearchTerms terms{"%COUNTRY%", "de", "en"};
  // Only the first match of each placeholder is replaced, so the second %term% stays; %LANG%
  // becomes language_COUNTRY, as in en_DE, and %Country% becomes the country as given.
  EXPECT_EQ(FillResearchPlaceholders("%Term% %term% %LANG%-%Country%", terms, false), "%COUNTRY% %term% en_DE-de");
  // A typed term is never read as a placeholder.
  EXPECT_EQ(FillResearchPlaceholders("q=%term%&c=%country%", terms, false), "q=%COUNTRY%&c=de");
}

TEST(ResearchServicesTest, SearchAddresses) {
  // Here the term is percent-encoded byte by byte (\xFC gives %FC), a blank becomes + and &
  // becomes %26; a base without a trailing slash gets "/search" appended.
  EXPECT_EQ(RatingSearchUrl("http://s", "m\xFCller & co"),
            "http://s/search?num=1&hl=en&ie=UTF-8&oe=UTF-8&q=m%FCller+%26+co");
  // The browser gets the keyword as UTF-8.
  EXPECT_EQ(BrowserSearchUrl("http://s/", "m\xFCller", "de"), "http://s/search?hl=de&ie=UTF-8&oe=UTF-8&q=m%C3%BCller");
}

TEST(ResearchServicesTest, SelectedKeywordsOpenLastFirst) {
  testing::KeywordWorld world;
  for (const char* keyword : {"a", "b", "c"}) world.list.AddOrUpdateKeyword(keyword);
  // Clearing first makes the selection exactly rows 0 and 2.
  world.list.ClearSelection();
  world.list.Select(0);
  world.list.Select(2);
  // The count is the number of addresses opened, and the keywords open from the last selected row
  // back to the first.
  EXPECT_EQ(OpenSelectedKeywordsInBrowser(world.list, world.ui, "http://s", "de"), 2u);
  EXPECT_EQ(world.ui.openedUrls, (std::vector<std::string>{"http://s/search?hl=de&ie=UTF-8&oe=UTF-8&q=c",
                                                           "http://s/search?hl=de&ie=UTF-8&oe=UTF-8&q=a"}));
}

TEST(ResearchServicesTest, EndpointsComeFromTheSettings) {
  GlobalSettings settings;
  // With no settings changed, the default search phrase is used.
  EXPECT_EQ(ResearchEndpointsFrom(settings).searchPhrase, "</b> of about <b>");
  settings.SetText(GlobalSetting::ResearchService2Url, "http://127.0.0.1:1");
  settings.SetText(GlobalSetting::ResearchSearchUrl, "http://127.0.0.1:2");
  const ResearchEndpoints endpoints = ResearchEndpointsFrom(settings);
  // Setting ResearchService2Url changes entry 2 of serviceUrls.
  EXPECT_EQ(endpoints.serviceUrls[2], "http://127.0.0.1:1");
  EXPECT_EQ(endpoints.searchUrl, "http://127.0.0.1:2");
}

}  // namespace
}  // namespace pelmora
