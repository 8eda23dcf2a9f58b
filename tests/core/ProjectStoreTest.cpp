/*
 * Tests ProjectStore end to end on a scratch data folder set up by ProjectWorld, which also
 * records messages, log lines, queued answers, keyring entries and operation flags.
 * ChangeProjectName opens a project and Current() edits it. SaveProject or WriteProjectDocument
 * writes <name>/project.xml, and a fresh store from Restart reads it back. The tests fix the exact
 * text of a new document, lenient reading and in-memory upgrading of older layouts, and the
 * refusal of damaged files without ever writing over them. They also cover the backup made by each
 * save, keyring-held FTP passwords, and the rules for renaming, deleting and switching, which are
 * all refused while an operation runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "platform/FileContent.h"
#include "project/ProjectDocument.h"
#include "project/ProjectStore.h"

namespace pelmora {
namespace {

using testing::ProjectWorld;
using testing::ReadFile;
using testing::WriteFile;

// The exact text a new German project is saved as. It uses CRLF line ends and one-space indents,
// and holds every setting as an attribute or element. Defaults marked emptyWhenDefault are written
// empty, and there is no xml_sitemap element because that setting was never switched on.
const char* const kNewProjectDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<qnl version=\"1.3.2\">\r\n"
    " <options>\r\n"
    "  <website url=\"http://\" hd_src_dir=\"\" url_download=\"\" index=\"index.html\" no_xhtml=\"no\" "
    "no_dw_identifier=\"no\">\r\n"
    "   <filter>\r\n"
    "    <fileext></fileext>\r\n"
    "    <directories></directories>\r\n"
    "    <parameters allow=\"no\"></parameters>\r\n"
    "   </filter>\r\n"
    "  </website>\r\n"
    "  <local index=\"index.html\" fileext=\"html\" />\r\n"
    "  <doorway_options>\r\n"
    "   <filename word_sep_char=\"_-+,\" />\r\n"
    "   <sitemap title=\"\" rel_url=\"seiten_andere.html\" max_links=\"100\">\r\n"
    "    <html_link one_link=\"no\"></html_link>\r\n"
    "   </sitemap>\r\n"
    "   <img rel_url=\"img/dw_pixel.gif\" />\r\n"
    "   <css rel_url=\"dw_style.css\" />\r\n"
    "   <hidden_link only_in_index=\"no\" />\r\n"
    "   <doorway_pages>\r\n"
    "    <main fileext=\"html\" use_default_page=\"no\" />\r\n"
    "    <title></title>\r\n"
    "    <meta keywords=\"\" description=\"\" description_alt=\"\" use_dublin_core=\"yes\" dc_subject=\"\" "
    "dc_relation=\"\" />\r\n"
    "    <insert_text use=\"yes\">\r\n"
    "     <bodystart></bodystart>\r\n"
    "     <bodyend></bodyend>\r\n"
    "    </insert_text>\r\n"
    "    <img_alt add_transparent=\"yes\" use=\"yes\" replace=\"\" default=\"\" />\r\n"
    "    <localized char_encoding=\"\" country_code=\"\" language_code=\"\" />\r\n"
    "   </doorway_pages>\r\n"
    "  </doorway_options>\r\n"
    "  <ftp host=\"\" path=\"/\" user=\"\" password=\"\" password_save=\"no\" passive_mode=\"no\" "
    "connections=\"5\" />\r\n"
    " </options>\r\n"
    " <groups max_id=\"0\" />\r\n"
    " <keywords />\r\n"
    " <links_extern />\r\n"
    "</qnl>";

// Reads one setting of the store's current project as text, to keep the checks below short.
std::string Setting(ProjectStore& store, Setting id) { return store.Current().settings.Text(id); }

// A fresh name is labelled New. The first save writes kNewProjectDocument byte for byte, relabels
// the project Exists, adds it to the project list, and logs both the creation and the save in
// German.
TEST(ProjectStore, NewProjectIsWrittenWithEveryDefaultInItsPlace) {
  ProjectWorld world;
  ASSERT_TRUE(world.store->ChangeProjectName("Demo"));
  EXPECT_EQ(world.store->Current().label, ProjectLabel::New);
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Demo"))) << "opening alone creates no folder";
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_EQ(ReadFile(world.Folder("Demo") / "project.xml"), kNewProjectDocument);
  EXPECT_EQ(world.store->Current().label, ProjectLabel::Exists);
  EXPECT_TRUE(world.store->IsInProjectList("Demo"));
  EXPECT_TRUE(world.Logged("Projekt \"Demo\" wurde angelegt."));
  EXPECT_TRUE(world.Logged("Alle \xC4nderungen des Projekts \"Demo\" wurden gespeichert."));
}

// The XML sitemap settings came later: a project that never switched the
// sitemap on keeps its document as it was (see the test above); once written,
// they stay, also when switched off again.
TEST(ProjectStore, XmlSitemapSettingsAreWrittenOnceUsed) {
  // Switching XmlSitemapUse on before the first save makes the element appear. The reopened store
  // reads the default file name "sitemap.xml". After the setting is switched off and saved again,
  // the element is still written, now with use="no".
  ProjectWorld world;
  world.store->ChangeProjectName("Demo");
  world.store->Current().settings.SetBool(Setting::XmlSitemapUse, true);
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_NE(ReadFile(world.Folder("Demo") / "project.xml").find("<xml_sitemap use=\"yes\" />"), std::string::npos);

  auto again = world.Restart(UiLanguage::German);
  again->FillProjectList();
  ASSERT_TRUE(again->ChangeProjectName("Demo"));
  EXPECT_TRUE(again->Current().settings.Bool(Setting::XmlSitemapUse));
  EXPECT_EQ(again->Current().settings.Text(Setting::XmlSitemapFileName), "sitemap.xml");
  again->Current().settings.SetBool(Setting::XmlSitemapUse, false);
  again->Current().modified = true;
  ASSERT_TRUE(again->SaveProject());
  EXPECT_NE(ReadFile(world.Folder("Demo") / "project.xml").find("<xml_sitemap use=\"no\" />"), std::string::npos);
}

// The title and language code were stored empty as German defaults, so under English they come
// back as the English defaults. The sitemap file name was written in full and stays German. The
// page index root is labelled in English as well.
TEST(ProjectStore, DefaultsSavedUnderGermanShowTheEnglishDefaultsUnderEnglish) {
  ProjectWorld world;
  world.store->ChangeProjectName("Demo");
  world.store->SaveProject();
  auto english = world.Restart(UiLanguage::English);
  english->FillProjectList();
  ASSERT_TRUE(english->ChangeProjectName("Demo"));
  EXPECT_EQ(Setting(*english, Setting::SitemapTitle), "Other pages");
  EXPECT_EQ(Setting(*english, Setting::LanguageCode), "en");
  EXPECT_EQ(Setting(*english, Setting::SitemapFileName), "seiten_andere.html") << "stored, not a default";
  EXPECT_EQ(english->Current().pageIndex.NodeAt(english->Current().pageIndex.TopLevel().front()).text,
            "Root folder");
}

// Round trip of values that need escaping or keep their whitespace: CRLF, runs of spaces, &, < and
// >, markup in a group name, and non-ASCII bytes. Group ids, the counter, link labels and a
// non-numeric link max "x" come back unchanged.
TEST(ProjectStore, SettingsAndListsSurviveSavingAndOpening) {
  ProjectWorld world;
  world.store->ChangeProjectName("Shop");
  Project& project = world.store->Current();
  project.settings.SetText(Setting::WebsiteUrl, "http://shop.example/");
  project.settings.SetBool(Setting::FilterAllowParameters, true);
  project.settings.SetText(Setting::FilterDirectories, "cgi-bin\r\n  intern/");
  project.settings.SetText(Setting::DoorwayTitle, "%keyword% & <mehr>");
  project.settings.SetInt(Setting::SitemapMaxLinks, 250);
  KeywordEntry shoes{"Rote Schuhe", "index.html", "1 2", {}};
  shoes.SetPlaceholder("farbe", "rot\r\n  und  gr\xFCn");
  project.keywords = {shoes, {"M\xFCller & S\xF6hne", "", "", {}}};
  project.groups = {{"<b>Gruppe</b>\r\n  eins", 1}, {"zwei", 2}};
  project.groupCounter = 2;
  project.links = {{"http://a.example/", "Partner A", "3"}, {"http://b.example/", "http://b.example/", "x"}};
  ASSERT_TRUE(world.store->SaveProject());

  auto again = world.Restart(UiLanguage::German);
  again->FillProjectList();
  ASSERT_TRUE(again->ChangeProjectName("Shop"));
  const Project& reread = again->Current();
  EXPECT_EQ(reread.label, ProjectLabel::Exists);
  EXPECT_TRUE(reread.settings.Bool(Setting::FilterAllowParameters)) << "version 1.3.2 is not upgraded";
  EXPECT_EQ(reread.settings.Text(Setting::FilterDirectories), "cgi-bin\r\n  intern/");
  EXPECT_EQ(reread.settings.Text(Setting::DoorwayTitle), "%keyword% & <mehr>");
  EXPECT_EQ(reread.settings.Int(Setting::SitemapMaxLinks), 250);
  ASSERT_EQ(reread.keywords.size(), 2u);
  EXPECT_EQ(reread.keywords[0].keyword, "Rote Schuhe");
  EXPECT_EQ(reread.keywords[0].relUrl, "index.html");
  EXPECT_EQ(reread.keywords[0].groups, "1 2");
  ASSERT_EQ(reread.keywords[0].placeholders.size(), 1u);
  EXPECT_EQ(reread.keywords[0].placeholders[0].value, "rot\r\n  und  gr\xFCn");
  EXPECT_EQ(reread.keywords[1].keyword, "M\xFCller & S\xF6hne");
  ASSERT_EQ(reread.groups.size(), 2u);
  EXPECT_EQ(reread.groups[0].text, "<b>Gruppe</b>\r\n  eins");
  EXPECT_EQ(reread.groups[1].id, 2);
  EXPECT_EQ(reread.groupCounter, 2);
  ASSERT_EQ(reread.links.size(), 2u);
  EXPECT_EQ(reread.links[0].label, "Partner A");
  EXPECT_EQ(reread.links[1].max, "x");
}

// Each value holds "]]>", so the writer must split it across CDATA sections; the saved file shows
// "//]]]]><![CDATA[>" where the script's closing marker was. Each of the two rounds reopens the
// project and saves it again. Equal values in round two show that a split section reads back to
// the same text after a second save, and the doorway record's upload attribute survives as well.
TEST(ProjectStore, ValuesHoldingTheCDataEndSurviveTwoSaves) {
  const std::string script = "<script type=\"text/javascript\">\r\n//<![CDATA[\r\nx();\r\n//]]>\r\n</script>";
  ProjectWorld world;
  world.store->ChangeProjectName("Xhtml");
  Project& project = world.store->Current();
  project.settings.SetText(Setting::InsertTextBodyStart, script + script);
  project.settings.SetText(Setting::InsertTextBodyEnd, "]]>end");
  project.settings.SetText(Setting::SitemapLinkHtml, "<a href=\"%url%\">x</a>]]>");
  project.settings.SetText(Setting::FilterDirectories, "a]]>b\r\nc");
  KeywordEntry first{"Erstes", "a.html", "1", {}};
  first.SetPlaceholder("code", "]]>");
  project.keywords = {first, {"Zweites", "b.html", "", {}}};
  project.groups = {{"]]>" + script, 1}};
  project.groupCounter = 1;
  project.DoorwayFiles().Append("erstes.html").Attrs().Set("upload", "2007-09-18 14:03:59");
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_NE(ReadFile(world.Folder("Xhtml") / "project.xml").find("//]]]]><![CDATA[>"), std::string::npos);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto again = world.Restart(UiLanguage::German);
    again->FillProjectList();
    ASSERT_TRUE(again->ChangeProjectName("Xhtml"));
    Project& reread = again->Current();
    EXPECT_EQ(reread.settings.Text(Setting::InsertTextBodyStart), script + script);
    EXPECT_EQ(reread.settings.Text(Setting::InsertTextBodyEnd), "]]>end");
    EXPECT_EQ(reread.settings.Text(Setting::SitemapLinkHtml), "<a href=\"%url%\">x</a>]]>");
    EXPECT_EQ(reread.settings.Text(Setting::FilterDirectories), "a]]>b\r\nc");
    ASSERT_EQ(reread.keywords.size(), 2u);
    ASSERT_EQ(reread.keywords[0].placeholders.size(), 1u);
    EXPECT_EQ(reread.keywords[0].placeholders[0].value, "]]>");
    EXPECT_EQ(reread.keywords[1].keyword, "Zweites");
    ASSERT_EQ(reread.groups.size(), 1u);
    EXPECT_EQ(reread.groups[0].text, "]]>" + script);
    ASSERT_EQ(reread.DoorwayFiles().Count(), 1u);
    EXPECT_EQ(reread.DoorwayFiles().Records()[0]->Attrs().Get("upload"), "2007-09-18 14:03:59");
    EXPECT_TRUE(world.ui.messages.empty()) << "no read error";
    ASSERT_TRUE(again->SaveProject());
  }
}

// A minimal hand-written file: max_links 5 and connections "viele" fall back to 100 and 5, missing
// attributes take their defaults, and max_id "zwei" gives a counter of 0. Keyword text is trimmed,
// a placeholder of only spaces is dropped, " 1 " becomes "1", and a link without a label uses its
// URL. Reading alone leaves modified false.
TEST(ProjectStore, HandWrittenDocumentIsReadByTheLenientRules) {
  ProjectWorld world;
  WriteFile(
      world.Folder("Alt") / "project.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
      "<qnl version=\"1.3.2\"><options><doorway_options><sitemap max_links=\"5\" /></doorway_options>"
      "<ftp connections=\"viele\" /></options>"
      "<groups max_id=\"zwei\"><group id=\"4\"><![CDATA[G]]></group></groups>"
      "<keywords><keyword rel_url=\"a.html\">  Wort  <tpl_placeholder id=\"leer\"><![CDATA[  ]]>"
      "</tpl_placeholder><tpl_placeholder id=\"x\"><![CDATA[ 1 ]]></tpl_placeholder></keyword></keywords>"
      "<links_extern><link url=\"http://l.example/\" max=\"2\" /></links_extern></qnl>");
  world.store->FillProjectList();
  ASSERT_TRUE(world.store->ChangeProjectName("Alt"));
  const Project& project = world.store->Current();
  EXPECT_EQ(project.settings.Int(Setting::SitemapMaxLinks), 100);
  EXPECT_EQ(project.settings.Int(Setting::FtpConnections), 5);
  EXPECT_EQ(project.settings.Text(Setting::WebsiteIndexFile), "index.html");
  EXPECT_EQ(project.groupCounter, 0);
  ASSERT_EQ(project.keywords.size(), 1u);
  EXPECT_EQ(project.keywords[0].keyword, "Wort");
  ASSERT_EQ(project.keywords[0].placeholders.size(), 1u) << "an empty placeholder is dropped";
  EXPECT_EQ(project.keywords[0].placeholders[0].value, "1");
  ASSERT_EQ(project.links.size(), 1u);
  EXPECT_EQ(project.links[0].label, "http://l.example/");
  EXPECT_FALSE(project.modified);
}

// Each case gives a document, the version after the in-memory upgrade, and the settings that
// result. With no version, website fileext and parameter="yes" end up as the filter's extensions
// and allow. A 0.9.9 document also ends at 1.1.3, with "sitemap_alternativ.html" and the default
// extension list. Only documents upgraded to 1.1.3 gain a filter/directories element.
TEST(ProjectStore, DocumentsOfOlderLayoutsAreUpgradedInMemory) {
  struct Case {
    const char* document;
    const char* expectedVersion;
    const char* sitemapFile;
    const char* extensions;
    bool allow;
  };
  const Case cases[] = {
      // No version: counts as 1.0.1, so only the step to 1.1.3 runs.
      {"<qnl><options><website url=\"http://x/\" fileext=\"htm;html\" parameter=\"yes\" /></options></qnl>",
       "1.1.3", "seiten_andere.html", "htm;html", true},
      {"<qnl version=\"0.9.9\"><options><doorway_options><sitemap title=\"S\" "
       "/></doorway_options></options></qnl>",
       "1.1.3", "sitemap_alternativ.html", "htm;html;php;php3;php4;php5;phtml;asp;cgi;jsp", false},
      {"<qnl version=\"1.3.2\"><options><website><filter><parameters allow=\"yes\" /></filter></website>"
       "</options></qnl>",
       "1.3.2", "seiten_andere.html", "htm;html;php;php3;php4;php5;phtml;asp;cgi;jsp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    ProjectWorld world;
    WriteFile(world.Folder("P") / "project.xml", c.document);
    const std::string before = ReadFile(world.Folder("P") / "project.xml");
    ASSERT_TRUE(world.store->ChangeProjectName("P"));
    Project& project = world.store->Current();
    EXPECT_EQ(project.Root().Attrs().Get("version"), c.expectedVersion);
    EXPECT_EQ(project.settings.Text(Setting::SitemapFileName), c.sitemapFile);
    EXPECT_EQ(project.settings.Text(Setting::FilterFileExtensions), c.extensions);
    EXPECT_EQ(project.settings.Bool(Setting::FilterAllowParameters), c.allow);
    EXPECT_EQ(FindElementPath(project.Root(), "options/website/filter/directories") != nullptr,
              std::string(c.expectedVersion) == "1.1.3");
    EXPECT_EQ(ReadFile(world.Folder("P") / "project.xml"), before) << "the file changes only when written";
  }
}

// A damaged project.xml is refused as a whole: going on with the part that
// was read would let the next save replace the file with it.
TEST(ProjectStore, DamagedDocumentIsRefusedAndNeverWrittenOver) {
  ProjectWorld world;
  world.store->ChangeProjectName("Gut");
  world.store->Current().settings.SetText(Setting::WebsiteUrl, "http://gut.example/");
  world.store->Current().keywords.push_back({"Hotel Berlin", "", "", {}});
  ASSERT_TRUE(world.store->SaveProject());
  const std::string saved = ReadFile(world.Folder("Gut") / "project.xml");
  ASSERT_GT(saved.size(), 1000u);
  std::string random;
  // A fixed formula gives 3000 bytes, so the damaged input is the same on every run.
  for (unsigned i = 0; i < 3000; ++i) random += static_cast<char>((i * 7919u + (i >> 3) * 104729u) % 256u);
  struct Case {
    std::string document;
    std::string position;  // as the message names it
  };
  const Case cases[] = {
      {saved.substr(0, 700), "(Byte 700)"},  // cut off inside the elements
      {saved.substr(0, saved.size() - 1), "(Byte " + std::to_string(saved.size() - 1) + ")"},  // "</qnl"
      {"", "Zeile 1, Spalte 1 (Byte 0)"},
      {"<qnl version=\"1.3.2\"><options><website url=\"http://x.example/\" /></options><keywords></qnl>",
       "Zeile 1, Spalte 86 (Byte 85)"},
      {random, "Zeile "},
  };
  // Each damaged file is opened in a new world, so exactly one message is expected. The expected
  // position is searched for as part of that message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document.substr(0, 60));
    ProjectWorld damaged;
    const std::filesystem::path file = damaged.Folder("Kaputt") / "project.xml";
    WriteFile(file, c.document);
    damaged.store->FillProjectList();
    EXPECT_FALSE(damaged.store->ChangeProjectName("Kaputt"));
    ASSERT_EQ(damaged.ui.messages.size(), 1u);
    const MessageRequest& message = damaged.ui.messages[0];
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_NE(message.text.find("Fehler: Die Projektdatei \"" + TextFromNativePath(file) +
                                "\" ist besch\xE4" "digt oder unvollst\xE4ndig und wurde nicht geladen."),
              std::string::npos)
        << message.text;
    EXPECT_NE(message.text.find(c.position), std::string::npos) << message.text;
    // This world never saved the project, so no backup exists for the message to name.
    EXPECT_EQ(message.text.find("Sicherung"), std::string::npos) << "there is no backup yet";
    EXPECT_TRUE(damaged.Logged("Fehlertext: "));
    EXPECT_FALSE(damaged.Logged("wurde geladen."));
    EXPECT_EQ(damaged.store->Current().label, ProjectLabel::Exists);

    // Neither a save nor an operation writes over the file.
    damaged.store->Current().settings.SetText(Setting::WebsiteUrl, "http://neu.example/");
    damaged.store->Current().modified = true;
    EXPECT_FALSE(damaged.store->SaveProject());
    EXPECT_THROW(damaged.store->WriteProjectDocument(), EProjectError);
    EXPECT_FALSE(damaged.store->CheckWebsiteAddress());
    EXPECT_EQ(ReadFile(file), c.document);
    EXPECT_FALSE(std::filesystem::exists(damaged.Folder("Kaputt") / "project.xml.bak"));

    // Another project opens and saves as ever.
    damaged.ui.QueueAnswer(ButtonResult::Yes);  // the unsaved changes of the refused one
    EXPECT_TRUE(damaged.store->ChangeProjectName("Neu"));
    EXPECT_TRUE(damaged.store->SaveProject());
    EXPECT_EQ(ReadFile(file), c.document);
  }
}

// The first save replaces nothing, so no .bak exists yet. Each later save first keeps the previous
// file as project.xml.bak: after the second and third saves the backup holds the first and second
// documents.
TEST(ProjectStore, EverySaveKeepsThePreviousDocumentAsBackup) {
  ProjectWorld world;
  const std::filesystem::path file = world.Folder("Demo") / "project.xml";
  const std::filesystem::path backup = world.Folder("Demo") / "project.xml.bak";
  world.store->ChangeProjectName("Demo");
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_FALSE(std::filesystem::exists(backup)) << "nothing was replaced";
  const std::string first = ReadFile(file);
  world.store->Current().settings.SetText(Setting::FtpHost, "ftp.demo.example");
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_EQ(ReadFile(backup), first);
  const std::string second = ReadFile(file);
  EXPECT_NE(second, first);
  ASSERT_TRUE(world.store->SaveProject());
  EXPECT_EQ(ReadFile(backup), second);

  // Damaged later on: the refusal points to the backup.
  WriteFile(file, second.substr(0, 300));
  auto again = world.Restart(UiLanguage::German);
  again->FillProjectList();
  // world.ui is still shared after Restart, so older messages are cleared and only the refusal is
  // counted.
  world.ui.messages.clear();
  EXPECT_FALSE(again->ChangeProjectName("Demo"));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_NE(world.ui.messages[0].text.find("Die vorherige Fassung der Projektdatei liegt als Sicherung in \"" +
                                           TextFromNativePath(backup) + "\"."),
            std::string::npos)
      << world.ui.messages[0].text;
  EXPECT_FALSE(again->SaveProject());
  EXPECT_EQ(ReadFile(backup), second) << "the backup is left alone too";
}

// The <x> elements nest far deeper than the 1000-level limit. Worked position: the 21-byte root
// tag plus 999 × 3 bytes of "<x>" gives byte 3018 (column 3019). Reading stops at the element that
// would be level 1001, counting <qnl>. A forced save then leaves the file size unchanged.
TEST(ProjectStore, DeeplyNestedDocumentIsRefusedBeforeItCanBeWrittenBack) {
  ProjectWorld world;
  std::string document = "<qnl version=\"1.3.2\">";
  for (int i = 0; i < 200'000; ++i) document += "<x>";
  for (int i = 0; i < 200'000; ++i) document += "</x>";
  document += "</qnl>";
  const std::filesystem::path file = world.Folder("Tief") / "project.xml";
  WriteFile(file, document);
  world.store->FillProjectList();
  EXPECT_FALSE(world.store->ChangeProjectName("Tief"));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_NE(world.ui.messages[0].text.find("Die Elemente sind zu tief verschachtelt (mehr als 1000 Ebenen)."),
            std::string::npos);
  EXPECT_NE(world.ui.messages[0].text.find("Zeile 1, Spalte 3019 (Byte 3018)"), std::string::npos)
      << world.ui.messages[0].text;
  world.store->Current().modified = true;
  EXPECT_FALSE(world.store->SaveProject());
  EXPECT_EQ(std::filesystem::file_size(file), document.size());
}

// files.dat is overwritten with stale text, and the two pages are recorded before the write. The
// reopened store rebuilds both index files from the download records. files.dat lists the root
// label, then tab-indented folders and names with the query kept in the name. file_titles.dat has
// one line per tree line, empty where a page has no title. The stored rel_fn uses a backslash.
TEST(ProjectStore, MissingTitleFileRebuildsThePageIndexFromTheRecords) {
  ProjectWorld world;
  world.store->ChangeProjectName("Web");
  Project& project = world.store->Current();
  project.settings.SetText(Setting::WebsiteUrl, "http://web.example/");
  world.store->SaveProject();
  RecordDownloadedPage(project, "http://web.example/", "Start", project.WwwFolder() / "index.html");
  RecordDownloadedPage(project, "http://web.example/docs/?p=1", "",
                       project.WwwFolder() / "docs" / "index_p1.html");
  world.store->WriteProjectDocument();
  WriteFile(world.Folder("Web") / "files.dat", "stale\r\n");

  auto again = world.Restart(UiLanguage::German);
  ASSERT_TRUE(again->ChangeProjectName("Web"));
  EXPECT_EQ(ReadFile(world.Folder("Web") / "files.dat"),
            "Wurzelverzeichnis\r\n\tdocs\r\n\t\tindex.html?p=1\r\n\tindex.html\r\n");
  EXPECT_EQ(ReadFile(world.Folder("Web") / "file_titles.dat"), "\r\n\r\n\r\nStart\r\n");
  TXMLElementClass* page = again->Current().DownloadedPages().Find("docs/index.html?p=1");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Attrs().Get("rel_fn"), "docs\\index_p1.html");
  EXPECT_EQ(page->Attrs().IndexOf("title"), -1) << "no title, no attribute";
}

// Inside the ScopedWriteFailure scope the save fails. The old file stays, modified stays true, an
// error is shown, and no success line is logged.
TEST(ProjectStore, FailedWriteKeepsTheOldFileAndTheUnsavedFlag) {
  ProjectWorld world;
  world.store->ChangeProjectName("Demo");
  world.store->SaveProject();
  const std::string before = ReadFile(world.Folder("Demo") / "project.xml");
  world.store->Current().settings.SetText(Setting::WebsiteUrl, "http://neu.example/");
  world.store->Current().modified = true;
  {
    ScopedWriteFailure failure;
    EXPECT_FALSE(world.store->SaveProject());
  }
  EXPECT_EQ(ReadFile(world.Folder("Demo") / "project.xml"), before);
  EXPECT_TRUE(world.store->Current().modified);
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages.back().kind, MessageKind::Error);
  EXPECT_FALSE(world.Logged("wurden gespeichert.\r")) << "no success line for the failed write";
}

// Switching with unsaved changes asks a Yes/No question. The queued Yes saves A before B opens,
// and the dialog folder moves to B's folder.
TEST(ProjectStore, UnsavedChangesAreOfferedForSavingBeforeAnotherProjectOpens) {
  ProjectWorld world;
  world.store->ChangeProjectName("A");
  world.store->Current().settings.SetText(Setting::FtpHost, "ftp.a.example");
  world.store->Current().modified = true;
  world.ui.QueueAnswer(ButtonResult::Yes);
  world.store->ChangeProjectName("B");
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_NE(ReadFile(world.Folder("A") / "project.xml").find("ftp.a.example"), std::string::npos);
  EXPECT_EQ(world.dialogFlags.Folder(), world.Folder("B") / "");
  EXPECT_FALSE(world.store->Current().modified);
}

// With saving on and a keyring, the file holds only a reference in the password attribute, and the
// reopened project gets the password back through it. Switching saving off removes the keyring
// entry and writes an empty attribute.
TEST(ProjectStore, SavedPasswordGoesToTheKeyringAndOnlyItsReferenceToTheFile) {
  ProjectWorld world;
  world.store->ChangeProjectName("Ftp");
  Project& project = world.store->Current();
  project.settings.SetText(Setting::FtpPassword, "geh\xE4im");
  project.settings.SetBool(Setting::FtpPasswordSave, true);
  ASSERT_TRUE(world.store->SaveProject());
  const std::string file = ReadFile(world.Folder("Ftp") / "project.xml");
  EXPECT_EQ(file.find("geh"), std::string::npos);
  EXPECT_TRUE(IsSecretReference(project.passwordReference));
  EXPECT_NE(file.find("password=\"" + project.passwordReference + "\""), std::string::npos);
  EXPECT_EQ(world.secrets.Count(), 1u);

  auto again = world.Restart(UiLanguage::German);
  again->ChangeProjectName("Ftp");
  EXPECT_EQ(again->Current().settings.Text(Setting::FtpPassword), "geh\xE4im");

  again->Current().settings.SetBool(Setting::FtpPasswordSave, false);
  again->SaveProject();
  EXPECT_EQ(world.secrets.Count(), 0u);
  EXPECT_NE(ReadFile(world.Folder("Ftp") / "project.xml").find("password=\"\""), std::string::npos);
}

// A password found in clear text is used as read. The next save moves it into the keyring under
// the project's reference and removes it from the file.
TEST(ProjectStore, ClearTextPasswordOfAnOldFileIsUsedAndMovedAtTheNextSave) {
  ProjectWorld world;
  WriteFile(
      world.Folder("Alt") / "project.xml",
      "<qnl version=\"1.3.2\"><options><ftp password=\"klartext\" password_save=\"yes\" /></options></qnl>");
  world.store->ChangeProjectName("Alt");
  EXPECT_EQ(Setting(*world.store, Setting::FtpPassword), "klartext");
  world.store->SaveProject();
  EXPECT_EQ(ReadFile(world.Folder("Alt") / "project.xml").find("klartext"), std::string::npos);
  EXPECT_EQ(world.secrets.Lookup(world.store->Current().passwordReference), "klartext");
}

// Without a keyring the save still succeeds, but it writes an empty password and shows a warning.
TEST(ProjectStore, WithoutAKeyringThePasswordIsNotSavedAtAll) {
  ProjectWorld world;
  world.secrets.SetAvailable(false);
  world.store->ChangeProjectName("Ftp");
  world.store->Current().settings.SetText(Setting::FtpPassword, "geheim");
  world.store->Current().settings.SetBool(Setting::FtpPasswordSave, true);
  ASSERT_TRUE(world.store->SaveProject());
  const std::string file = ReadFile(world.Folder("Ftp") / "project.xml");
  EXPECT_EQ(file.find("geheim"), std::string::npos);
  EXPECT_NE(file.find("password=\"\""), std::string::npos);
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_EQ(world.ui.messages.back().kind, MessageKind::Warning);
  EXPECT_EQ(Setting(*world.store, Setting::FtpPassword), "geheim") << "still usable in this session";
}

// Names made only of dots are refused without switching: the project stays New and saving is
// refused. "..../" loses its slash and is still only dots. Neither the data folder nor its parent
// gains a project.xml, and options.ini is untouched. A name with forbidden characters is cleaned
// to "abc" as in the name tests.
TEST(ProjectStore, NamesOfDotsOnlyTouchNothingOnDisk) {
  ProjectWorld world;
  WriteFile(world.dataFolder / "options.ini", "[general]\r\nversion=0.9.3\r\n");
  for (const char* name : {".", "..", "..../"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(world.store->ChangeProjectName(name));
    EXPECT_EQ(world.store->Current().label, ProjectLabel::New);
    EXPECT_FALSE(world.store->SaveProject());
  }
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder / "project.xml"));
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder.parent_path() / "project.xml"));
  EXPECT_EQ(ReadFile(world.dataFolder / "options.ini"), "[general]\r\nversion=0.9.3\r\n");
  world.store->ChangeProjectName("a/b?c");
  EXPECT_EQ(world.store->ProjectName(), "abc");
}

// Four renames are refused, each with one error while Alt stays in place: a backslash, a path
// leaving the data folder, "..", and the name of an existing project. The message lists the
// forbidden characters. The accepted rename saves the pending change through the queued Yes, moves
// the folder, and keeps the unsaved FTP host. Renaming to the current name returns false.
TEST(ProjectStore, RenameMovesTheFolderAndRefusesNamesOutsideTheDataFolder) {
  ProjectWorld world;
  for (const char* name : {"Alt", "Belegt"}) {
    world.store->ChangeProjectName(name);
    world.store->SaveProject();
  }
  world.store->ChangeProjectName("Alt");
  world.store->Current().settings.SetText(Setting::FtpHost, "unsaved.example");
  world.store->Current().modified = true;

  for (const char* refused : {"a\\b", "../weg", "..", "Belegt"}) {
    SCOPED_TRACE(refused);
    world.ui.messages.clear();
    EXPECT_FALSE(world.store->RenameProject(refused));
    ASSERT_EQ(world.ui.messages.size(), 1u);
    EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(std::filesystem::exists(world.Folder("Alt") / "project.xml"));
  }
  EXPECT_NE(world.ui.messages[0].text.find("ung\xFCltige Zeichen:\r\n\r\n\t\\ / : * ? \" < > |"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder.parent_path() / "weg"));

  world.ui.QueueAnswer(ButtonResult::Yes);  // save the unsaved change while reopening
  ASSERT_TRUE(world.store->RenameProject("Neu"));
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Alt")));
  EXPECT_EQ(world.store->ProjectName(), "Neu");
  EXPECT_EQ(world.store->ProjectList(), (std::vector<std::string>{"Belegt", "Neu"}));
  EXPECT_EQ(Setting(*world.store, Setting::FtpHost), "unsaved.example");
  EXPECT_TRUE(world.Logged("Fertig."));
  EXPECT_FALSE(world.store->RenameProject("Neu")) << "the same name does nothing";
}

// Deleting offers three custom buttons, and the third is both the safe answer and a cancel that
// keeps the folder. The second button removes the folder even with unsaved changes. The first
// remaining project then opens with the label Exists.
TEST(ProjectStore, DeleteAsksThreeWaysAndOpensTheFirstRemainingProject) {
  ProjectWorld world;
  for (const char* name : {"Erster", "Zweiter"}) {
    world.store->ChangeProjectName(name);
    world.store->SaveProject();
  }
  world.ui.QueueAnswer(CustomButton(2));
  EXPECT_FALSE(world.store->AskAndDeleteProject());
  EXPECT_TRUE(std::filesystem::exists(world.Folder("Zweiter")));
  const MessageRequest& question = world.ui.messages.back();
  EXPECT_EQ(question.customCaptions,
            (std::vector<std::string>{"In Papierkorb", "Endg\xFCltig entfernen", "Abbrechen"}));
  EXPECT_EQ(SafeAnswerOf(question), CustomButton(2));

  world.store->Current().modified = true;
  world.ui.QueueAnswer(CustomButton(1));
  EXPECT_TRUE(world.store->AskAndDeleteProject());
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Zweiter")));
  EXPECT_EQ(world.store->ProjectList(), std::vector<std::string>{"Erster"});
  EXPECT_EQ(world.store->ProjectName(), "Erster");
  EXPECT_EQ(world.store->Current().label, ProjectLabel::Exists);
  EXPECT_TRUE(world.Logged("Entferne Projektverzeichnis"));
}

TEST(ProjectStore, WebsiteAddressCheck) {
  struct Case {
    const char* url;
    bool valid;
    const char* after;
  };
  for (const Case& c :
       {Case{"", false, ""}, Case{"http://", false, "http://"},
        Case{"http://x.example", true, "http://x.example/"}, Case{"http:/", true, "http:/"}}) {
    SCOPED_TRACE(c.url);
    ProjectWorld world;
    world.store->Current().settings.SetText(Setting::WebsiteUrl, c.url);
    EXPECT_EQ(world.store->CheckWebsiteAddress(), c.valid);
    EXPECT_EQ(Setting(*world.store, Setting::WebsiteUrl), c.after);
    EXPECT_EQ(world.ui.messages.size(), c.valid ? 0u : 1u);
  }
}

// In both cases the new id is greater than the counter and than every id in use. A counter of 127
// with id 127 gives 128 and then 129. A counter of -128 with ids 120 and 3 gives 121, which the
// save writes as max_id.
TEST(ProjectStore, GroupNumbersStayUniquePast127) {
  ProjectWorld world;
  world.store->ChangeProjectName("G");
  Project& project = world.store->Current();
  project.groupCounter = 127;
  project.groups = {{"a", 127}};
  EXPECT_EQ(project.NewGroupId(), 128);
  EXPECT_EQ(project.NewGroupId(), 129);
  // A counter that an older version let wrap around still hands out fresh numbers.
  project.groupCounter = -128;
  project.groups = {{"a", 120}, {"b", 3}};
  EXPECT_EQ(project.NewGroupId(), 121);
  world.store->SaveProject();
  EXPECT_NE(ReadFile(world.Folder("G") / "project.xml").find("<groups max_id=\"121\">"), std::string::npos);
}

// While OperationRunning is set, each way to switch, rename or delete fails with one error and
// asks no question, and the same text is logged. No input prompt opens, and the project, its
// unsaved flag and its files stay as they were. Once the flag is cleared, switching works, and the
// queued No drops the unsaved change.
TEST(ProjectStore, SwitchRenameAndDeleteAreRefusedWhileAnOperationRuns) {
  ProjectWorld world;
  for (const char* name : {"Erster", "Zweiter"}) {
    world.store->ChangeProjectName(name);
    world.store->SaveProject();
  }
  world.store->Current().modified = true;
  world.flags.OperationRunning = true;  // an upload's workers use the open document
  struct Attempt {
    const char* action;
    std::function<bool()> run;
  };
  const std::vector<Attempt> attempts = {
      {"gewechselt", [&] { return world.store->ChangeProjectName("Erster"); }},
      {"gewechselt", [&] { return world.store->OpenProject(); }},
      {"umbenannt", [&] { return world.store->AskAndRenameProject(); }},
      {"umbenannt", [&] { return world.store->RenameProject("Dritter"); }},
      {"gel\xF6scht", [&] { return world.store->AskAndDeleteProject(); }},
      {"gel\xF6scht", [&] { return world.store->DeleteProjectFolder(false); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.action);
    world.ui.messages.clear();
    EXPECT_FALSE(attempt.run());
    ASSERT_EQ(world.ui.messages.size(), 1u) << "no question is asked, only the refusal shown";
    EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(world.ui.messages[0].text, std::string("Fehler: Das Projekt kann nicht ") + attempt.action +
                                             " werden, solange ein Vorgang l\xE4uft (z. B. der Upload). Bitte "
                                             "warten Sie, bis er beendet ist, oder brechen Sie ihn ab.");
    EXPECT_TRUE(world.Logged(world.ui.messages[0].text));
  }
  EXPECT_TRUE(world.ui.inputPrompts.empty());
  EXPECT_EQ(world.store->ProjectName(), "Zweiter");
  EXPECT_EQ(world.store->Current().name, "Zweiter");
  EXPECT_TRUE(world.store->Current().modified) << "the unsaved changes stay in memory";
  EXPECT_TRUE(std::filesystem::exists(world.Folder("Zweiter") / "project.xml"));
  EXPECT_FALSE(std::filesystem::exists(world.Folder("Dritter")));

  world.flags.OperationRunning = false;
  world.ui.QueueAnswer(ButtonResult::No);
  EXPECT_TRUE(world.store->ChangeProjectName("Erster"));
  EXPECT_EQ(world.store->Current().name, "Erster");
}

// CheckWebsiteAddress announces the slash it appends once. A second check has nothing left to
// change and announces nothing.
TEST(ProjectStore, TheAddressCheckAnnouncesTheSlashItAppends) {
  ProjectWorld world;
  std::vector<pelmora::Setting> heard;
  world.store->Current().settings.SetText(Setting::WebsiteUrl, "http://x.example");
  world.store->Current().settings.SetChangeListener([&](pelmora::Setting id) { heard.push_back(id); });
  EXPECT_TRUE(world.store->CheckWebsiteAddress());
  EXPECT_EQ(heard, std::vector<pelmora::Setting>{Setting::WebsiteUrl});
  EXPECT_TRUE(world.store->CheckWebsiteAddress());
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace pelmora
