/*
 * These tests build a page index with a named root and four pages in nested folders, then wrap it
 * in a PageTree. They check path lookups, which nodes may be chosen, how the tree follows the
 * keyword selection, and how choosing a node writes its page into the selected keywords.
 */
#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/PageTree.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

struct TreeWorld : KeywordWorld {
  TreeWorld() {
    // The index is reset to its root before any page is added.
    index.Reset("Wurzelverzeichnis");
    for (const char* page : {"index.html", "dir/a.html", "dir/sub/b.html", "dir/sub/c.html"}) {
      index.AddPageToIndex(page, "");
    }
  }
  PageIndex index;
  // tree is declared after index, so it takes an index that is already filled by the constructor
  // body.
  PageTree tree{index};
};

TEST(PageTree, PathsAndLookUps) {
  TreeWorld world;
  const auto b = world.tree.SelectPageInTree("dir/sub/b.html");
  ASSERT_TRUE(b);
  EXPECT_EQ(world.tree.PagePathOfNode(*b), "dir/sub/b.html");
  EXPECT_TRUE(world.tree.CanChoose(*b));
  const auto folder = world.tree.SelectPageInTree("dir/sub");
  ASSERT_TRUE(folder);
  // A folder path finds a node, but that node cannot be chosen; the root can.
  EXPECT_FALSE(world.tree.CanChoose(*folder));
  EXPECT_TRUE(world.tree.CanChoose(*world.tree.Root()));
  EXPECT_FALSE(world.tree.SelectPageInTree("dir/SUB/b.html"));  // exact comparison
  EXPECT_FALSE(world.tree.SelectPageInTree("dir/sub/x.html"));
  EXPECT_FALSE(world.tree.SelectPageInTree(""));
}

TEST(PageTree, TheTreeFollowsTheKeywordSelection) {
  TreeWorld world;
  world.list.AddOrUpdateKeyword("a", "dir/a.html");
  world.list.AddOrUpdateKeyword("b", "gone.html");
  // With no keyword selected, the selection maps to the root node.
  EXPECT_EQ(NodeForKeywordSelection(world.list, world.tree), world.tree.Root());  // none selected
  world.list.SelectOnly(0);
  EXPECT_EQ(NodeForKeywordSelection(world.list, world.tree), world.tree.SelectPageInTree("dir/a.html"));
  world.list.SelectOnly(1);
  // An empty result means the tree keeps its current node, both for a page missing from the tree
  // and for several selected keywords.
  EXPECT_FALSE(NodeForKeywordSelection(world.list, world.tree));  // not in the tree: keep
  world.list.Select(0);
  EXPECT_FALSE(NodeForKeywordSelection(world.list, world.tree));  // several
}

TEST(PageTree, ChoosingANodeAssignsItsPageToTheSelectedKeywords) {
  TreeWorld world;
  world.list.AddOrUpdateKeyword("a", "dir/a.html");
  world.list.AddOrUpdateKeyword("b");
  world.list.AddOrUpdateKeyword("c");
  world.list.Select(0);
  world.list.Select(1);
  world.project.modified = false;
  const int node = *world.tree.SelectPageInTree("dir/a.html");
  // The root with true, and a page node with false, both assign nothing and leave the project
  // unmodified.
  EXPECT_EQ(AssignPageToSelected(world.list, world.tree, *world.tree.Root(), true), 0u);
  EXPECT_EQ(AssignPageToSelected(world.list, world.tree, node, false), 0u);
  EXPECT_FALSE(world.project.modified);
  // Only "b" changes because "a" already has this page, so only "b" is logged.
  EXPECT_EQ(AssignPageToSelected(world.list, world.tree, node, true), 1u);  // "a" has it already
  EXPECT_EQ(world.list.At(1).relUrl, "dir/a.html");
  // "c" was not selected and keeps index.html, the page it was given when added without one.
  EXPECT_EQ(world.list.At(2).relUrl, "index.html");
  EXPECT_TRUE(world.project.modified);
  EXPECT_TRUE(world.Logged("Erstelle/aktualisiere Schlagwort \"b\""));
  EXPECT_FALSE(world.Logged("Erstelle/aktualisiere Schlagwort \"a\""));
}

}  // namespace
}  // namespace pelmora
