// The files shipped in data-skel/ carry what the generation needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ProjectTestSupport.h"
#include "formats/XMLFile.h"
#include "formats/XMLNode.h"

namespace pelmora {
namespace {

// PELMORA_SOURCE_DIR points into the source tree, so these tests check the data-skel files as they
// are kept there.
const std::filesystem::path kSkel = std::filesystem::path(PELMORA_SOURCE_DIR) / "data-skel";

// Every LF must follow a CR and every CR must come before an LF. "a\r\nb" passes, while "a\nb" and
// a trailing "\r" fail. Empty text passes.
bool OnlyCrLfLineEnds(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

TEST(DataSkel, TemplatesCarryTheirPlaceholdersAndMarkers) {
  const std::string sitemap = testing::ReadFile(kSkel / "sitemap.tpl");
  for (const char* needed : {"%title%", "%project_url%", "%project_title%", "<body>", "</body>"}) {
    EXPECT_NE(sitemap.find(needed), std::string::npos) << needed;
  }
  // The per-link placeholders must sit between the two markers, so the repeated block is cut out
  // and searched by itself.
  const std::size_t begin = sitemap.find("%link_begin%");
  const std::size_t end = sitemap.find("%link_end%");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The block holds the begin marker but stops just before the end marker.
  const std::string block = sitemap.substr(begin, end - begin);
  EXPECT_NE(block.find("%doorway_url%"), std::string::npos);
  EXPECT_NE(block.find("%keywords%"), std::string::npos);

  const std::string page = testing::ReadFile(kSkel / "default_doorwaypage.tpl");
  for (const char* needed : {"<head>", "</head>", "<body>", "</body>", "%keyword%", "img/seologo.jpg",
                             "<!--text_bodystart-->", "<!--text_bodyend-->"}) {
    EXPECT_NE(page.find(needed), std::string::npos) << needed;
  }
  // The remove-begin marker has to come before the remove-end marker.
  EXPECT_LT(page.find("<!--dw_remove_begin-->"), page.find("<!--dw_remove_end-->"));
  EXPECT_NE(testing::ReadFile(kSkel / "style.css").find(".dwtext"), std::string::npos);
  for (const auto& text : {sitemap, page}) EXPECT_TRUE(OnlyCrLfLineEnds(text));
}

TEST(DataSkel, GraphicsAreRealImages) {
  const std::string gif = testing::ReadFile(kSkel / "pixel.gif");
  // The size check keeps the fixed-position substr calls and back() within the data.
  ASSERT_GE(gif.size(), 13u);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif.substr(6, 4), std::string("\x01\x00\x01\x00", 4)) << "1 x 1";
  EXPECT_NE(gif.find("\x21\xF9\x04\x01"), std::string::npos) << "transparency flag set";
  EXPECT_EQ(gif.back(), ';');

  // Only the marker bytes at the start and end, and one frame marker somewhere inside, are
  // checked, not the full format.
  const std::string jpeg = testing::ReadFile(kSkel / "seologo.jpg");
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
  EXPECT_NE(jpeg.find("\xFF\xC0"), std::string::npos) << "baseline frame";
}

TEST(DataSkel, TypoListHasUniqueGermanPairs) {
  TXMLFile list(kSkel / "mistakes.xml");
  TXMLElementClass* root = list.Items().FindElement("mistakes");
  ASSERT_NE(root, nullptr);
  std::set<std::string> froms;
  for (const auto& node : root->Items().Nodes()) {
    const TXMLElementClass* mistake = node->AsElement();
    // Text and comment nodes between the entries are skipped; only element children are checked.
    if (mistake == nullptr) continue;
    EXPECT_EQ(mistake->Name(), "mistake");
    const std::string from = mistake->Attrs().Get("from");
    EXPECT_FALSE(from.empty());
    EXPECT_FALSE(mistake->Attrs().Get("to").empty());
    EXPECT_NE(mistake->Attrs().Get("to"), from);
    // A false second from insert means the same from value appeared twice.
    EXPECT_TRUE(froms.insert(from).second) << "duplicate " << from;
  }
  EXPECT_GE(froms.size(), 30u);
  EXPECT_EQ(froms.count("\xDF"), 1u) << "umlauts arrive as Windows-1252";
}

}  // namespace
}  // namespace pelmora
