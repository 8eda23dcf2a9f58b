/*
 * Tests three steps of preparing a keyword page's template. RemoveMarkedBlocks cuts the blocks
 * between removal markers, ReadTemplateMarkers turns comment markers into page flags and strips
 * them, and ChooseTemplate picks the template for a keyword. ChooseTemplate tries the keyword's
 * assigned downloaded page, then the index page, then the default template in the data folder, and
 * records its choice in the page fields and the run.
 */
#include <gtest/gtest.h>

#include "GenerationWorld.h"
#include "generation/KeywordPage.h"
#include "generation/TemplateChoice.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

TEST(RemoveMarkedBlocks, RemovesEveryBlockAndStrayEndMarkers) {
  const std::string b = "<!--dw_remove_begin-->";
  const std::string e = "<!--dw_remove_end-->";
  struct Case {
    std::string text;
    std::string expected;
  };
  // A begin marker removes everything through the next end marker, a second begin inside included;
  // stray end markers go too, but only when the text holds some block.
  const Case cases[] = {
      {b + "A" + e + "B" + b + "C" + e, "B"},
      {"x" + e + "y" + b + "A" + e + "z", "xyz"},
      {"x" + e + "y", "x" + e + "y"},  // no block at all: untouched
      {"a" + b + "A" + b + "B" + e + "c", "ac"},
      // A begin marker without an end keeps itself and what follows.
      {"a" + b + "A" + e + "b" + b + "rest", "ab" + b + "rest"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    RemoveMarkedBlocks(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(ReadTemplateMarkers, SetsFlagsAndRemovesEveryOccurrence) {
  KeywordPage page;
  // The first marker appears twice and both copies are removed.
  page.PageText = "<!--no_text_bodystart-->a<!--no_css_text-->b<!--no_text_bodystart--><!--NO_GROUP_TEXT-->";
  ReadTemplateMarkers(page);
  EXPECT_TRUE(page.NoTextBodystart);
  EXPECT_TRUE(page.NoCssText);
  EXPECT_FALSE(page.NoTextBodyend);
  EXPECT_FALSE(page.HiddenTextProhibited);
  EXPECT_FALSE(page.NoGroupText);  // markers are case-sensitive
  EXPECT_EQ(page.PageText, "ab<!--NO_GROUP_TEXT-->");
}

TEST(ChooseTemplate, FallsBackToTheIndexPageThenTheDefaultTemplate) {
  GenerationWorld world;
  world.AddPage("schuhe.html", "schuhe.html", "<html></html>");
  world.project().settings.SetText(Setting::WebsiteDownloadUrl, "http://dl.example.com/site/");
  auto run = world.MakeRun();
  KeywordPage page;
  page.Keyword = "Schuhe";

  page.AssignedRelUrl = "schuhe.html";
  // Verbose mode with the assigned page found: its URL is the download URL plus the relative name,
  // and no message box appears.
  EXPECT_TRUE(ChooseTemplate(*run, page, true));
  EXPECT_EQ(page.TemplateRelFn, "schuhe.html");
  EXPECT_EQ(page.TemplateUrl, "http://dl.example.com/site/schuhe.html");
  EXPECT_FALSE(page.UsesDefaultTemplate);
  EXPECT_TRUE(world.ui.messages.empty());

  // No index page either: the default template of the data folder.
  page.AssignedRelUrl = "fehlt.html";
  // A missing assigned page with no index page falls back to the data folder's default template,
  // shows an error box in verbose mode and logs the choice.
  EXPECT_TRUE(ChooseTemplate(*run, page, true));
  EXPECT_TRUE(page.UsesDefaultTemplate);
  EXPECT_EQ(page.TemplateRelFn, "default_doorwaypage.tpl");
  EXPECT_EQ(page.TemplateFile, world.dataFolder / "default_doorwaypage.tpl");
  EXPECT_EQ(page.TemplateRelUrl, "");
  // Reaching the default template through this fallback leaves the run's flag false.
  EXPECT_FALSE(run->DefaultTemplateNotCustomised);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text,
            "Fehler: Vorlagedatei \"fehlt.html\" f\xFCr Stichwort \"Schuhe\" konnte nicht gefunden werden!");
  EXPECT_TRUE(world.Logged("Die Standard-Vorlage wurde als Vorlage ausgew\xE4hlt."));

  world.AddPage("index.html", "index.html", "<html></html>");
  // An empty assignment leads to the index page, whose URL is the bare download URL without the
  // file name.
  page.AssignedRelUrl = "";
  page.UsesDefaultTemplate = false;
  EXPECT_TRUE(ChooseTemplate(*run, page, false));
  EXPECT_EQ(page.TemplateRelFn, "index.html");
  EXPECT_EQ(page.TemplateRelUrl, "index.html");
  EXPECT_EQ(page.TemplateUrl, "http://dl.example.com/site/");
  EXPECT_EQ(world.ui.messages.size(), 1u);  // not verbose: no box
}

TEST(ChooseTemplate, ARecordPathOutsideTheProjectIsNoTemplate) {
  GenerationWorld world;
  testing::WriteFile(world.project().folder / "secret.html", "<html></html>");
  // The downloaded-page record stores a path that climbs out of the project folder to an existing
  // file.
  world.project().DownloadedPages().Append("evil.html").Attrs().Set("rel_fn", "..\\secret.html");
  auto run = world.MakeRun();
  KeywordPage page;
  page.AssignedRelUrl = "evil.html";
  // That file is not used; the default template is chosen instead.
  EXPECT_TRUE(ChooseTemplate(*run, page, false));
  EXPECT_TRUE(page.UsesDefaultTemplate);
}

TEST(ChooseTemplate, DefaultModeStillTriesTheIndexPageForKeywordsWithoutPage) {
  GenerationWorld world;
  world.AddPage("index.html", "index.html", "<html></html>");
  // With the default-page setting on, the run is flagged and the index page still serves keywords
  // without a page.
  world.project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  auto run = world.MakeRun();
  KeywordPage page;
  page.AssignedRelUrl = "";
  EXPECT_TRUE(ChooseTemplate(*run, page, false));
  EXPECT_TRUE(run->DefaultTemplateNotCustomised);
  EXPECT_EQ(page.TemplateRelFn, "index.html");
  EXPECT_TRUE(page.UsesDefaultTemplate);  // the index page is then treated as a default template
}

}  // namespace
}  // namespace pelmora
