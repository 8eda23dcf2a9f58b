/*
 * Tests the sitemap builder of a generation run. A run prepares for n links, adds each link with
 * its text and a typo flag, and finishing writes the pages into the doorway output. Up to the link
 * maximum one page holds all links; beyond it an overview page links numbered pages that share the
 * links evenly. Typo links get their own page after the regular ones, named as SitemapFileNames
 * lists, and the regular page links to it. Titles and link texts are HTML-encoded, and a
 * sitemap.tpl in the project folder replaces the template.
 */
#include "support/TextCount.h"
#include "generation/Sitemap.h"

#include <gtest/gtest.h>

#include "GenerationWorld.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

using testing::CountOccurrences;

// A run that links n keywords (k1 .. kn) and any typo variants given.
void FillSitemap(GenerationWorld& world, int n, const std::vector<std::string>& typos = {}) {
  // The builder is used in the order prepare, add links, finish, with the expected link count
  // given up front.
  auto run = world.MakeRun();
  SitemapBuilder sitemap(*run);
  sitemap.PrepareSitemap(n);
  for (int i = 1; i <= n; ++i) {
    const std::string name = "k" + std::to_string(i);
    sitemap.AddSitemapLink("http://www.example.com/" + name + ".html", name, false, false);
  }
  // All typo variants share one URL and carry the typo flag, so they go to the typo page rather
  // than the regular pages.
  for (const std::string& typo : typos) sitemap.AddSitemapLink("http://www.example.com/t.html", typo, true, false);
  sitemap.FinishSitemap();
}

// The names a run may write: no overview for a single page, the typo
// sitemap after the regular pages.
TEST(Sitemap, FileNamesOfARun) {
  // With two regular pages the names are overview s.html, pages s1 and s2 and typo page s3; with
  // one page s.html is that page and the typo page is s2.
  EXPECT_EQ(SitemapFileNames("s.html", 2), (std::vector<std::string>{"s.html", "s1.html", "s2.html", "s3.html"}));
  EXPECT_EQ(SitemapFileNames("s.html", 1), (std::vector<std::string>{"s.html", "s2.html"}));
}

TEST(Sitemap, OnePageUpToTheMaximum) {
  GenerationWorld world;
  // 100 links fit the default maximum, so there is one page, titled with number 1, and no numbered
  // second file.
  FillSitemap(world, 100);
  const std::string page = world.Doorway("seiten_andere.html");
  EXPECT_NE(page.find("<title>Andere Seiten - 1</title>"), std::string::npos);
  EXPECT_EQ(CountOccurrences(page, "<li>"), 100u);
  EXPECT_FALSE(world.DoorwayExists("seiten_andere1.html"));
}

TEST(Sitemap, AnOverviewPageAndEvenlySpreadPages) {
  GenerationWorld world;
  // 101 links exceed the maximum of 100, so the overview lists two pages and the links are spread
  // 51 and 50 rather than 100 and 1.
  FillSitemap(world, 101);
  const std::string overview = world.Doorway("seiten_andere.html");
  EXPECT_NE(overview.find("<title>Andere Seiten</title>"), std::string::npos);
  EXPECT_NE(overview.find("<li><a href=\"seiten_andere1.html\">http://www.example.com/seiten_andere1.html</a></li>\r\n"
                          "<li><a href=\"seiten_andere2.html\">http://www.example.com/seiten_andere2.html</a></li>"),
            std::string::npos)
      << overview;
  const std::string first = world.Doorway("seiten_andere1.html");
  const std::string second = world.Doorway("seiten_andere2.html");
  EXPECT_NE(first.find("<title>Andere Seiten - 1</title>"), std::string::npos);
  EXPECT_NE(second.find("<title>Andere Seiten - 2</title>"), std::string::npos);
  EXPECT_EQ(CountOccurrences(first, "<li>"), 51u);
  EXPECT_EQ(CountOccurrences(second, "<li>"), 50u);
  EXPECT_FALSE(world.DoorwayExists("seiten_andere3.html"));
}

TEST(Sitemap, NoLinkIsLostWhenTheOverviewOutgrowsAPage) {
  GenerationWorld world;
  // With 10 links per page, 250 links need 25 pages, and the overview then holds 25 links, more
  // than the maximum.
  world.project().settings.SetInt(Setting::SitemapMaxLinks, 10);
  FillSitemap(world, 250);  // 25 pages of at most 11 links, and an overview of 25 links
  EXPECT_EQ(CountOccurrences(world.Doorway("seiten_andere.html"), "<li>"), 25u);
  std::size_t links = 0;
  // Summing the links of all 25 pages checks that every added link landed on exactly one numbered
  // page.
  for (int k = 1; k <= 25; ++k) links += CountOccurrences(world.Doorway("seiten_andere" + std::to_string(k) + ".html"), "<li>");
  EXPECT_EQ(links, 250u);
}

TEST(Sitemap, TypoSitemapOfAOnePageRunIsLinkedFromIt) {
  GenerationWorld world;
  // With two regular links there is a single page, so the typo page takes the second file name.
  FillSitemap(world, 2, {"Kafe", "Kaffe", "Kafee"});
  const std::string typo = world.Doorway("seiten_andere2.html");
  EXPECT_NE(typo.find("<title>Andere Seiten - 2</title>"), std::string::npos);
  EXPECT_EQ(CountOccurrences(typo, "<li>"), 3u);
  // The links placeholder of the template is replaced on the typo page too.
  EXPECT_EQ(CountOccurrences(typo, "%links%"), 0u);
  const std::string regular = world.Doorway("seiten_andere.html");
  // The single regular page links to the typo page by its full URL.
  EXPECT_NE(regular.find("<a href=\"http://www.example.com/seiten_andere2.html\">"
                         "http://www.example.com/seiten_andere2.html</a>"),
            std::string::npos);
  EXPECT_TRUE(world.Logged("Sitemap mit Rechtschreibfehlern wurde erstellt."));
}

TEST(Sitemap, TitleAndLinkTextsAreEncoded) {
  GenerationWorld world;
  world.project().settings.SetText(Setting::SitemapTitle, "Links & Partner");
  auto run = world.MakeRun();
  SitemapBuilder sitemap(*run);
  sitemap.PrepareSitemap(1);
  sitemap.AddSitemapLink("http://www.example.com/m.html", "M\xFCller", false, false);
  sitemap.FinishSitemap();
  const std::string page = world.Doorway("seiten_andere.html");
  // The ampersand of the title and the non-ASCII byte of the link text come out as HTML entities.
  EXPECT_NE(page.find("<title>Links &amp; Partner - 1</title>"), std::string::npos);
  EXPECT_NE(page.find(">M&uuml;ller</a>"), std::string::npos);
}

TEST(Sitemap, TemplateWithoutLinkBlockGivesPagesWithoutLinks) {
  GenerationWorld world;
  // A project template without the links block replaces the program's template.
  testing::WriteFile(world.project().folder / "sitemap.tpl", "<html>%title%</html>");
  FillSitemap(world, 3);
  // The page is the doorway marker line plus the template with its title filled and CRLF endings;
  // no link appears.
  EXPECT_EQ(world.Doorway("seiten_andere.html"), "<!--dwp-->\r\n<html>Andere Seiten - 1</html>\r\n");
}

}  // namespace
}  // namespace pelmora
