/*
 * Runs whole generations through GenerationWorld::Generate and checks what ends up in the doorway
 * folder, the log, the message list and the project's doorway_files records. Each test builds a
 * fresh world, sets keywords and downloaded pages, and may change settings before the run. The
 * report's started, endedByError and pagesWritten fields, together with the file names, show how
 * keywords became pages. Record order matters: the expected lists put kept old records first, then
 * the pages in keyword order, then the sitemap page.
 */
#include "support/TextCount.h"
#include "generation/GenerationRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GenerationWorld.h"
#include "formats/XMLNode.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

using testing::CountOccurrences;

// Reads the records from the project in memory, not from project.xml, in list order, because the
// expectations compare order too.
std::vector<std::string> RecordKeys(Project& project) {
  std::vector<std::string> keys;
  for (TXMLElementClass* record : project.DoorwayFiles().Records()) keys.push_back(record->Attrs().Get("rel_url"));
  return keys;
}

TEST(GenerationRun, WithoutWebsiteAddressNothingHappens) {
  GenerationWorld world;
  // An address made of the scheme alone counts as no address: the run does not start, and not even
  // the doorway folder is created.
  world.project().settings.SetText(Setting::WebsiteUrl, "http://");
  world.SetKeywords({"a"});
  EXPECT_FALSE(world.Generate().started);
  EXPECT_FALSE(std::filesystem::exists(world.project().folder / "doorway"));
}

TEST(GenerationRun, CountsWrittenPagesAndRecordsThem) {
  GenerationWorld world;
  world.AddPage("index.html", "index.html", "<html><head><title>Start</title></head><body><p>x</p></body></html>");
  // Of the ten entries, the two "(Schlagwort)" placeholders and "!!!" give no page, so 7 are
  // written. The lower-case repeat of "Rote Schuhe" gets rote-schuhe.html rather than a second
  // rote_schuhe.html, "index" gets a _2 suffix, and the non-ASCII name is written as mueller.html.
  world.SetKeywords({"Rote Schuhe", "(Schlagwort)", "rote schuhe", "!!!", "Hut", "(Schlagwort)", "index", "M\xFCller",
                     "Tasche", "Gurt"});
  testing::WriteFile(world.dataFolder / "pixel.gif", "GIF89a pixel");
  const GenerationReport report = world.Generate();
  EXPECT_TRUE(report.started);
  EXPECT_FALSE(report.endedByError);
  EXPECT_EQ(report.pagesWritten, 7);
  EXPECT_TRUE(world.Logged("Es wurden 7 Doorway-Seiten erstellt."));
  EXPECT_TRUE(world.DoorwayExists("rote_schuhe.html"));
  EXPECT_TRUE(world.DoorwayExists("rote-schuhe.html"));
  EXPECT_TRUE(world.DoorwayExists("index_2.html"));
  EXPECT_TRUE(world.DoorwayExists("mueller.html"));
  // The pixel of the sitemap link comes from the data folder when the project has none of its own.
  EXPECT_EQ(world.Doorway("img/dw_pixel.gif"), "GIF89a pixel");
  // Eight records: the seven pages in keyword order, then the sitemap page seiten_andere.html.
  EXPECT_EQ(RecordKeys(world.project()),
            (std::vector<std::string>{"rote_schuhe.html", "rote-schuhe.html", "hut.html", "index_2.html",
                                      "mueller.html", "tasche.html", "gurt.html", "seiten_andere.html"}));
  const std::string page = world.Doorway("hut.html");
  // Each page starts with the doorway marker on its own line and ends with a single CR LF.
  EXPECT_TRUE(page.starts_with("<!--dwp-->\r\n<html>"));
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
  // The first LF must sit right after a CR, so no bare LF comes before the first CR LF.
  EXPECT_EQ(page.find('\n'), page.find("\r\n") + 1);
  // Both spellings of Rote Schuhe were one name in the page table, so
  // internal links reach only the first page.
  const std::string sitemap = world.Doorway("seiten_andere.html");
  EXPECT_TRUE(sitemap.starts_with("<!--dwp-->\r\n<html><head><title>Andere Seiten - 1</title>"));
  // Seven list items from the template's link block, one per written page.
  EXPECT_EQ(CountOccurrences(sitemap, "<li>"), 7u);
  EXPECT_NE(sitemap.find("<a href=\"http://www.example.com/mueller.html\">M&uuml;ller</a>"), std::string::npos);
  // The project document carries the records.
  EXPECT_NE(testing::ReadFile(world.project().DocumentPath()).find("rel_url=\"gurt.html\""), std::string::npos);
}

// A keyword whose name would be a sitemap page (plain, numbered or in a
// sub-folder) or a helper file gets the next free name: the files written
// after the doorway pages would otherwise replace them, and the page would be
// counted though lost.
TEST(GenerationRun, SitemapPagesAndHelperFilesKeepTheirNames) {
  // In each case the keyword is chosen so that its plain file name equals a reserved file, and
  // doorway is the suffixed name it must get instead.
  struct Case {
    const char* what;
    std::string sitemapName;
    std::string keyword;
    int otherKeywords;        // with 10 links per page, 10 more make two pages and a typo sitemap *3
    std::string template_;    // the assigned page; its folder is the doorway's folder
    std::string reserved;     // the file that keeps its own content
    std::string reservedHas;  // a piece of that content
    std::string doorway;      // the name the keyword's page gets
  };
  const std::string sitemapPage = "<title>Andere Seiten - 1</title>";
  // In "split", 11 keywords at 10 links per page need more than one sitemap page, so the numbered
  // name sitemap1.html is taken. "sub-folder" assigns maps/x.html, so the sitemap and the doorway
  // both lie in maps/. "style sheet" collides with the stylesheet name stil.html.
  for (const Case& c :
       {Case{"one page", "sitemap.html", "Sitemap", 0, "", "sitemap.html", sitemapPage, "sitemap_2.html"},
        Case{"split", "sitemap.html", "Sitemap1", 10, "", "sitemap1.html", sitemapPage, "sitemap1_2.html"},
        Case{"typo sitemap", "sitemap.html", "Sitemap3", 10, "", "", "", "sitemap3_2.html"},
        Case{"sub-folder", "maps/sm.html", "SM", 0, "maps/x.html", "maps/sm.html", sitemapPage, "maps/sm_2.html"},
        Case{"style sheet", "sitemap.html", "Stil", 0, "", "stil.html", "body {}", "stil_2.html"}}) {
    SCOPED_TRACE(c.what);
    GenerationWorld world;
    // This content is what stil.html must still hold in the "style sheet" case.
    testing::WriteFile(world.dataFolder / "style.css", "body {}\r\n");
    ProjectSettings& s = world.project().settings;
    s.SetText(Setting::SitemapFileName, c.sitemapName);
    s.SetText(Setting::StylesheetFileName, "stil.html");
    s.SetInt(Setting::SitemapMaxLinks, 10);
    const std::string page = "<html><head><title>T</title></head><body><p>t</p></body></html>";
    world.AddPage("index.html", "index.html", page);
    // The record's rel_fn keeps the backslash; AddPage turns it into "/" only for the file on
    // disk.
    world.AddPage("maps/x.html", "maps\\x.html", page);
    std::vector<std::string> keywords{c.keyword};
    for (int i = 1; i <= c.otherKeywords; ++i) keywords.push_back("k" + std::to_string(i));
    world.SetKeywords(keywords, c.template_);

    const GenerationReport report = world.Generate();
    // Every keyword is counted, so no page was overwritten by a file written after it.
    EXPECT_EQ(report.pagesWritten, static_cast<int>(keywords.size()));
    EXPECT_TRUE(world.Doorway(c.doorway).starts_with("<!--dwp-->\r\n<html><head><title>" + c.keyword))
        << world.Doorway(c.doorway);
    // The typo case has no reserved file to look at, only the renamed page.
    if (!c.reserved.empty()) {
      EXPECT_NE(world.Doorway(c.reserved).find(c.reservedHas), std::string::npos) << world.Doorway(c.reserved);
    }
    TXMLElementClass* record = world.project().DoorwayFiles().Find(c.doorway);
    if (record == nullptr) {
      ADD_FAILURE() << "no record of " << c.doorway;
      // Skips the rel_fn check, which would otherwise dereference the null record.
      continue;
    }
    // Records store rel_fn with backslashes, so "maps/sm_2.html" is expected as "maps\sm_2.html".
    std::string relFn = c.doorway;
    std::replace(relFn.begin(), relFn.end(), '/', '\\');
    EXPECT_EQ(record->Attrs().Get("rel_fn"), relFn);
  }
}

// Placeholder entries give no page, yet the sitemap is still written, and the log reports both the
// zero count and the sitemap.
TEST(GenerationRun, OnlyPlaceholderEntriesStillWriteTheSitemap) {
  GenerationWorld world;
  world.SetKeywords({"(Schlagwort)", "(Schlagwort)"});
  EXPECT_EQ(world.Generate().pagesWritten, 0);
  EXPECT_TRUE(world.DoorwayExists("seiten_andere.html"));
  EXPECT_TRUE(world.Logged("Es wurden 0 Doorway-Seiten erstellt."));
  EXPECT_TRUE(world.Logged("Sitemap wurde erstellt."));
}

// Before the run the doorway folder holds two old files with records, one of them stamped as
// uploaded, plus a record whose rel_fn climbs out of the folder.
TEST(GenerationRun, CleanUpDeletesOldFilesAndKeepsUploadedRecords) {
  GenerationWorld world;
  testing::WriteFile(world.project().folder / "doorway" / "alt.html", "x");
  testing::WriteFile(world.project().folder / "doorway" / "oben.html", "x");
  testing::WriteFile(world.project().folder / "secret.txt", "x");
  RecordList& files = world.project().DoorwayFiles();
  files.Append("alt.html").Attrs().Set("rel_fn", "alt.html");
  TXMLElementClass& uploaded = files.Append("oben.html");
  uploaded.Attrs().Set("rel_fn", "oben.html");
  uploaded.Attrs().Set("upload", "2007-09-01 10:00:00");
  files.Append("evil").Attrs().Set("rel_fn", "..\\secret.txt");
  world.SetKeywords({"Hut"});
  world.Generate();
  // Both old files are removed, whether uploaded or not.
  EXPECT_FALSE(world.DoorwayExists("alt.html"));
  EXPECT_FALSE(world.DoorwayExists("oben.html"));
  // The record that points above the doorway folder deletes nothing there.
  EXPECT_TRUE(std::filesystem::exists(world.project().folder / "secret.txt"));
  // Only the uploaded record survives, ahead of the new page and the sitemap; the unstamped
  // alt.html record and the outward-pointing one are dropped.
  EXPECT_EQ(RecordKeys(world.project()), (std::vector<std::string>{"oben.html", "hut.html", "seiten_andere.html"}));
}

TEST(GenerationRun, RandomKeywordsMarkersAndTemplatePlaceholders) {
  GenerationWorld world;
  world.AddPage("t.html", "t.html",
                "<html><body><p>%random-keyword%|%Random-Keyword%|<!--#farbe#--></p></body></html>\r\n\r\n");
  // No inserted texts, so the page shows only what the template and the placeholder give.
  world.project().settings.SetBool(Setting::InsertTextUse, false);
  // The page is named after the keyword as written, percent signs included.
  world.SetKeywords({"%random-keyword%"}, "t.html");
  world.project().keywords[0].SetPlaceholder("farbe", "rot %keyword%");
  world.Generate();
  const std::string page = world.Doorway("%random-keyword%.html");
  // Every occurrence up to the last exact spelling is drawn once; the drawn text is not searched again.
  EXPECT_NE(page.find("<p>%random-keyword%|%random-keyword%|rot %random-keyword%</p>"), std::string::npos) << page;
  // The template's two trailing CR LF pairs end as one.
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
}

TEST(GenerationRun, DoorwayMarkerOnlyWhereMissing) {
  // a.html already starts with the marker; b.html has it only inside the body, which does not
  // count.
  GenerationWorld world;
  world.AddPage("a.html", "a.html", "<!--dwp-->\r\n<html><body></body></html>");
  world.AddPage("b.html", "b.html", "<html><body><!--dwp--></body></html>");
  world.project().keywords = {KeywordEntry{"X", "a.html", "", {}}, KeywordEntry{"Y", "b.html", "", {}}};
  world.Generate();
  // No second marker is put in front of one that already starts the page.
  EXPECT_EQ(CountOccurrences(world.Doorway("x.html"), "<!--dwp-->"), 1u);
  EXPECT_TRUE(world.Doorway("y.html").starts_with("<!--dwp-->\r\n<html>"));
  // With the identifier switched off, the second run overwrites y.html without the marker.
  world.project().settings.SetBool(Setting::NoDoorwayIdentifier, true);
  world.Generate();
  EXPECT_TRUE(world.Doorway("y.html").starts_with("<html>"));
}

TEST(GenerationRun, WarnsOnceWhenATemplateServesMoreThanFiftyPages) {
  // 50 pages on one template give no warning; 51 give it once, not once for each page beyond 50.
  for (const int keywords : {50, 51}) {
    GenerationWorld world;
    world.AddPage("t.html", "t.html", "<html><body></body></html>");
    std::vector<std::string> list;
    for (int i = 0; i < keywords; ++i) list.push_back("k" + std::to_string(i));
    world.SetKeywords(list, "t.html");
    world.Generate();
    std::size_t warnings = 0;
    for (const MessageRequest& message : world.ui.messages) {
      if (message.text.starts_with("Warnung:\r\nSie benutzen mindestens eine Seite")) ++warnings;
    }
    EXPECT_EQ(warnings, keywords > 50 ? 1u : 0u) << keywords;
  }
}

TEST(GenerationRun, MissingSitemapTemplateEndsTheRunAndKeepsTheRecords) {
  GenerationWorld world;
  // Without sitemap.tpl the run ends with an error, logs the error type, and the project document
  // is still on disk.
  std::filesystem::remove(world.dataFolder / "sitemap.tpl");
  world.SetKeywords({"Hut"});
  const GenerationReport report = world.Generate();
  EXPECT_TRUE(report.endedByError);
  EXPECT_TRUE(world.Logged("Fehlertyp: EGenerationFileError"));
  EXPECT_TRUE(std::filesystem::exists(world.project().DocumentPath()));
}

}  // namespace
}  // namespace pelmora
