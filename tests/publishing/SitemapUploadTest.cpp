#include <gtest/gtest.h>

#include "PublishingWorld.h"
#include "generation/GenerationRun.h"
#include "generation/GenerationWorld.h"
#include "publishing/FtpRemoval.h"
#include "publishing/FtpUpload.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A sitemap in a sub-folder goes through the whole round: generated, uploaded
// into its folder and stamped, then deleted from the server by the removal of
// old doorway pages (which knows the file only by its stamped record). The
// same holds for a project whose record still bears the key with "\" that
// earlier versions wrote.
TEST(SitemapUpload, ASitemapInASubFolderIsStampedAndRemoved) {
  for (const bool olderKey : {false, true}) {
    SCOPED_TRACE(olderKey ? "key with \\" : "key with /");
    PublishingWorld world;
    world.Start(2, true, "/www/");
    testing::WriteFile(world.dataFolder / "sitemap.tpl", testing::kTestSitemapTemplate);
    testing::WriteFile(world.dataFolder / "default_doorwaypage.tpl",
                       "<html><head><title>%keyword%</title></head><body><p>%keyword%</p></body></html>");
    world.Project().settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
    world.Project().settings.SetText(Setting::SitemapFileName, "maps/sm.html");
    world.Project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
    world.Project().keywords = {KeywordEntry{"Hut", "", "", {}}};
    GenerationOptions options;
    options.hooks = PlainGenerationHooks();
    options.seed = 1;
    ASSERT_EQ(RunGeneration(*world.store, options).pagesWritten, 1);
    TXMLElementClass* generated = world.Project().DoorwayFiles().Find("maps/sm.html");
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->Attrs().Get("rel_url"), "maps/sm.html");
    EXPECT_EQ(generated->Attrs().Get("rel_fn"), "maps\\sm.html");
    if (olderKey) {
      const std::filesystem::path document = world.Project().DocumentPath();
      const std::string text = testing::ReadFile(document);
      const std::string record = "<file rel_url=\"maps/sm.html\"";
      ASSERT_NE(text.find(record), std::string::npos);
      testing::WriteFile(document, ReplaceOnce(text, record, "<file rel_url=\"maps\\sm.html\""));
      world.Project().modified = false;  // reopened from the edited file, not saved over it
      world.store->SelectProjectName("p");
      ASSERT_TRUE(world.store->OpenProject());
    }

    // Reopening drops the password that the project does not keep.
    PublishingEnvironment env = world.Env();
    env.password = world.server.Password();
    FtpUpload upload(env);
    ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
    upload.WaitUntilFinished();
    ASSERT_TRUE(upload.LastOutcome());
    EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
    EXPECT_NE(world.server.ReadFile("www/maps/sm.html").find("<title>Andere Seiten - 1</title>"), std::string::npos);
    EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "maps/sm.html"), "2007-09-18 14:03:59");
    EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "hut.html"), "2007-09-18 14:03:59");

    FtpRemoval removal(env);
    const XMLDateTime nextDay{std::chrono::local_days(std::chrono::year(2007) / 9 / 19)};
    const RemovalOutcome outcome = removal.AlteDwEntfernenClick(nextDay, /*verify=*/true);
    EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
    EXPECT_EQ(outcome.found, 2);
    EXPECT_EQ(world.server.ReadFile("www/maps/sm.html"), "<missing>");
    EXPECT_EQ(world.server.ReadFile("www/hut.html"), "<missing>");
    EXPECT_TRUE(world.Logged("FTP-Thread 1: L\xF6sche Datei \"/www/maps/sm.html\""));
    EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "maps/sm.html"), "");
  }
}

// The XML sitemap travels like the other files of a run: uploaded and
// stamped, and deleted again by the restore, also when the restore checks
// each file for the doorway marker first.
TEST(SitemapUpload, TheXmlSitemapIsStampedAndRemoved) {
  PublishingWorld world;
  world.Start(2, true, "/www/");
  testing::WriteFile(world.dataFolder / "sitemap.tpl", testing::kTestSitemapTemplate);
  testing::WriteFile(world.dataFolder / "default_doorwaypage.tpl",
                     "<html><head><title>%keyword%</title></head><body><p>%keyword%</p></body></html>");
  world.Project().settings.SetText(Setting::WebsiteUrl, "http://www.example.com/");
  world.Project().settings.SetBool(Setting::DoorwayUseDefaultPage, true);
  // The helper files too, which the restore deletes whether stamped or not.
  testing::WriteFile(world.dataFolder / "pixel.gif", "GIF89a");
  testing::WriteFile(world.dataFolder / "style.css", "p {}");
  world.Project().settings.SetBool(Setting::XmlSitemapUse, true);
  world.Project().keywords = {KeywordEntry{"Hut", "", "", {}}};
  GenerationOptions options;
  options.hooks = PlainGenerationHooks();
  options.seed = 1;
  ASSERT_EQ(RunGeneration(*world.store, options).pagesWritten, 1);

  PublishingEnvironment env = world.Env();
  env.password = world.server.Password();
  FtpUpload upload(env);
  ASSERT_EQ(upload.DoorwayUploadClick(), UploadStart::Started);
  upload.WaitUntilFinished();
  ASSERT_TRUE(upload.LastOutcome());
  EXPECT_EQ(upload.LastOutcome()->result, UploadResult::Succeeded) << world.WindowText();
  EXPECT_NE(world.server.ReadFile("www/sitemap.xml").find("<loc>http://www.example.com/hut.html</loc>"),
            std::string::npos);
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "sitemap.xml"), "2007-09-18 14:03:59");

  FtpRemoval removal(env);
  const RemovalOutcome outcome = removal.AllesEntfernenClick(/*verify=*/true);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  EXPECT_EQ(world.server.ReadFile("www/sitemap.xml"), "<missing>");
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "sitemap.xml"), "");
}

}  // namespace
}  // namespace pelmora
