/*
 * Tests for outgoing links: NextExternalLink hands out entries from the project's link list
 * according to per-link use budgets, builds each entry's anchor markup, and counts the
 * placeholders it could not fill. The other tests cover adding, replacing and removing list
 * entries, and the rules for the address field and the default form button.
 */
#include <gtest/gtest.h>

#include "GenerationWorld.h"
#include "generation/KeywordPage.h"
#include "generation/ExternalLinks.h"
#include "generation/Placeholders.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

std::string Link(const std::string& url, const std::string& text) {
  // Every anchor is followed by this fixed HTML comment, and the text appears both in the title
  // and as the link body.
  return "<a href=\"" + url + "\" title=\"Go to " + text + "\">" + text + "</a><!-- # ??? # -->";
}

TEST(ExternalLinks, BudgetsGoRoundTheListAndLeftoversAreCounted) {
  GenerationWorld world;
  world.project().links = {
      {"http://a.example/", "A", "2"}, {"http://b.example/", "B", "1"}, {"http://c.example/", "C", "0"}};
  auto run = world.MakeRun();
  // Tracing the budgets 2, 1, 0: A, then B, then C skipped because its budget is 0, then A again;
  // after that every budget is spent, so the last two calls return "" and each one is counted.
  run->ExternalLinkBudget = {2, 1, 0};
  run->hooks.NextExternalLink = NextExternalLink;
  std::vector<std::string> results;
  for (int i = 0; i < 5; ++i) results.push_back(NextExternalLink(*run));
  EXPECT_EQ(results, (std::vector<std::string>{Link("http://a.example/", "A"), Link("http://b.example/", "B"),
                                               Link("http://a.example/", "A"), "", ""}));
  EXPECT_EQ(run->UnreplacedExternalLinks, 2);
}

TEST(ExternalLinks, EmptyListCountsEveryPlaceholder) {
  GenerationWorld world;
  auto run = world.MakeRun();
  run->hooks.NextExternalLink = NextExternalLink;
  // Both placeholders become empty strings, leaving only the blank between them.
  EXPECT_EQ(SubstitutePlaceholders(*run, KeywordPage(), "%link_extern% %link_extern%"), " ");
  EXPECT_EQ(run->UnreplacedExternalLinks, 2);
}

TEST(ExternalLinks, LinkTextIsEncodedTheAddressIsNot) {
  GenerationWorld world;
  world.project().links = {{"http://a.example/?x=1&y=2", "Schuhe & mehr", "20"}};
  auto run = world.MakeRun();
  run->ExternalLinkBudget = {20};
  // The "&" in the link text becomes "&amp;", while the "&" in the address is kept as it stands.
  EXPECT_EQ(NextExternalLink(*run), Link("http://a.example/?x=1&y=2", "Schuhe &amp; mehr"));
}

TEST(ExternalLinks, ListEditing) {
  GenerationWorld world;
  Project& project = world.project();
  EXPECT_FALSE(AddExternalLink(project, "http://www.", "x", 20));
  EXPECT_FALSE(AddExternalLink(project, "", "x", 20));
  EXPECT_TRUE(project.links.empty());
  EXPECT_TRUE(AddExternalLink(project, "http://www.a.example/", "A", 5));
  EXPECT_TRUE(AddExternalLink(project, "http://www.a.example/", "A2", 20));
  EXPECT_TRUE(AddExternalLink(project, "http://www.b.example/", "B", 20));
  // Adding the same address a second time creates a separate entry, so the first entry keeps its
  // max of "5".
  EXPECT_EQ(project.links[0].max, "5");
  EXPECT_TRUE(ReplaceExternalLink(project, 1, "http://www.c.example/", "C", 7));
  EXPECT_EQ(project.links[1].label, "C");
  // With three entries, removing index 2 returns 1 and removing index 0 returns 0; once the last
  // entry is gone, the result is nullopt.
  EXPECT_EQ(RemoveExternalLink(project, 2), std::optional<std::size_t>(1));
  EXPECT_EQ(RemoveExternalLink(project, 0), std::optional<std::size_t>(0));
  EXPECT_EQ(RemoveExternalLink(project, 0), std::nullopt);
  // A max that is not a number falls back to 20, while "0" is kept as 0.
  EXPECT_EQ(ExternalLinkMax({"u", "t", "abc"}), 20);
  EXPECT_EQ(ExternalLinkMax({"u", "t", "0"}), 0);
}

TEST(ExternalLinks, AddressFieldAndDefaultButtonRules) {
  EXPECT_EQ(LinkUrlFieldText(""), "http://www.");
  EXPECT_EQ(LinkUrlFieldText("http://a.example/"), "http://a.example/");
  // The first argument true always gives Schliessen; otherwise the second argument chooses between
  // Ersetzen and Hinzufuegen.
  EXPECT_EQ(DefaultLinkButton(true, true), LinkFormButton::Schliessen);
  EXPECT_EQ(DefaultLinkButton(true, false), LinkFormButton::Schliessen);
  EXPECT_EQ(DefaultLinkButton(false, true), LinkFormButton::Ersetzen);
  EXPECT_EQ(DefaultLinkButton(false, false), LinkFormButton::Hinzufuegen);
}

}  // namespace
}  // namespace pelmora
