/*
 * Checks the project preferences form. Load copies the project's settings and template texts into
 * editable fields. Apply writes them back with trimming, clamping and a log report, while
 * RestoreDefaults refills only the fields. The fixture wraps Load and Apply around the
 * GenerationWorld project and data folder, so each test edits one project in place and a reload
 * sees what an earlier Apply wrote. A template field holds the project's own copy when one exists
 * and otherwise the program's template, and Apply writes or deletes that copy by comparing the
 * two. The XML sitemap name is checked by XmlSitemapFileNameProblem and by Refusal before Apply.
 */
#include "generation/ProjectPreferencesForm.h"

#include <gtest/gtest.h>

#include "generation/GenerationWorld.h"
#include "project/ProjectSettings.h"

namespace pelmora {
namespace {

using testing::ReadFile;
using testing::WriteFile;
using enum Setting;
namespace fs = std::filesystem;

class ProjectPreferencesFormTest : public ::testing::Test, protected testing::GenerationWorld {
 protected:
  // Path of a file in the project's own folder, where Apply writes the project copies of
  // templates.
  fs::path Own(const char* name) { return project().folder / name; }
  // Each Load reads the current project and data folder again, so a form loaded after Apply shows
  // the applied values and files.
  ProjectPreferencesForm Load() { return ProjectPreferencesForm::Load(project(), dataFolder); }
  // Apply needs the data folder to compare template texts with the program's copies, and the log
  // for its report.
  void Apply(const ProjectPreferencesForm& form) { form.Apply(project(), dataFolder, log); }
};

// Three check boxes show negated settings: a stored false appears checked, and Apply stores the
// inverse of each box; untouched text fields start at their defaults.
TEST_F(ProjectPreferencesFormTest, CheckBoxesShowTheNegatedSettingsAndAreStoredInverted) {
  project().settings.SetBool(InsertTextUse, false);
  ProjectPreferencesForm form = Load();
  EXPECT_TRUE(form.noInsertText);
  EXPECT_FALSE(form.noImgAlt);
  EXPECT_FALSE(form.noAddImgAlt);
  EXPECT_EQ(form.dwTitle, "%keyword%");
  EXPECT_EQ(form.fnSepChar, "_-+,");

  // Each box is set opposite to how it was loaded, so each of the three settings must flip on
  // Apply.
  form.noInsertText = false;
  form.noImgAlt = true;
  form.noAddImgAlt = true;
  Apply(form);
  EXPECT_TRUE(project().settings.Bool(InsertTextUse));
  EXPECT_FALSE(project().settings.Bool(ImgAltUse));
  EXPECT_FALSE(project().settings.Bool(ImgAltAddTransparent));
}

// Apply trims whitespace and line breaks at both ends of the two body texts, while single-line
// fields are kept as typed.
TEST_F(ProjectPreferencesFormTest, OkTrimsTheBodyTextsRestoresAnEmptySeparatorFieldAndLogs) {
  project().modified = false;
  ProjectPreferencesForm form = Load();
  form.textBodystart = "\r\n\t <p>Start</p> \r\n";
  form.textBodyend = "  <p>Ende</p>\r\n\r\n";
  // An emptied separator field is saved as the default _-+, rather than as an empty setting.
  form.fnSepChar = "";
  // Codes longer than two letters are cut to their first two: chx becomes ch and frz becomes fr.
  form.laendercode = "chx";
  form.sprachcode = "frz";
  // The test expects a link limit of 5 to be stored as 10.
  form.sitemapMaxLinks = 5;
  form.doorwayUseDefaultPage = true;
  form.dwTitle = " %keyword% ";  // single-line fields are taken as they stand
  Apply(form);

  const ProjectSettings& s = project().settings;
  EXPECT_EQ(s.Text(InsertTextBodyStart), "<p>Start</p>");
  EXPECT_EQ(s.Text(InsertTextBodyEnd), "<p>Ende</p>");
  EXPECT_EQ(s.Text(FileNameSeparators), "_-+,");
  EXPECT_EQ(s.Text(CountryCode), "ch");
  EXPECT_EQ(s.Text(LanguageCode), "fr");
  EXPECT_EQ(s.Int(SitemapMaxLinks), 10);
  EXPECT_TRUE(s.Bool(DoorwayUseDefaultPage));
  EXPECT_EQ(s.Text(DoorwayTitle), " %keyword% ");
  // Apply sets the modified flag and ends its report with the confirmation line followed by an
  // empty line, hence the check of the last two lines.
  EXPECT_TRUE(project().modified);
  const auto& lines = log.WindowLines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_NE(lines[lines.size() - 2].find("Erweiterte Einstellungen des Projekts wurden \xFC" "bernommen."),
            std::string::npos);
  EXPECT_EQ(lines.back(), "");
}

TEST_F(ProjectPreferencesFormTest, TemplatesAreTheProjectsCopyOrTheProgramsAndOkWritesOrDeletesByComparison) {
  ProjectPreferencesForm form = Load();
  // With no project copy yet, the sitemap field shows the program's template from the data folder.
  EXPECT_EQ(form.sitemapPage, testing::kTestSitemapTemplate);

  // Unchanged texts touch no file.
  Apply(form);
  EXPECT_FALSE(fs::exists(Own("sitemap.tpl")));
  EXPECT_FALSE(fs::exists(Own("default_doorwaypage.tpl")));

  // Texts that differ from the program's templates are written as project copies in the project
  // folder.
  form.sitemapPage = "<html>own sitemap</html>";
  form.defDwPage = "<html>own page</html>";
  Apply(form);
  EXPECT_EQ(ReadFile(Own("sitemap.tpl")), "<html>own sitemap</html>");
  EXPECT_EQ(ReadFile(Own("default_doorwaypage.tpl")), "<html>own page</html>");

  // Reopened, the dialog shows the project's copy; edited back to the
  // program's text apart from blank lines around it, the copy goes.
  form = Load();
  EXPECT_EQ(form.sitemapPage, "<html>own sitemap</html>");
  // Apart from blank lines and spaces at either end this equals the program's template, so Apply
  // deletes the project copy instead of writing it.
  form.sitemapPage = std::string("\r\n\r\n") + testing::kTestSitemapTemplate + "  \r\n";
  Apply(form);
  EXPECT_FALSE(fs::exists(Own("sitemap.tpl")));
  EXPECT_TRUE(fs::exists(Own("default_doorwaypage.tpl")));  // its text was not changed
}

// RestoreDefaults fills the form with the defaults for the given UI language and the data folder's
// templates; settings and project template files change only when the form is applied.
TEST_F(ProjectPreferencesFormTest, RestoringDefaultsChangesNothingUntilOk) {
  project().settings.SetText(DoorwayTitle, "Mein Titel");
  project().settings.SetText(FileNameSeparators, "#");
  project().settings.SetBool(ImgAltUse, false);
  project().settings.SetBool(DoorwayUseDefaultPage, true);
  WriteFile(Own("sitemap.tpl"), "<html>own sitemap</html>");
  WriteFile(Own("default_doorwaypage.tpl"), "<html>own page</html>");

  ProjectPreferencesForm form = Load();
  form.RestoreDefaults(UiLanguage::German, dataFolder);
  EXPECT_EQ(form.dwTitle, "%keyword%");
  EXPECT_EQ(form.fnSepChar, "_-+,");
  EXPECT_EQ(form.sitemapMaxLinks, 100);
  // German as UI language gives de for both the country and the language code.
  EXPECT_EQ(form.laendercode, "de");
  EXPECT_EQ(form.sprachcode, "de");
  EXPECT_FALSE(form.noImgAlt);
  EXPECT_FALSE(form.doorwayUseDefaultPage);
  EXPECT_EQ(form.sitemapPage, testing::kTestSitemapTemplate);
  // Cancel: nothing was applied.
  EXPECT_EQ(project().settings.Text(DoorwayTitle), "Mein Titel");
  EXPECT_TRUE(fs::exists(Own("sitemap.tpl")));

  // Applying the restored form writes the defaults and deletes both template copies, because their
  // texts now equal the program's.
  Apply(form);
  EXPECT_EQ(project().settings.Text(DoorwayTitle), "%keyword%");
  EXPECT_EQ(project().settings.Text(FileNameSeparators), "_-+,");
  EXPECT_TRUE(project().settings.Bool(ImgAltUse));
  EXPECT_FALSE(project().settings.Bool(DoorwayUseDefaultPage));
  EXPECT_FALSE(fs::exists(Own("sitemap.tpl")));
  EXPECT_FALSE(fs::exists(Own("default_doorwaypage.tpl")));
}

TEST_F(ProjectPreferencesFormTest, TipsNameTheMarkersOfTheDefaultTemplate) {
  // One information box with an OK button lists the three markers of the default template, each
  // with its tab-aligned explanation.
  ShowDefaultPageTips(ui);
  ASSERT_EQ(ui.messages.size(), 1U);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.messages[0].text,
            "Folgende Angaben k\xF6nnen hier verwendet werden:\r\n\r\n<!--no_text_bodystart-->\tNach <body> keinen "
            "Text einf\xFCgen.\r\n<!--no_text_bodyend-->\tVor </body> keinen Text einf\xFCgen.\r\n<!--no_css_text-->"
            "\t\tText nie mit CSS einf\xFCgen.");
}

// The XML sitemap lies in the site's root folder: one plain file name.
TEST_F(ProjectPreferencesFormTest, XmlSitemapFileNamesThatCannotBeAFileInTheRootAreRefused) {
  // Accepted: plain names, a name without extension, a leading dot and bytes above ASCII.
  for (const char* good : {"sitemap.xml", "karte_2.xml", "map", "Seiten\xFC" "bersicht.xml", ".sitemap.xml"})
    EXPECT_FALSE(XmlSitemapFileNameProblem(good)) << good;
  // Refused: empty and dot-only names, any slash, backslash or drive colon, wildcard and reserved
  // characters, control characters, spaces at either end and a trailing dot.
  for (const char* bad : {"", ".", "..", "maps/sitemap.xml", "maps\\sitemap.xml", "../sitemap.xml", "c:sitemap.xml",
                          "site*map.xml", "site?map.xml", "a\"b.xml", "a<b>.xml", "a|b.xml", "line\tbreak.xml",
                          " sitemap.xml", "sitemap.xml ", "sitemap."})
    EXPECT_TRUE(XmlSitemapFileNameProblem(bad)) << bad;
  // The returned problem text quotes the refused name in double quotes.
  EXPECT_NE(XmlSitemapFileNameProblem("a/b.xml")->find("\"a/b.xml\""), std::string::npos);
}

// OK is refused only while the sitemap is to be written; a refused name never
// replaces the stored one, even with the box cleared.
TEST_F(ProjectPreferencesFormTest, XmlSitemapSettingsRoundTripAndAnInvalidNameIsNotStored) {
  // A fresh project has the XML sitemap off, named sitemap.xml, and the form raises no refusal.
  ProjectPreferencesForm form = Load();
  EXPECT_FALSE(form.xmlSitemapUse);
  EXPECT_EQ(form.xmlSitemapFileName, "sitemap.xml");
  EXPECT_FALSE(form.Refusal());

  form.xmlSitemapUse = true;
  form.xmlSitemapFileName = "karte.xml";
  EXPECT_FALSE(form.Refusal());
  Apply(form);
  EXPECT_TRUE(project().settings.Bool(XmlSitemapUse));
  EXPECT_EQ(project().settings.Text(XmlSitemapFileName), "karte.xml");
  ProjectPreferencesForm again = Load();
  EXPECT_TRUE(again.xmlSitemapUse);
  EXPECT_EQ(again.xmlSitemapFileName, "karte.xml");

  // A path as name is refused while the sitemap is on; switching it off lifts the refusal, yet
  // Apply keeps the previously stored name karte.xml.
  again.xmlSitemapFileName = "../karte.xml";
  EXPECT_TRUE(again.Refusal());
  again.xmlSitemapUse = false;
  EXPECT_FALSE(again.Refusal());
  Apply(again);
  EXPECT_FALSE(project().settings.Bool(XmlSitemapUse));
  EXPECT_EQ(project().settings.Text(XmlSitemapFileName), "karte.xml");

  // Restoring defaults turns the XML sitemap off and brings back the default file name.
  ProjectPreferencesForm defaults = Load();
  defaults.RestoreDefaults(UiLanguage::German, dataFolder);
  EXPECT_FALSE(defaults.xmlSitemapUse);
  EXPECT_EQ(defaults.xmlSitemapFileName, "sitemap.xml");
}

}  // namespace
}  // namespace pelmora
