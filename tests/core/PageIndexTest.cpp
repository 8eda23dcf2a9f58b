/*
 * Tests PageIndex, a tree of folders and pages built from page URLs and kept as two parallel text
 * files: one holds the tree as tab-indented lines, the other one title per line. Nodes are
 * addressed by an int index through NodeAt. Listing flattens the tree depth first, with one space
 * per level, so its shape can be compared. The tests cover ordering, loading texts under a new
 * root label, malformed input, and a write-and-load round trip through a folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "project/PageIndex.h"

namespace pelmora {
namespace {

std::vector<std::string> Listing(const PageIndex& index) {
  std::vector<std::string> lines;
  index.ForEachDepthFirst([&](int node, int depth) {
    lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') + index.NodeAt(node).text);
  });
  return lines;
}

TEST(PageIndex, FoldersComeFirstThenPagesEachInCaseInsensitiveOrder) {
  PageIndex index;
  index.Reset("Wurzelverzeichnis");
  // At each level folders come before pages, and each group is sorted regardless of case.
  for (const char* url : {"b.html", "A/x.html", "a.html", "c/y.html"}) index.AddPageToIndex(url, "");
  EXPECT_EQ(Listing(index), (std::vector<std::string>{"Wurzelverzeichnis", " A", "  x.html", " c", "  y.html",
                                                      " a.html", " b.html"}));
}

TEST(PageIndex, WritesBothFilesLineForLineWithTitlesOfPagesOnly) {
  PageIndex index;
  index.Reset("Wurzelverzeichnis");
  index.AddPageToIndex("index.html", "Start");
  index.AddPageToIndex("shop/schuhe/rot.html", "Rote\r\nSchuhe");
  index.AddPageToIndex("shop/Agb.html", "AGB");
  // TitlesText has an empty line for the root and for each folder, so its lines match FilesText;
  // the line break inside a title becomes two spaces.
  EXPECT_EQ(
      index.FilesText(),
      "Wurzelverzeichnis\r\n\tshop\r\n\t\tschuhe\r\n\t\t\trot.html\r\n\t\tAgb.html\r\n\tindex.html\r\n");
  // A line break inside a title would shift every later line of the file.
  EXPECT_EQ(index.TitlesText(), "\r\n\r\n\r\nRote  Schuhe\r\nAGB\r\nStart\r\n");
  // PathOf joins the folder names below the root with forward slashes.
  EXPECT_EQ(index.PathOf(index.NodeAt(index.NodeAt(index.TopLevel().front()).children[0]).children[0]),
            "shop/schuhe");
}

TEST(PageIndex, LoadedTreeGetsTheRootTextOfTheLanguageAndKeepsGrowingInOrder) {
  PageIndex index;
  // The root line of the loaded text is replaced by the given root label, and pages added later go
  // into their sorted place among the loaded nodes.
  index.LoadTexts("Root\r\n\tdocs\r\n\t\ta.html\r\n\tz.html\r\n", "\r\n\r\nA\r\nZ\r\n", "Wurzelverzeichnis");
  index.AddPageToIndex("docs/B.html", "B");
  index.AddPageToIndex("m.html", "M");
  index.AddPageToIndex("new/n.html", "");
  EXPECT_EQ(Listing(index), (std::vector<std::string>{"Wurzelverzeichnis", " docs", "  a.html", "  B.html",
                                                      " new", "  n.html", " m.html", " z.html"}));
  EXPECT_EQ(index.TitlesText(), "\r\n\r\nA\r\nB\r\n\r\n\r\nM\r\nZ\r\n");
}

TEST(PageIndex, PageThatBecomesAFolderIsReusedByExactText) {
  PageIndex index;
  index.Reset("R");
  index.AddPageToIndex("b", "");
  index.AddPageToIndex("c", "");
  index.AddPageToIndex("b/x.html", "");  // the page node "b" now has a child
  index.AddPageToIndex("a/y.html", "");
  index.AddPageToIndex("B/z.html", "");  // letter case counts when folders are looked up
  // Folder lookups match text exactly, so "b" is reused and "B" becomes a folder of its own, while
  // sorting still ignores case.
  EXPECT_EQ(Listing(index),
            (std::vector<std::string>{"R", " a", "  y.html", " b", "  x.html", " B", "  z.html", " c"}));
}

TEST(PageIndex, MalformedFilesLoadWithoutLosingLines) {
  PageIndex index;
  // A line indented deeper than its parent allows is attached one level below the root here, and
  // bare LF line ends are accepted; empty texts still give a root, so one added page makes two
  // nodes.
  index.LoadTexts("Root\n\t\t\tdeep\n\tnext", "", "Wurzelverzeichnis");
  EXPECT_EQ(Listing(index), (std::vector<std::string>{"Wurzelverzeichnis", " deep", " next"}));
  PageIndex empty;
  empty.LoadTexts("", "", "Wurzelverzeichnis");
  empty.AddPageToIndex("a.html", "");
  EXPECT_EQ(empty.NodeCount(), 2u);
}

TEST(PageIndex, FilesRoundTripThroughTheProjectFolder) {
  const auto folder = testing::MakeTempFolder("pageindex");
  PageIndex index;
  index.Reset("Wurzelverzeichnis");
  index.AddPageToIndex("a/b.html", "T\xE4st");
  index.WriteFiles(folder);
  PageIndex loaded;
  ASSERT_TRUE(loaded.LoadFiles(folder, "Root folder"));
  EXPECT_EQ(loaded.FilesText(), "Root folder\r\n\ta\r\n\t\tb.html\r\n");
  EXPECT_EQ(loaded.TitlesText(), index.TitlesText());
  // LoadFiles fails once the titles file is gone.
  std::filesystem::remove(folder / PageIndex::kTitlesName);
  EXPECT_FALSE(loaded.LoadFiles(folder, "Root folder"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pelmora
