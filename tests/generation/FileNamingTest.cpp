/*
 * Tests for doorway file names: BuildFileNameCandidate turns a keyword into a lower-case name,
 * spelling out umlauts and ß, dropping accents, small words and most punctuation, adding the
 * separator and suffix, and cutting the name to fit a path limit. MakeDoorwayFileName tries each
 * separator and then numbered suffixes until the name is free of existing files and downloaded
 * pages, fills in the page's path, URL and name fields, and refuses keywords that give no name as
 * well as paths that leave the project.
 */
#include "generation/FileNaming.h"

#include <gtest/gtest.h>

#include "GenerationWorld.h"
#include "generation/KeywordPage.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

TEST(BuildFileNameCandidate, NamesFromKeywords) {
  struct Case {
    const char* keyword;
    char separator;
    const char* suffix;
    const char* expected;
  };
  // Each case traces one rule: "&" and parentheses vanish, while "+", "#" and "%" are kept; ü
  // becomes ue, ö becomes oe, ß becomes ss, and the accented letters lose their accents.
  const Case cases[] = {
      {"Rote Schuhe", '_', "", "rote_schuhe.html"},
      {"Rote Schuhe", '-', "2", "rote-schuhe-2.html"},
      {"M\xFCller & S\xF6hne GmbH", '_', "", "mueller_soehne_gmbh.html"},
      // Only small words: the first pass is empty, the retry keeps them.
      {"\xDC" "ber uns", '_', "", "ueber_uns.html"},
      {"und", '_', "", "und.html"},
      {"Haus und Garten", '_', "", "haus_garten.html"},
      {"!!!", '_', "", ""},
      {"", '_', "", ""},
      {"  C++ (Buch)  ", '_', "", "c++_buch.html"},
      {"a#b%c", '_', "", "a#b%c.html"},
      {"Caf\xE9 \xC0 la Cr\xE8me", '_', "", "cafe_a_creme.html"},
      {"Stra\xDF" "e", ',', "3", "strasse,3.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildFileNameCandidate(c.keyword, "/p/doorway/", c.separator, c.suffix, false, "html"), c.expected)
        << c.keyword;
  }
}

TEST(BuildFileNameCandidate, LongNamesAreCutBelowThePathLimit) {
  const std::string directory(200, 'd');
  const std::string keyword(100, 'k');
  const std::string name = BuildFileNameCandidate(keyword, directory, '_', "", false, "html");
  // A 200-character folder leaves room for 59 characters, so the name is 53 k's plus ".html".
  EXPECT_EQ(directory.size() + name.size(), 259u);
  EXPECT_TRUE(name.ends_with("k.html"));
  // No room at all for a name.
  EXPECT_EQ(BuildFileNameCandidate(keyword, std::string(256, 'd'), '_', "", false, "html"), "");
}

TEST(MakeDoorwayFileName, TriesEverySeparatorThenNumbers) {
  GenerationWorld world;
  auto run = world.MakeRun();
  KeywordPage page;
  page.TemplateRelFn = "default_doorwaypage.tpl";
  page.Keyword = "Rote Schuhe";
  std::vector<std::string> names;
  // Writing each chosen file makes the next call skip that name, giving the order _, -, +, , and
  // then _2 and -2.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(MakeDoorwayFileName(*run, page, false));
    names.push_back(page.DoorwayRelPath);
    testing::WriteFile(page.DoorwayFilePath, "x");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"rote_schuhe.html", "rote-schuhe.html", "rote+schuhe.html",
                                             "rote,schuhe.html", "rote_schuhe_2.html", "rote-schuhe-2.html"}));
  // The URL is the site address of the test world followed by the chosen name.
  EXPECT_EQ(page.DoorwayUrl, "http://www.example.com/rote-schuhe-2.html");
  EXPECT_EQ(page.FileName, "rote-schuhe-2.html");
  EXPECT_EQ(page.FileNameNoExt, "rote-schuhe-2");
}

TEST(MakeDoorwayFileName, KeepsClearOfDownloadedPagesAndUsesTheTemplateFolder) {
  GenerationWorld world;
  world.AddPage("index.html", "index.html", "<html></html>");
  world.AddPage("shop/index.html", "shop\\index.html", "<html></html>");
  auto run = world.MakeRun();
  KeywordPage page;
  page.Keyword = "index";
  page.TemplateRelFn = "index.html";
  ASSERT_TRUE(MakeDoorwayFileName(*run, page, false));
  // The name index.html collides with the downloaded page, so the suffix _2 is added.
  EXPECT_EQ(page.DoorwayRelPath, "index_2.html");

  page.TemplateRelFn = "shop\\index.html";
  ASSERT_TRUE(MakeDoorwayFileName(*run, page, false));
  // A template in a subfolder puts the doorway in the same folder; the relative path keeps the
  // backslash while the URL uses a slash.
  EXPECT_EQ(page.DoorwayRelPath, "shop\\index_2.html");
  EXPECT_EQ(page.DoorwayRelUrl, "shop/index_2.html");
  EXPECT_EQ(page.FileName, "index_2.html");
}

TEST(MakeDoorwayFileName, RefusesInvalidKeywordsAndPathsOutsideTheProject) {
  GenerationWorld world;
  auto run = world.MakeRun();
  KeywordPage page;
  page.TemplateRelFn = "page.html";
  page.Keyword = "!!!";
  EXPECT_FALSE(MakeDoorwayFileName(*run, page, false));
  EXPECT_EQ(page.DoorwayUrl, "");

  page.Keyword = "Schuhe";
  page.TemplateRelFn = "..\\..\\etc\\page.html";
  // The ".." parts lead outside the project, so the call fails and leaves the file path empty.
  EXPECT_FALSE(MakeDoorwayFileName(*run, page, true));
  EXPECT_EQ(page.DoorwayFilePath, std::filesystem::path());
}

TEST(MakeDoorwayFileName, EndsWhenCuttingLeavesOnlyNamesThatAreTaken) {
  GenerationWorld world;
  auto run = world.MakeRun();
  KeywordPage page;
  page.TemplateRelFn = "default_doorwaypage.tpl";
  // A 300-character keyword is cut so far that every separator and every number gives the same
  // name, so once that file exists no name is left.
  page.Keyword = std::string(300, 'k');
  ASSERT_TRUE(MakeDoorwayFileName(*run, page, true));
  testing::WriteFile(page.DoorwayFilePath, "x");
  // Every separator gives the same cut name, and so does every number.
  EXPECT_FALSE(MakeDoorwayFileName(*run, page, true));
}

}  // namespace
}  // namespace pelmora
