#include <gtest/gtest.h>

#include "generation/TextGroups.h"

namespace pelmora {
namespace {

std::string Identity(std::string_view text) { return std::string(text); }

std::string Replaced(std::string page, const std::vector<std::string>& texts, bool noGroupText = false) {
  ReplaceGroupMarkers(page, texts, noGroupText, Identity);
  return page;
}

TEST(KeywordHasGroup, MatchesWholeNumbersOnly) {
  EXPECT_TRUE(KeywordHasGroup(3, "3 1 7"));
  EXPECT_TRUE(KeywordHasGroup(7, "3 1 7"));
  EXPECT_FALSE(KeywordHasGroup(1, "3 11 7"));
  EXPECT_FALSE(KeywordHasGroup(1, ""));
}

TEST(GroupMarkers, StandardPlaceTakesAllGroupsSeparatedByLineBreaks) {
  EXPECT_EQ(Replaced("<p>x</p>\r\n<!--std_group_text-->", {"Eins", "Zwei"}), "<p>x</p>\r\nEins\r\nZwei");
  // A page that places groups itself drops the standard place.
  EXPECT_EQ(Replaced("a<!--std_group_text-->b<!--group_text-->", {"Eins"}), "abEins");
}

TEST(GroupMarkers, NumberedMarkersFollowListOrderOfTheKeywordsGroups) {
  const std::vector<TextGroup> groups = {{"B", 2}, {"A", 5}, {"C", 7}};
  const std::vector<std::string> texts = KeywordGroupTexts(groups, "5 2");
  ASSERT_EQ(texts, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Replaced("[<!--group_text:no2-->][<!--group_text:no1-->][<!--group_text:no3-->]", texts),
            "[A][B][<!--group_text:no3-->]");
}

TEST(GroupMarkers, NoGroupTextRemovesOnlyTheAllGroupsMarker) {
  EXPECT_EQ(Replaced("a<!--group_text-->b<!--group_text:no1-->", {"Eins"}, true), "ab<!--group_text:no1-->");
  EXPECT_EQ(Replaced("a<!--std_group_text-->b", {"Eins"}, true), "ab");
}

TEST(GroupMarkers, TextsGoThroughTheFill) {
  std::string page = "<!--group_text--> <!--group_text:no1-->";
  ReplaceGroupMarkers(page, {"x"}, false,
                      [](std::string_view text) { return "[" + std::string(text) + "]"; });
  EXPECT_EQ(page, "[x] [x]");
  // Standard places alone: the texts of all groups are filled in once, and a
  // length marker that the fill brings is still served.
  int fills = 0;
  page = "<!--std_group_text-->|<!--std_group_text-->";
  ReplaceGroupMarkers(page, {"Eins", "Zwei"}, false, [&fills](std::string_view text) {
    ++fills;
    return std::string(text).substr(0, 4) + "<!--group_text:len9-->";
  });
  EXPECT_EQ(fills, 3);  // all groups once, then each of the two length markers
  EXPECT_TRUE(page.starts_with("Eins")) << page;
  EXPECT_EQ(page.find("<!--std_group_text-->"), std::string::npos) << page;
  EXPECT_EQ(page.find("Zwei"), std::string::npos) << page;  // every fill kept four characters
}

TEST(GroupLengthMarkers, RepeatsShortTextsAndCutsAtAWordEnd) {
  const std::string a = "Rote Schuhe sind sch\xF6n.";
  EXPECT_EQ(Replaced("<!--group_text:len60-->", {a}), a + "\r\n" + a + "\r\nRote Schuhe sind");
}

TEST(GroupLengthMarkers, SecondMarkerContinuesWhereTheFirstStopped) {
  const std::string a = "Eins zwei drei vier fuenf sechs.";
  EXPECT_EQ(Replaced("<!--group_text:len20-->|<!--group_text:len20-->", {a}),
            "Eins zwei drei vier fuenf|sechs.\r\nEins zwei drei vier");
  long long offset = 0;
  LengthMarkerText(a, 20, offset);
  EXPECT_EQ(offset, 26);
  LengthMarkerText(a, 20, offset);
  EXPECT_EQ(offset, 20);
}

TEST(GroupLengthMarkers, OddMarkersNeitherBreakNorHang) {
  // Leading zeros are not the written number; the marker stays.
  EXPECT_EQ(Replaced("<!--group_text:len020-->", {"Eins zwei drei"}), "<!--group_text:len020-->");
  // Without groups the marker disappears, and so does the next one right after it.
  EXPECT_EQ(Replaced("a<!--group_text:len20--><!--group_text:len20-->b", {}), "ab");
  // No end of comment: nothing to replace, and the scan ends.
  EXPECT_EQ(Replaced("a<!--group_text:len20", {"Eins"}), "a<!--group_text:len20");
  // Group texts that carry markers themselves are not scanned again.
  const std::string page = Replaced("<!--group_text:len30-->", {"x <!--group_text:len30--> y"});
  EXPECT_NE(page.find("<!--group_text:len30-->"), std::string::npos);
  // Numbers far beyond any page give a bounded text; negative ones a short one.
  EXPECT_LT(Replaced("<!--group_text:len9000000000000-->", {"Eins zwei."}).size(), 200000u);
  EXPECT_EQ(Replaced("[<!--group_text:len-5-->]", {"Eins zwei drei vier"}), "[E]");
  // Markers are found in their exact case, but the replacement takes the
  // first one in any case.
  EXPECT_EQ(Replaced("<!--GROUP_TEXT:LEN5-->|<!--group_text:len5-->", {"Eins zwei drei vier"}),
            "Eins zwei|<!--group_text:len5-->");
}

}  // namespace
}  // namespace pelmora
