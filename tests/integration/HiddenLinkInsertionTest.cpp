/*
 * Checks the command that copies the downloaded site's static pages into the doorway folder with
 * the hidden sitemap link code inserted, and records each copy in the project. It covers page
 * selection, where the code goes, how a rerun replaces the code block, cleanup of older copies,
 * refusal of paths that leave the folder or would replace the doorway sitemap, and the effects of
 * write errors, cancelling and a differing download address. InsertionWorld adds helpers to run
 * the command with default options, list record keys in order and add records directly.
 */
#include <gtest/gtest.h>

#include "support/TextCount.h"
#include "app/ProgressWindow.h"
#include "formats/XMLNode.h"
#include "generation/GenerationWorld.h"
#include "pages/SitemapCode.h"
#include "integration/HiddenLinkInsertion.h"
#include "integration/SitemapLinkCodeDisplay.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;
using testing::ReadFile;
using testing::WriteFile;

// Minimal page with a real </body>, so the code has a tag to go before.
constexpr const char* kPage = "<html><head><title>T</title></head><body><p>x</p></body></html>";
// Marks the start of an inserted block. Counting it shows whether a rerun left exactly one block.
constexpr const char* kCodeBegin = "<!--sitemap_code_begin-->";

using testing::CountOccurrences;

struct InsertionWorld : GenerationWorld {
  // Two keywords give the generated sitemap pages that the link code can point to.
  InsertionWorld() { SetKeywords({"a", "b"}); }

  HiddenLinkReport Insert() { return DoorwayEinbindenClick(*store, HiddenLinkOptions{}); }

  // Keys come back in record order, which follows the order in which pages were added.
  std::vector<std::string> RecordKeys() {
    std::vector<std::string> keys;
    for (TXMLElementClass* record : project().DoorwayWebsite().Records()) {
      keys.push_back(record->Attrs().Get("rel_url"));
    }
    return keys;
  }

  // The upload attribute is set only when given, so an empty argument stands for a copy that was
  // never uploaded.
  TXMLElementClass& AddRecord(const std::string& relUrl, const std::string& relFn,
                              const std::string& upload) {
    TXMLElementClass& record = project().DoorwayWebsite().Append(relUrl);
    record.Attrs().Set("rel_fn", relFn);
    if (!upload.empty()) record.Attrs().Set("upload", upload);
    return record;
  }

  // nullptr when no message was shown, so callers must assert before dereferencing.
  const MessageRequest* LastMessage() const { return ui.messages.empty() ? nullptr : &ui.messages.back(); }
};

// Selection goes by address: "shop.php" is skipped even though its file ends in .html. Extensions
// match in any case, but the index name is compared exactly, so "Index.html" is only taken when
// all pages are wanted.
TEST(HiddenLinkInsertion, SelectsStaticPagesOnlyAnyLetterCase) {
  struct Case {
    bool onlyIndex;
    std::vector<std::string> written;
  };
  for (const Case& c :
       {Case{false, {"index.html", "kontakt.htm", "Produkte/Liste.HTML"}}, Case{true, {"index.html"}}}) {
    SCOPED_TRACE(c.onlyIndex);
    InsertionWorld world;
    world.project().settings.SetBool(Setting::HiddenLinkOnlyInIndex, c.onlyIndex);
    world.AddPage("index.html", "index.html", kPage);
    world.AddPage("kontakt.htm", "kontakt.htm", kPage);
    world.AddPage("shop.php", "shop.php.html", kPage);
    world.AddPage("Produkte/Liste.HTML", "Produkte\\Liste.HTML", kPage);
    world.AddPage("Index.html", "Index.html", kPage);  // the index file name is compared with case

    const HiddenLinkReport report = world.Insert();
    EXPECT_TRUE(report.started);
    std::vector<std::string> expected = c.written;
    if (!c.onlyIndex) expected.push_back("Index.html");
    EXPECT_EQ(report.selected, static_cast<int>(expected.size()));
    EXPECT_EQ(report.written, static_cast<int>(expected.size()));
    EXPECT_EQ(world.RecordKeys(), expected);
    for (const std::string& relUrl : expected) EXPECT_TRUE(world.DoorwayExists(relUrl)) << relUrl;
    EXPECT_FALSE(world.DoorwayExists("shop.php"));
    EXPECT_TRUE(world.Logged(c.onlyIndex
                                 ? "Die Indexdatei wird ausgew\xE4hlt..."
                                 : "Alle Dateien der Originalwebsite mit der Dateiendung .htm/.html"));
    EXPECT_TRUE(world.Logged(std::to_string(expected.size()) + " statische Html-Dateien wurden gefunden."));
  }
}

// The backslash form of rel_fn is stored as given. No upload attribute is set, and the project is
// saved so the record reaches project.xml.
TEST(HiddenLinkInsertion, RecordsTheCopyBelowTheDoorwayFolder) {
  InsertionWorld world;
  world.AddPage("Produkte/Liste.HTML", "Produkte\\Liste.HTML", kPage);
  world.Insert();
  TXMLElementClass* record = world.project().DoorwayWebsite().Find("Produkte/Liste.HTML");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Attrs().Get("rel_fn"), "Produkte\\Liste.HTML");
  EXPECT_EQ(record->Attrs().Get("create"), "2007-09-18 14:03:59");
  EXPECT_EQ(record->Attrs().Get("upload"), "");
  // The records reach project.xml.
  const std::string saved = ReadFile(world.project().DocumentPath());
  EXPECT_NE(saved.find("rel_url=\"Produkte/Liste.HTML\""), std::string::npos);
  EXPECT_TRUE(world.Logged("Der versteckte Link wurde in 1 Seite(n) eingebunden."));
  ASSERT_NE(world.LastMessage(), nullptr);
  EXPECT_EQ(world.LastMessage()->text, "Der versteckte Link wurde in 1 Seite(n) eingebunden.");
  // The summary dialog offers a box to stop showing it again.
  EXPECT_TRUE(world.LastMessage()->dontShowAgainBox);
}

TEST(HiddenLinkInsertion, CodeGoesBeforeBodyEndAndASecondRunKeepsOneBlock) {
  InsertionWorld world;
  world.AddPage("index.html", "index.html", kPage);
  world.AddPage("nobody.html", "nobody.html", "<p>Nur Text</p>");
  world.Insert();
  const std::string first = world.Doorway("index.html");
  const std::string code = BuildSitemapLinkCode(SitemapLinkSettingsOf(world.project()), true);
  // The code goes right before </body> followed by CRLF. A page without a body tag gets CRLF, the
  // code and CRLF appended, and each written page ends with CRLF.
  EXPECT_EQ(first, "<html><head><title>T</title></head><body><p>x</p>" + code + "\r\n</body></html>\r\n");
  EXPECT_EQ(world.Doorway("nobody.html"), "<p>Nur Text</p>\r\n" + code + "\r\n");

  // The second run starts from the downloaded page again, and a downloaded
  // page that already carries a code block loses it first.
  WriteFile(world.project().folder / "www" / "nobody.html", world.Doorway("nobody.html"));
  world.Insert();
  EXPECT_EQ(world.Doorway("index.html"), first);
  EXPECT_EQ(CountOccurrences(world.Doorway("nobody.html"), kCodeBegin), 1u);
  // The rerun replaces the existing records instead of appending duplicates.
  EXPECT_EQ(world.RecordKeys(), (std::vector<std::string>{"index.html", "nobody.html"}));
}

// A page that writes "</body>" from JavaScript: the code goes before the
// real end tag, the script stays as it was, and a second run finds and
// replaces the block.
TEST(HiddenLinkInsertion, CodeNeverGoesIntoAScript) {
  InsertionWorld world;
  const std::string script = "<script type=\"text/javascript\">document.write(\"<p>x</p></body>\");</script>";
  const std::string page = "<html><head></head><body><p>a</p>" + script + "\r\n</body></html>";
  world.AddPage("index.html", "index.html", page);
  world.Insert();
  const std::string code = BuildSitemapLinkCode(SitemapLinkSettingsOf(world.project()), true);
  // The code lands after the script, before the real closing tag, and the "</body>" inside the
  // string literal is left as is.
  const std::string expected = "<html><head></head><body><p>a</p>" + script + "\r\n" + code + "\r\n</body></html>\r\n";
  EXPECT_EQ(world.Doorway("index.html"), expected);

  WriteFile(world.project().folder / "www" / "index.html", world.Doorway("index.html"));
  world.Insert();
  EXPECT_EQ(world.Doorway("index.html"), expected);
}

TEST(HiddenLinkInsertion, ProhibitedPagesAreSelectedButNotWritten) {
  InsertionWorld world;
  world.AddPage("a.html", "a.html", kPage);
  // This marker makes the page count as selected while it is neither written nor recorded.
  world.AddPage("b.html", "b.html", "<html><body><!--sitemap_code_prohibited--></body></html>");
  world.AddPage("missing.html", "missing.html", kPage);
  // The record and address exist but the file does not, so reading fails and an error is logged.
  std::filesystem::remove(world.project().folder / "www" / "missing.html");

  const HiddenLinkReport report = world.Insert();
  EXPECT_EQ(report.selected, 3);
  EXPECT_EQ(report.written, 1);
  EXPECT_FALSE(world.DoorwayExists("b.html"));
  EXPECT_EQ(world.RecordKeys(), std::vector<std::string>{"a.html"});
  EXPECT_TRUE(world.Logged("3 statische Html-Dateien wurden gefunden."));
  EXPECT_TRUE(world.Logged("Fehler: Datei nicht gefunden."));
  EXPECT_TRUE(world.Logged("Der versteckte Link wurde in 1 Seite(n) eingebunden."));
}

TEST(HiddenLinkInsertion, CleanUpDeletesOldCopiesAndDropsRecordsNeverUploaded) {
  InsertionWorld world;
  for (const char* name : {"old1.html", "old2.html", "up.html"}) {
    // Older copies lie in the doorway folder, as if from an earlier run.
    WriteFile(world.project().DoorwayFolder() / name, "x");
  }
  // Two neighbours dropped in a row: the second must not be skipped.
  world.AddRecord("old1.html", "old1.html", "");
  world.AddRecord("old2.html", "old2.html", "");
  world.AddRecord("up.html", "up.html", "2007-09-01 10:00:00");
  WriteFile(world.dataFolder / "outside.html", "keep");
  // This record's rel_fn leads out of the doorway folder. The record is dropped, but the file
  // outside is left untouched.
  world.AddRecord("evil.html", "..\\..\\outside.html", "");

  const HiddenLinkReport report = world.Insert();  // no downloaded pages at all
  EXPECT_EQ(report.selected, 0);
  EXPECT_EQ(report.written, 0);
  // Records without an upload stamp are dropped, while the uploaded one keeps its record. Every
  // listed copy is deleted from disk either way.
  EXPECT_EQ(world.RecordKeys(), std::vector<std::string>{"up.html"});
  for (const char* name : {"old1.html", "old2.html", "up.html"})
    EXPECT_FALSE(world.DoorwayExists(name)) << name;
  EXPECT_EQ(ReadFile(world.dataFolder / "outside.html"), "keep");
  ASSERT_GE(world.ui.messages.size(), 2u);
  // With no pages found, the error comes just before the final summary, which still reports zero
  // pages.
  const MessageRequest& none = world.ui.messages[world.ui.messages.size() - 2];
  EXPECT_EQ(none.kind, MessageKind::Error);
  EXPECT_EQ(none.text, "Es konnten keine statischen Html-Seiten gefunden werden.");
  EXPECT_EQ(world.LastMessage()->text, "Der versteckte Link wurde in 0 Seite(n) eingebunden.");
  EXPECT_FALSE(world.project().modified);  // saved at the end
}

TEST(HiddenLinkInsertion, AddressesLeavingTheDoorwayFolderAreRefused) {
  InsertionWorld world;
  // Relative climbs and absolute addresses count as selected, are tallied in refusedPaths and are
  // never written, so only ok.html reaches disk and the records.
  world.AddPage("../../escape.html", "a.html", kPage);
  world.AddPage("/tmp/abs.html", "a.html", kPage);
  world.AddPage("ok.html", "a.html", kPage);
  const HiddenLinkReport report = world.Insert();
  EXPECT_EQ(report.selected, 3);
  EXPECT_EQ(report.refusedPaths, 2);
  EXPECT_EQ(report.written, 1);
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder / "escape.html"));
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder.parent_path() / "escape.html"));
  EXPECT_EQ(world.RecordKeys(), std::vector<std::string>{"ok.html"});
  EXPECT_TRUE(world.Logged("f\xFChrt aus dem Doorway-Ordner des Projekts hinaus."));
}

// Site pages named like a sitemap page (here in a sub-folder, the regular
// page and the typo sitemap) would replace the generated sitemap waiting for
// upload: they are refused and logged, the other pages go in.
TEST(HiddenLinkInsertion, SitePagesNeverOverwriteTheSitemap) {
  InsertionWorld world;
  // The sitemap lives in a sub-folder, so "sm.html" at the top level is an ordinary page. Only the
  // names generated under maps/ are refused.
  world.project().settings.SetText(Setting::SitemapFileName, "maps/sm.html");
  world.Generate();
  const std::string sitemap = world.Doorway("maps/sm.html");
  ASSERT_NE(sitemap.find("<title>Andere Seiten - 1</title>"), std::string::npos) << sitemap;
  world.AddPage("maps/sm.html", "maps\\sm.html", kPage);
  world.AddPage("maps/sm2.html", "maps\\sm2.html", kPage);
  world.AddPage("maps/other.html", "maps\\other.html", kPage);
  world.AddPage("sm.html", "sm.html", kPage);

  const HiddenLinkReport report = world.Insert();
  EXPECT_EQ(report.selected, 4);
  EXPECT_EQ(report.refusedSitemapPages, 2);
  EXPECT_EQ(report.written, 2);
  EXPECT_EQ(world.Doorway("maps/sm.html"), sitemap);
  EXPECT_FALSE(world.DoorwayExists("maps/sm2.html"));
  EXPECT_EQ(world.RecordKeys(), (std::vector<std::string>{"maps/other.html", "sm.html"}));
  // The log shows the clashing name in its backslash file form.
  EXPECT_TRUE(world.Logged("Fehler: Die Doorway-Sitemap tr\xE4gt denselben Namen \"maps\\sm.html\". Die Seite wird "
                           "nicht eingebunden, damit die Sitemap nicht \xFC" "berschrieben wird."));
  EXPECT_TRUE(world.Logged("Der versteckte Link wurde in 2 Seite(n) eingebunden."));
}

TEST(HiddenLinkInsertion, AWriteErrorEndsTheLoopButKeepsWhatWasWritten) {
  InsertionWorld world;
  world.AddPage("a.html", "a.html", kPage);
  world.AddPage("blocked/b.html", "a.html", kPage);
  world.AddPage("c.html", "a.html", kPage);
  // A plain file sits where the folder "blocked" must be created, so writing the second page
  // fails.
  WriteFile(world.project().DoorwayFolder() / "blocked", "a file where a folder is needed");

  const HiddenLinkReport report = world.Insert();
  // The loop stops at the first failed write, so c.html is never tried. The copy already written
  // stays, and its record is saved to project.xml.
  EXPECT_TRUE(report.endedByError);
  EXPECT_EQ(report.written, 1);
  EXPECT_FALSE(world.DoorwayExists("c.html"));
  EXPECT_TRUE(world.Logged("Der versteckte Link wurde in 1 Seite(n) eingebunden."));
  EXPECT_TRUE(world.Logged("Fehlertyp"));
  EXPECT_NE(ReadFile(world.project().DocumentPath()).find("rel_url=\"a.html\""), std::string::npos);
}

TEST(HiddenLinkInsertion, ADownloadAddressStopsTheCommandButCopyingTheCodeWorks) {
  InsertionWorld world;
  // A download address that differs from the site address stops the command before anything else,
  // including the cleanup of old.html and its record.
  world.project().settings.SetText(Setting::WebsiteDownloadUrl, "http://mirror.example.com/");
  world.AddPage("index.html", "index.html", kPage);
  world.AddRecord("old.html", "old.html", "");
  WriteFile(world.project().DoorwayFolder() / "old.html", "x");

  const HiddenLinkReport report = world.Insert();
  EXPECT_TRUE(report.refusedDownloadAddress);
  EXPECT_FALSE(report.started);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(
      world.ui.messages[0].text,
      "F\xFCr dieses Projekt wurde eine andere Original-URL angegeben, als f\xFCr die Doorway-Seiten genutzt "
      "werden soll. Der versteckte Link kann deshalb nicht automatisch eingebunden werden.");
  EXPECT_FALSE(world.DoorwayExists("index.html"));
  EXPECT_TRUE(world.DoorwayExists("old.html"));
  EXPECT_EQ(world.RecordKeys(), std::vector<std::string>{"old.html"});

  // The shown code carries the sitemap address but no begin marker, so it is the bare code a user
  // pastes by hand.
  const std::string shown = ShowSitemapLinkCode(world.project());
  EXPECT_NE(shown.find("http://www.example.com/seiten_andere.html"), std::string::npos);
  EXPECT_EQ(shown.find(kCodeBegin), std::string::npos);
  DoorwayEinbindenKopierenClick(world.ui, world.log, shown);
  EXPECT_EQ(world.ui.clipboard, shown);
  EXPECT_TRUE(world.Logged(
      "Der HTML-Code f\xFCr den versteckten Link zur Doorway-Sitemap wurde in die Zwischenablage kopiert."));
}

TEST(HiddenLinkInsertion, WithoutWebsiteAddressNothingHappens) {
  InsertionWorld world;
  // An address that is only the scheme counts as no address, and the command does not start.
  world.project().settings.SetText(Setting::WebsiteUrl, "http://");
  world.AddPage("index.html", "index.html", kPage);
  EXPECT_FALSE(world.Insert().started);
  EXPECT_FALSE(world.DoorwayExists("index.html"));
}

// The events hook presses cancel once the progress position reaches 1, that is after the first
// page. The check comes before the next page, so only a.html is written.
TEST(HiddenLinkInsertion, CancelStopsBeforeTheNextPageAndKeepsWhatWasWritten) {
  InsertionWorld world;
  for (const char* name : {"a.html", "b.html", "c.html"}) world.AddPage(name, name, kPage);
  ProgressWindow progress(world.ui, world.flags);
  world.ui.OnProcessEvents([&progress] {
    if (progress.State().position == 1) progress.PressCancel();
  });
  const HiddenLinkReport report = DoorwayEinbindenClick(*world.store, HiddenLinkOptions{false, &progress});
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(world.RecordKeys(), std::vector<std::string>{"a.html"});
  EXPECT_FALSE(std::filesystem::exists(world.project().DoorwayFolder() / "b.html"));
  EXPECT_TRUE(world.Logged("Warnung: Einbinden wurde vom Benutzer abgebrochen!"));
  EXPECT_TRUE(world.Logged("Der versteckte Link wurde in 1 Seite(n) eingebunden."));
  // The maximum equals the three selected pages. Afterwards the window is hidden and the shared
  // cancel flag is reset for the next command.
  EXPECT_EQ(progress.State().maximum, 3);
  EXPECT_FALSE(progress.State().visible);
  EXPECT_FALSE(world.flags.CancelRequested.load());
}

}  // namespace
}  // namespace pelmora
