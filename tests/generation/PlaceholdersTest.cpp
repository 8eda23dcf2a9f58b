/*
 * Checks the placeholder steps one at a time on runs from GenerationWorld::MakeRun:
 * SubstitutePlaceholders with its fixed order of steps, ReplaceEachOccurrence, the even spread of
 * PickInternalLink, AbsoluteBaseUrl and ComputeDescription. Several tests show that later steps
 * see earlier replacements, while the same step does not search inserted text again.
 */
#include "generation/Placeholders.h"

#include <gtest/gtest.h>

#include <set>

#include "GenerationWorld.h"
#include "generation/KeywordPage.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

TEST(SubstitutePlaceholders, ReplacesEveryPlaceholderInItsOrder) {
  GenerationWorld world;
  world.project().settings.SetText(Setting::WebsiteDownloadUrl, "http://dl.example.com/");
  auto run = world.MakeRun();
  KeywordPage page;
  page.KeywordHtml = "Rote Schuhe";
  page.DoorwayUrl = "http://www.example.com/rote_schuhe.html";
  page.FileName = "rote_schuhe.html";
  page.FileNameNoExt = "rote_schuhe";
  page.TemplateUrl = "http://dl.example.com/t.html";
  // %3 and %project_url% give the download address, not the website address. With no template
  // title or description, %fwd_url% and %template_title% give the template URL, and %d and
  // %template_description% stay. %mistakes% is empty, and %link_extern% becomes empty and is
  // counted as unreplaced.
  EXPECT_EQ(SubstitutePlaceholders(*run, page, "%1|%2|%3|%title%|%keywords%|%project_name%|%project_url%|%doorway_url%|"
                                         "%filename%|%filename_noext%|%fwd_url%|%template_title%|%d|"
                                         "%template_description%|%mistakes%|%link_extern%"),
            "Rote Schuhe|shop|http://dl.example.com/|Rote Schuhe|Rote Schuhe|shop|http://dl.example.com/|"
            "http://www.example.com/rote_schuhe.html|rote_schuhe.html|rote_schuhe|http://dl.example.com/t.html|"
            "http://dl.example.com/t.html|%d|%template_description%||");
  EXPECT_EQ(run->UnreplacedExternalLinks, 1);
  page.TemplateTitle = "Alt";
  page.TemplateDescription = "Gute Schuhe";
  EXPECT_EQ(SubstitutePlaceholders(*run, page, "%template_title%/%d/%template_description%"),
            "Alt/Gute Schuhe/Gute Schuhe");
  // A later step sees what the earlier ones put in, also a placeholder that
  // only a replacement completes ("%" + "2|" makes "%2").
  page.KeywordHtml = "%project_name%";
  // %1 puts in %project_name%, which a later step replaces with shop.
  EXPECT_EQ(SubstitutePlaceholders(*run, page, "%1"), "shop");
  page.KeywordHtml = "2|";
  // %%1 first becomes %2| and then shop|.
  EXPECT_EQ(SubstitutePlaceholders(*run, page, "%%1"), "shop|");
}

TEST(SubstitutePlaceholders, InsertedTextIsNotSearchedAgain) {
  GenerationWorld world;
  world.SetKeywords({"a"});
  auto run = world.MakeRun();
  KeywordPage page;
  // The single table entry and the keyword both hold %link_intern%.
  run->PageTable = {{"%link_intern%", "u", 0}};
  page.KeywordHtml = "%link_intern%";
  // The keyword and the link text both hold the placeholder; each occurrence
  // that was there is replaced once, and the run ends.
  EXPECT_EQ(SubstitutePlaceholders(*run, page, "%keyword% %link_intern%"),
            "<a href=\"u\" title=\"Go to %link_intern%\">%link_intern%</a> <a href=\"u\" title=\"Go to "
            "%link_intern%\">%link_intern%</a>");
  // Two links were made, one per original occurrence.
  EXPECT_EQ(run->PageTable[0].UseCount, 2);
}

TEST(ReplaceEachOccurrence, ReplacesUpToTheLastExactSpelling) {
  int calls = 0;
  // calls keeps counting across the three checks, so the second check draws 3 to 6.
  const auto next = [&calls] { return std::to_string(++calls); };
  // Matches in any case are replaced as long as one in exact case is left.
  EXPECT_EQ(ReplaceEachOccurrence("%X% %x% %X%", "%x%", next), "1 2 %X%");
  // The exact spelling is the last match here, so all four are drawn.
  EXPECT_EQ(ReplaceEachOccurrence("%X% %x% %X% %x%", "%x%", next), "3 4 5 6");
  EXPECT_EQ(ReplaceEachOccurrence("%X%", "%x%", next), "%X%");  // no exact spelling: nothing
}

TEST(PickInternalLink, SpreadsLinksEvenlyAndSkipsEntriesWithoutPage) {
  GenerationWorld world;
  auto run = world.MakeRun(3);
  KeywordPage page;
  // The first entry has use count -1 and no page, so it is never picked and its count stays -1. In
  // each round of three picks, A, B and C come once each.
  run->PageTable = {{"", "", -1}, {"A", "a.html", 0}, {"B", "b.html", 0}, {"C", "c.html", 0}};
  for (int round = 1; round <= 4; ++round) {
    std::multiset<std::string> links;
    for (int i = 0; i < 3; ++i) links.insert(PickInternalLink(*run));
    EXPECT_EQ(links, (std::multiset<std::string>{"<a href=\"a.html\" title=\"Go to A\">A</a>",
                                                 "<a href=\"b.html\" title=\"Go to B\">B</a>",
                                                 "<a href=\"c.html\" title=\"Go to C\">C</a>"}))
        << "round " << round;
  }
  EXPECT_EQ(run->PageTable[0].UseCount, -1);

  run->PageTable = {{"", "", -1}};
  // With only the pageless entry there is nothing to pick, and the link is empty.
  EXPECT_EQ(PickInternalLink(*run), "");
}

TEST(AbsoluteBaseUrl, AbsoluteAddressesStayOthersFollowTheTemplateFolder) {
  GenerationWorld world;
  world.project().settings.SetText(Setting::WebsiteDownloadUrl, "http://dl.example.com/site/");
  auto run = world.MakeRun();
  KeywordPage page;
  page.TemplateRelUrl = "shop/schuhe.html";
  // http and https addresses stay as given, in any case; other addresses are joined to the
  // download address and the template's folder shop/.
  EXPECT_EQ(AbsoluteBaseUrl(*run, page, "HTTP://x.de/"), "HTTP://x.de/");
  EXPECT_EQ(AbsoluteBaseUrl(*run, page, "https://x.de/"), "https://x.de/");
  EXPECT_EQ(AbsoluteBaseUrl(*run, page, "../"), "http://dl.example.com/site/shop/../");
  EXPECT_EQ(AbsoluteBaseUrl(*run, page, ""), "http://dl.example.com/site/shop/");
  // A template address that ends in "/" is its own folder.
  page.TemplateRelUrl = "shop/";
  EXPECT_EQ(AbsoluteBaseUrl(*run, page, "a/"), "http://dl.example.com/site/shop/a/");
}

TEST(ComputeDescription, EncodesTheSettingBeforeFillingItIn) {
  GenerationWorld world;
  auto run = world.MakeRun();
  KeywordPage page;
  page.KeywordHtml = "Rote Schuhe";
  // The setting is encoded before the keyword is filled in, so the quotes and umlaut around the
  // keyword become entities.
  EXPECT_EQ(ComputeDescription(*run, page, false),
            "Rote Schuhe: Informationen &uuml;ber das Thema &quot;Rote Schuhe&quot;");
  page.TemplateDescription = "Gute Schuhe";
  // With the template description in use, the text is the keyword, a colon and the description.
  EXPECT_EQ(ComputeDescription(*run, page, true), "Rote Schuhe: Gute Schuhe");
}

}  // namespace
}  // namespace pelmora
