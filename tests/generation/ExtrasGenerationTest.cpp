// Whole generation runs with the program's own text groups, typo variants and
// external links.
#include <gtest/gtest.h>

#include "GenerationWorld.h"
#include "generation/GenerationRun.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

// This world adds a typo file with one rule (ie to ei), two text groups, two keywords, and one
// link whose budget allows a single use.
struct ExtrasWorld : GenerationWorld {
  ExtrasWorld() {
    testing::WriteFile(dataFolder / "mistakes.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                       "<mistakes><mistake from=\"ie\" to=\"ei\" /></mistakes>\r\n");
    project().groups = {{"Erste Gruppe f\xFCr %keyword%", 1}, {"Zweite", 2}};
    project().groupCounter = 2;
    // Only Spielwiese has groups listed; its page still shows them in list order, Erste before
    // Zweite, even though its field reads "2 1".
    project().keywords = {{"Spielwiese", "", "2 1", {}}, {"Kaffee", "", "", {}}};
    project().links = {{"http://www.partner.example/", "Partner & Co", "1"}};
  }

  GenerationReport GenerateWithExtras() {
    GenerationOptions options;
    options.hooks = StandardGenerationHooks();
    // A fixed seed keeps the typo and link choices the same from run to run.
    options.seed = 11;
    return RunGeneration(*store, options);
  }
};

// On a miss this fails with the page printed, and the npos it returns then also fails the ordering
// checks.
std::size_t Find(const std::string& page, const std::string& what) {
  const std::size_t at = page.find(what);
  EXPECT_NE(at, std::string::npos) << what << "\n" << page;
  return at;
}

TEST(ExtrasGeneration, PagesCarryGroupsTyposAndLinksAtTheirPlaces) {
  ExtrasWorld world;
  const GenerationReport report = world.GenerateWithExtras();
  ASSERT_EQ(report.pagesWritten, 2);

  const std::string first = world.Doorway("spielwiese.html");
  // The groups follow the body-start text, in list order, joined by a line break.
  const std::size_t heading = Find(first, "<h1>Spielwiese</h1>");
  const std::size_t groups = Find(first, "Erste Gruppe f&uuml;r Spielwiese\r\nZweite");
  // Spielwiese holds "ie" twice, so the one rule gives three variants: the first occurrence
  // changed (Speilwiese), the second changed (Spielweise), and both changed (Speilweise).
  const std::size_t typos = Find(first,
                                 "Speilwiese<br />Diesen Text nicht beachten - automatisch generierte "
                                 "Rechtschreibfehler...<br />Spielweise<br />Speilweise<br />");
  const std::size_t link = Find(first,
                                "<a href=\"http://www.partner.example/\" title=\"Go to Partner &amp; Co\">"
                                "Partner &amp; Co</a><!-- # ??? # -->");
  EXPECT_LT(heading, groups);
  EXPECT_LT(groups, typos);
  EXPECT_LT(typos, link);
  EXPECT_EQ(first.find("group_text"), std::string::npos);

  const std::string second = world.Doorway("kaffee.html");
  // Kaffee has no "ie", yet it gets variants with one doubled letter dropped: Kaffe and Kafee.
  Find(second, "Kaffe<br />Diesen Text nicht beachten");
  Find(second, "Kafee<br />");
  // The first page used up the link's single allowed use, so the second page's placeholder went
  // unfilled; that one miss is what the log line below reports.
  EXPECT_EQ(second.find("partner.example"), std::string::npos);  // its one use went to the first page
  EXPECT_EQ(second.find("group_text"), std::string::npos);
  EXPECT_EQ(second.find("Zweite"), std::string::npos);

  EXPECT_TRUE(
      world.Logged("Hinweis: 1 %link_extern%-Platzhalter wurden mangels ausgehender Links nicht ersetzt."));
  // The variants are linked from the typo sitemap.
  bool typoLinked = false;
  // The variants must be linked from a doorway file other than the keyword's own page.
  for (const auto& entry : std::filesystem::directory_iterator(world.project().folder / "doorway")) {
    const std::string text = testing::ReadFile(entry.path());
    if (entry.path().filename() != "spielwiese.html" && text.find("Speilweise") != std::string::npos)
      typoLinked = true;
  }
  EXPECT_TRUE(typoLinked);
}

TEST(ExtrasGeneration, TemplateMarkersPlaceGroupsThemselves) {
  ExtrasWorld world;
  // With this setting the run builds pages from the default_doorwaypage.tpl written just below.
  world.project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  testing::WriteFile(world.project().folder / "default_doorwaypage.tpl",
                     "<html><head><title>%keyword%</title></head><body>\r\n"
                     "<p>[<!--group_text:no2-->]</p><p>[<!--group_text:len12-->]</p>\r\n</body></html>\r\n");
  world.project().keywords.resize(1);
  world.GenerateWithExtras();
  const std::string page = world.Doorway("spielwiese.html");
  // The marker no2 puts in the second group, and the len12 marker below yields the first group's
  // text without the keyword.
  Find(page, "<p>[Zweite]</p>");
  Find(page, "<p>[Erste Gruppe f&uuml;r]</p>");
  // When the template places groups itself, no standard group block is added.
  EXPECT_EQ(page.find("std_group_text"), std::string::npos);
}

TEST(ExtrasGeneration, NoGroupTextMarkerKeepsGroupsOut) {
  ExtrasWorld world;
  world.project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  // The no_group_text marker at the top empties every group marker in the template and keeps all
  // group text off the page.
  testing::WriteFile(world.project().folder / "default_doorwaypage.tpl",
                     "<!--no_group_text--><html><head><title>%keyword%</title></head><body>\r\n"
                     "<p>[<!--group_text-->]</p>\r\n</body></html>\r\n");
  world.project().keywords.resize(1);
  world.GenerateWithExtras();
  const std::string page = world.Doorway("spielwiese.html");
  Find(page, "<p>[]</p>");
  EXPECT_EQ(page.find("Zweite"), std::string::npos);
}

}  // namespace
}  // namespace pelmora
