#include <gtest/gtest.h>

#include "GenerationWorld.h"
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
  GenerationWorld world;
  auto run = world.MakeRun();
  run->PageText = "<!--no_text_bodystart-->a<!--no_css_text-->b<!--no_text_bodystart--><!--NO_GROUP_TEXT-->";
  ReadTemplateMarkers(*run);
  EXPECT_TRUE(run->NoTextBodystart);
  EXPECT_TRUE(run->NoCssText);
  EXPECT_FALSE(run->NoTextBodyend);
  EXPECT_FALSE(run->HiddenTextProhibited);
  EXPECT_FALSE(run->NoGroupText);  // markers are case-sensitive
  EXPECT_EQ(run->PageText, "ab<!--NO_GROUP_TEXT-->");
}

TEST(ChooseTemplate, FallsBackToTheIndexPageThenTheDefaultTemplate) {
  GenerationWorld world;
  world.AddPage("schuhe.html", "schuhe.html", "<html></html>");
  world.project().settings.SetText(Setting::WebsiteDownloadUrl, "http://dl.example.com/site/");
  auto run = world.MakeRun();
  run->Keyword = "Schuhe";

  run->AssignedRelUrl = "schuhe.html";
  EXPECT_TRUE(ChooseTemplate(*run, true));
  EXPECT_EQ(run->TemplateRelFn, "schuhe.html");
  EXPECT_EQ(run->TemplateUrl, "http://dl.example.com/site/schuhe.html");
  EXPECT_FALSE(run->UsesDefaultTemplate);
  EXPECT_TRUE(world.ui.messages.empty());

  // No index page either: the default template of the data folder.
  run->AssignedRelUrl = "fehlt.html";
  EXPECT_TRUE(ChooseTemplate(*run, true));
  EXPECT_TRUE(run->UsesDefaultTemplate);
  EXPECT_EQ(run->TemplateRelFn, "default_doorwaypage.tpl");
  EXPECT_EQ(run->TemplateFile, world.dataFolder / "default_doorwaypage.tpl");
  EXPECT_EQ(run->TemplateRelUrl, "");
  EXPECT_FALSE(run->DefaultTemplateNotCustomised);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text,
            "Fehler: Vorlagedatei \"fehlt.html\" f\xFCr Stichwort \"Schuhe\" konnte nicht gefunden werden!");
  EXPECT_TRUE(world.Logged("Die Standard-Vorlage wurde als Vorlage ausgew\xE4hlt."));

  world.AddPage("index.html", "index.html", "<html></html>");
  run->AssignedRelUrl = "";
  run->UsesDefaultTemplate = false;
  EXPECT_TRUE(ChooseTemplate(*run, false));
  EXPECT_EQ(run->TemplateRelFn, "index.html");
  EXPECT_EQ(run->TemplateRelUrl, "index.html");
  EXPECT_EQ(run->TemplateUrl, "http://dl.example.com/site/");
  EXPECT_EQ(world.ui.messages.size(), 1u);  // not verbose: no box
}

TEST(ChooseTemplate, ARecordPathOutsideTheProjectIsNoTemplate) {
  GenerationWorld world;
  testing::WriteFile(world.project().folder / "secret.html", "<html></html>");
  world.project().DownloadedPages().Append("evil.html").Attrs().Set("rel_fn", "..\\secret.html");
  auto run = world.MakeRun();
  run->AssignedRelUrl = "evil.html";
  EXPECT_TRUE(ChooseTemplate(*run, false));
  EXPECT_TRUE(run->UsesDefaultTemplate);
}

TEST(ChooseTemplate, DefaultModeStillTriesTheIndexPageForKeywordsWithoutPage) {
  GenerationWorld world;
  world.AddPage("index.html", "index.html", "<html></html>");
  world.project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  auto run = world.MakeRun();
  run->AssignedRelUrl = "";
  EXPECT_TRUE(ChooseTemplate(*run, false));
  EXPECT_TRUE(run->DefaultTemplateNotCustomised);
  EXPECT_EQ(run->TemplateRelFn, "index.html");
  EXPECT_TRUE(run->UsesDefaultTemplate);  // the index page is then treated as a default template
}

}  // namespace
}  // namespace pelmora
