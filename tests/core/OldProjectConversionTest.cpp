/*
 * Tests the conversion of old project folders, which keep their settings in options.ini, into
 * project.xml when a project is opened through the store of a ProjectWorld. A convertible file
 * gets a two-line note put in front of it and its data is written as version 0.9.9 XML, and the
 * opening then upgrades the project further. A version that is too old is only marked, and a
 * broken file stops the opening but is still marked. CopyFixture copies a prepared project folder
 * from the test data directory into the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProjectTestSupport.h"
#include "formats/XMLNode.h"
#include "project/OldProjectConversion.h"

namespace pelmora {
namespace {

using testing::ProjectWorld;
using testing::ReadFile;
using testing::WriteFile;

// The note is put in front again each time an old file is opened, as the too-old test shows by
// expecting it twice.
constexpr const char* kNote =
    "; Hinweis: Diese Datei wird nicht mehr verwendet.\r\n"
    "; Alle Einstellungen werden ab Version 0.9.9 in der XML-Datei project.xml gespeichert.\r\n";

// Copies the named folder and its contents to target; std::filesystem::copy throws
// filesystem_error on failure, which ends the test.
void CopyFixture(const std::string& name, const std::filesystem::path& target) {
  std::filesystem::copy(std::filesystem::path(PELMORA_TEST_DATA_DIR) / "projects" / name, target,
                        std::filesystem::copy_options::recursive);
}

TEST(OldProjectConversion, PasswordShiftIsUndoneWithWrapAround) {
  // Each byte is shifted back, and the second byte shows that shifting below zero wraps around to
  // the top of the byte range; empty input stays empty.
  EXPECT_EQ(UnscrambleOldPassword("s\x01"), "p\xFE");
  EXPECT_EQ(UnscrambleOldPassword(""), "");
}

TEST(OldProjectConversion, Version093IsConvertedThenUpgradedOnOpening) {
  ProjectWorld world;
  CopyFixture("old-093", world.Folder("Alt"));
  // The old file is read before opening, so the marked file can be compared with the note plus the
  // untouched content.
  const std::string oldSettings = ReadFile(world.Folder("Alt") / "options.ini");
  world.store->FillProjectList();
  ASSERT_TRUE(world.store->ChangeProjectName("Alt"));

  // The changed page moved to its own name; the old settings file is marked.
  EXPECT_TRUE(std::filesystem::exists(world.Folder("Alt") / "doorway" / "index.htm"));
  // The page under the _changed name has replaced the one under the plain name.
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Alt") / "doorway" / "index_changed.htm"));
  EXPECT_EQ(ReadFile(world.Folder("Alt") / "options.ini"), kNote + oldSettings);
  const std::string written = ReadFile(world.Folder("Alt") / "project.xml");
  EXPECT_NE(written.find("<qnl version=\"0.9.9\">"), std::string::npos);
  EXPECT_EQ(written.find("p\xC3\xBE"), std::string::npos) << "no clear-text password";
  EXPECT_TRUE(world.Logged("Projektdaten in das neue Format konvertieren..."));
  EXPECT_TRUE(world.Logged("Konvertierung abgeschlossen."));

  Project& project = world.store->Current();
  // The opening upgrades the converted tree, so the version attribute reads 1.1.3 rather than the
  // 0.9.9 written by the conversion.
  EXPECT_EQ(project.Root().Attrs().Get("version"), "1.1.3");
  const ProjectSettings& s = project.settings;
  EXPECT_EQ(s.Text(Setting::WebsiteUrl), "http://alt.example/");
  EXPECT_EQ(s.Text(Setting::FilterFileExtensions), "htm;html;php");
  EXPECT_TRUE(s.Bool(Setting::FilterAllowParameters));
  EXPECT_EQ(s.Text(Setting::WebsiteIndexFile), "index.htm");
  EXPECT_EQ(s.Text(Setting::SitemapTitle), "Weitere Seiten");
  EXPECT_EQ(s.Text(Setting::SitemapFileName), "weitere.html");
  EXPECT_EQ(s.Int(Setting::SitemapMaxLinks), 100);
  EXPECT_TRUE(s.Bool(Setting::DoorwayUseDefaultPage));
  EXPECT_TRUE(s.Bool(Setting::InsertTextUse));
  EXPECT_FALSE(s.Bool(Setting::ImgAltUse));
  EXPECT_EQ(s.Text(Setting::InsertTextBodyStart), "<h1>%keyword%</h1>");
  EXPECT_EQ(s.Text(Setting::MetaDescription), "%keyword%: %d") << "missing values take the defaults";
  EXPECT_EQ(s.Text(Setting::CountryCode), "at");
  EXPECT_EQ(s.Text(Setting::FtpPassword), "p\xFE");
  EXPECT_EQ(s.Int(Setting::FtpConnections), 3);

  ASSERT_EQ(project.keywords.size(), 1u);
  EXPECT_EQ(project.keywords[0].keyword, "Rote Schuhe");
  EXPECT_EQ(project.keywords[0].relUrl, "schuhe/rot.htm");
  ASSERT_EQ(project.links.size(), 2u);
  EXPECT_EQ(project.links[0].url, "http://partner.example/");
  EXPECT_EQ(project.links[0].label, "Partner Seite");
  EXPECT_EQ(project.links[0].max, "4");
  EXPECT_EQ(project.links[1].label, "http://b.example/");
  TXMLElementClass* page = project.DownloadedPages().Find("schuhe/rot.htm");
  ASSERT_NE(page, nullptr);
  // The page is found by its forward-slash URL, while its rel_fn attribute keeps backslashes.
  EXPECT_EQ(page->Attrs().Get("rel_fn"), "schuhe\\rot.htm");
  TXMLElementClass* doorway = project.DoorwayFiles().Find("rote_schuhe.htm");
  ASSERT_NE(doorway, nullptr);
  // The upload attribute holds a date and time in the form YYYY-MM-DD hh:mm:ss.
  EXPECT_EQ(doorway->Attrs().Get("upload"), "2007-09-18 14:03:59");
  ASSERT_NE(project.DoorwayWebsite().Find("index.htm"), nullptr);
  // The page index is rebuilt from the converted pages, with folders listed before pages.
  EXPECT_EQ(project.pageIndex.FilesText(), "Wurzelverzeichnis\r\n\tschuhe\r\n\t\trot.htm\r\n\tindex.htm\r\n");
}

// Version 0.8.0 is not converted: no project.xml is written and the project opens as new with the
// default website URL, yet the note is added again at every opening.
TEST(OldProjectConversion, TooOldVersionIsNotConvertedButMarkedEachTime) {
  ProjectWorld world;
  WriteFile(world.Folder("Uralt") / "options.ini",
            "[general]\r\nversion=0.8.0\r\n[website]\r\nurl=http://u/\r\n");
  world.store->FillProjectList();
  ASSERT_TRUE(world.store->ChangeProjectName("Uralt"));
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Uralt") / "project.xml"));
  EXPECT_EQ(world.store->Current().label, ProjectLabel::New);
  EXPECT_EQ(world.store->Current().settings.Text(Setting::WebsiteUrl), "http://");
  world.store->ChangeProjectName("Uralt");
  EXPECT_EQ(ReadFile(world.Folder("Uralt") / "options.ini"),
            std::string(kNote) + kNote + "[general]\r\nversion=0.8.0\r\n[website]\r\nurl=http://u/\r\n");
}

// Version 0.9.0 lists are rewritten encoded, a space as + and a dot as %2E. Pages with no file
// below www are dropped, and the doorway entries move to a doorway_pages section while fileext
// stays a setting.
TEST(OldProjectConversion, Version090ListsAreEncodedAndPagesWithoutFilesDropped) {
  ProjectWorld world;
  const auto folder = world.Folder("Alt");
  WriteFile(folder / "www" / "a b.htm", "x");
  WriteFile(folder / "options.ini",
            "[general]\r\nversion=0.9.0\r\n[files]\r\na b.htm=a b.htm\r\ngone.htm=gone.htm\r\n"
            "[doorway]\r\nfileext=htm\r\nx y.htm=x y.htm\r\n[keywords]\r\nSchuh=a b.htm\r\n");
  world.store->FillProjectList();
  ASSERT_TRUE(world.store->ChangeProjectName("Alt"));
  const std::string ini = ReadFile(folder / "options.ini");
  EXPECT_NE(ini.find("a+b%2Ehtm=a+b%2Ehtm"), std::string::npos);
  EXPECT_EQ(ini.find("gone.htm"), std::string::npos);
  EXPECT_NE(ini.find("[doorway_pages]\r\nx+y%2Ehtm=x+y%2Ehtm"), std::string::npos);
  EXPECT_NE(ini.find("Schuh=a+b%2Ehtm"), std::string::npos);
  Project& project = world.store->Current();
  EXPECT_EQ(project.DownloadedPages().Count(), 1u);
  EXPECT_NE(project.DownloadedPages().Find("a b.htm"), nullptr);
  EXPECT_NE(project.DoorwayFiles().Find("x y.htm"), nullptr);
  EXPECT_EQ(project.settings.Text(Setting::DoorwayFileExtension), "htm");
  ASSERT_EQ(project.keywords.size(), 1u);
  EXPECT_EQ(project.keywords[0].relUrl, "a b.htm");
}

TEST(OldProjectConversion, BrokenOldFileEndsOpeningButIsStillMarked) {
  ProjectWorld world;
  // The key x%4 ends in an incomplete percent escape, which makes the file unreadable.
  WriteFile(world.Folder("Defekt") / "options.ini", "[general]\r\nversion=0.9.6\r\n[keywords]\r\nx%4=y\r\n");
  world.store->FillProjectList();
  EXPECT_FALSE(world.store->ChangeProjectName("Defekt"));
  // rfind from position 0 checks that the file starts with the note.
  EXPECT_EQ(ReadFile(world.Folder("Defekt") / "options.ini").rfind(kNote, 0), 0u);
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages.back().kind, MessageKind::Error);
}

}  // namespace
}  // namespace pelmora
