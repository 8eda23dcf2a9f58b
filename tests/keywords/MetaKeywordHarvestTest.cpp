#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/MetaKeywordHarvest.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

TEST(MetaKeywordHarvest, KeywordsOfEveryPageWithTheLastPageTheyWereFoundOn) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("zimmer", "own.html");
  world.AddPage("a.html", "<html><head><meta name=\"Keywords\" content=\"Hotel, Berlin;  Zimmer\"></head></html>");
  world.AddPage("missing.html", "", false);
  world.AddPage("b/c.html",
                "<meta name=KEYWORDS content='  Berlin ,,&Auml;rger\tim  \r\n Hotel  '>"
                "<meta name=\"description\" content=\"nicht, das\">"
                "<meta name=\"keywords\" content=\"\">");
  EXPECT_EQ(HarvestMetaKeywords(world.list, world.Env()), 3u);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"Zimmer", "Hotel", "Berlin", "\xC4rger im   Hotel"}));  // five blanks, halved in one pass
  EXPECT_EQ(world.list.At(0).relUrl, "a.html");    // a keyword already listed gets the page
  EXPECT_EQ(world.list.At(2).relUrl, "b/c.html");  // found twice: the last page
  EXPECT_TRUE(world.Logged("Die \"keywords\" der Website werden eingef\xFCgt..."));
  EXPECT_TRUE(world.Logged("3 neue Schlagw\xF6rter wurden eingef\xFCgt."));
  EXPECT_FALSE(world.ui.progressUpdates.back().visible);
}

// The content is read as the page's title is: "&nbsp;" between words is a
// blank, references give their characters, and a page in UTF-8 is decoded,
// whether it says so or not.
TEST(MetaKeywordHarvest, ContentIsDecodedAsTheTitle) {
  KeywordWorld world;
  world.AddPage("a.html", "<meta name=keywords content=\"M&uuml;ller&nbsp;GmbH, Caf&#233;&nbsp;&nbsp;Berlin;"
                          "&nbsp;Tom &amp; Jerry&nbsp;\"><p>Gr\xFC\xDF" "e</p>");
  world.AddPage("b.html", "<meta name=keywords content=\"K\xC3\xBC" "che&nbsp;Bad, Gr\xC3\xB6\xC3\x9F" "e\">");
  world.AddPage("c.html", "<meta charset=utf-8><meta name=keywords content=\"Stra\xC3\x9F" "e\">");
  EXPECT_EQ(HarvestMetaKeywords(world.list, world.Env()), 6u);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"M\xFCller GmbH", "Caf\xE9 Berlin", "Tom & Jerry",
                                                         "K\xFC" "che Bad", "Gr\xF6\xDF" "e", "Stra\xDF" "e"}));
}

TEST(MetaKeywordHarvest, PiecesAreTrimmedAndBlankRunsHalvedOnce) {
  EXPECT_EQ(MetaKeywordPieces("a\t\tb,  c  ;;d    e"), (std::vector<std::string>{"a b", "c", "d  e"}));
  EXPECT_TRUE(MetaKeywordPieces("").empty());
}

TEST(MetaKeywordHarvest, CancelStopsAfterTheCurrentPage) {
  KeywordWorld world;
  world.AddPage("a.html", "<meta name=keywords content=eins>");
  world.AddPage("b.html", "<meta name=keywords content=zwei>");
  world.ui.OnProcessEvents([&] { world.flags.Cancel(); });
  EXPECT_EQ(HarvestMetaKeywords(world.list, world.Env()), 1u);
  EXPECT_FALSE(world.flags.CancelRequested);
}

}  // namespace
}  // namespace pelmora
