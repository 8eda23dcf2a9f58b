/*
 * Tests HelpFiles, which finds help pages and popup texts in one language folder below the help
 * folder. It also tests where a popup is placed and how the help folder itself is found. Topic
 * pages come from a topics.ini table that maps context numbers to file names, with the start page
 * index.html as the fallback. Popup texts come from a popups_ file split into ".topic" blocks. The
 * last tests run against the help in the source tree and check, in both languages, that every
 * topic, every control context and every relative link resolves.
 */
#include "app/Help.h"

#include <gtest/gtest.h>

#include <set>

#include "app/HelpContexts.h"
#include "app/Language.h"
#include "app/ProgramFolders.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "platform/FileContent.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

using testing::TempFolder;
using testing::WriteFile;
namespace fs = std::filesystem;

class HelpTest : public ::testing::Test {
 protected:
  HelpTest() {
    // The fixture builds only a German folder. Its table holds a working entry, the entry for the
    // general context 9999, one entry that climbs out of the help folder and one that names a
    // missing page; the popup file mixes CRLF and bare LF line ends.
    WriteFile(temp / "help" / "de" / "index.html", "<html>start</html>");
    WriteFile(temp / "help" / "de" / "faq.html", "<html>faq</html>");
    WriteFile(temp / "help" / "de" / "topics.ini",
              "[topics]\r\n1121=faq.html\r\n9999=faq.html\r\n1101=..\\..\\secret.html\r\n1002=gone.html\r\n");
    WriteFile(temp / "secret.html", "outside");
    WriteFile(temp / "help" / "de" / "popups_de.txt",
              ".topic 9999\r\nAllgemeiner Hinweis.\r\n\r\n.topic 4711\r\nErste Zeile\r\nzweite Zeile\r\n"
              ".topic 4712\n\xDC" "ber den Knopf\n");
  }

  TempFolder temp;
  HelpFiles help{temp / "help", "de"};
};

TEST_F(HelpTest, TopicPagesByContextNumber) {
  EXPECT_EQ(help.TopicPage(1121), temp / "help" / "de" / "faq.html");
  EXPECT_EQ(help.TopicPage(0), temp / "help" / "de" / "faq.html");  // 0 counts as 9999
  // No entry, or an entry whose page is missing: the start page.
  EXPECT_EQ(help.TopicPage(1001), temp / "help" / "de" / "index.html");
  EXPECT_EQ(help.TopicPage(1002), temp / "help" / "de" / "index.html");
  // A table entry may not lead out of the help.
  EXPECT_EQ(help.TopicPage(1101), std::nullopt);

  // No "en" folder exists, so even the start page fallback fails and TopicPage gives nullopt.
  HelpFiles english(temp / "help", "en");
  EXPECT_EQ(english.TopicPage(1001), std::nullopt);
}

TEST_F(HelpTest, PopupTextOfAControlsContext) {
  // The lines of a block are joined with CRLF and the blank line that ends a block is not part of
  // the text; context 0 uses the 9999 block, and an unknown context gives an empty text.
  EXPECT_EQ(help.PopupText(4711), "Erste Zeile\r\nzweite Zeile");
  EXPECT_EQ(help.PopupText(4712), "\xDC" "ber den Knopf");
  EXPECT_EQ(help.PopupText(0), "Allgemeiner Hinweis.");
  EXPECT_EQ(help.PopupText(1), "");
  EXPECT_EQ(HelpFiles(temp / "help", "en").PopupText(4711), "");
}

// The popup goes 100 pixels right of and 30 below the click, then is pushed back to stay 80 pixels
// inside the right edge and 70 inside the bottom; for example, a click at x 900 gives 1000, which
// is past 1024 - 80, so x becomes 944.
TEST(HelpPopup, PlacedRightBelowTheClickButKeptOffTheScreenEdges) {
  const ScreenArea screen{0, 0, 1024, 768};
  struct Case {
    ScreenPoint clicked, placed;
  };
  for (const Case c : {Case{{10, 20}, {110, 50}},        // room enough
                       Case{{900, 20}, {944, 50}},       // 80 pixels left of the right edge
                       Case{{10, 740}, {110, 698}},      // 70 pixels above the bottom edge
                       Case{{1020, 760}, {944, 698}}}) {
    const ScreenPoint placed = PlaceHelpPopup(c.clicked, screen);
    EXPECT_EQ(placed.x, c.placed.x) << c.clicked.x;
    EXPECT_EQ(placed.y, c.placed.y) << c.clicked.y;
  }
  // A second screen to the right counts from its own edges.
  const ScreenPoint placed = PlaceHelpPopup({2000, 100}, {1024, 0, 1024, 768});
  EXPECT_EQ(placed.x, 1968);
  EXPECT_EQ(placed.y, 130);
}

// Only the first report for a HelpFiles with missing help returns true and shows one error box;
// when the help is available, nothing is shown.
TEST_F(HelpTest, MissingHelpIsReportedOnceAtStart) {
  ScriptedFrontend ui;
  EXPECT_FALSE(help.ReportMissingAtStart(ui));
  EXPECT_TRUE(ui.messages.empty());

  HelpFiles english(temp / "help", "en");
  EXPECT_TRUE(english.ReportMissingAtStart(ui));
  EXPECT_FALSE(english.ReportMissingAtStart(ui));
  ASSERT_EQ(ui.messages.size(), 1U);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].text,
            "Die Hilfedatei \"" + (temp / "help" / "en" / "index.html").string() + "\" konnte nicht gefunden werden.");
}

// help/ beside the program is used when it exists; a program in build/src/cli uses the help folder
// three levels up, at the source tree root.
TEST(HelpFolder, BesideTheProgramOrTheSourceTreesForABuildFolder) {
  TempFolder temp;
  fs::create_directories(temp / "program" / "help");
  EXPECT_EQ(DetermineProgramFolders(temp / "program", temp / "appdata").helpFolder, temp / "program" / "help");

  // A program in build/src/cli below the source tree finds its help/ with German pages.
  fs::create_directories(temp / "tree" / "help" / "de");
  fs::create_directories(temp / "tree" / "build" / "src" / "cli");
  const ProgramFolders folders = DetermineProgramFolders(temp / "tree" / "build" / "src" / "cli", temp / "appdata");
  EXPECT_EQ(folders.helpFolder, temp / "tree" / "help");
  EXPECT_EQ(folders.HelpLanguageFolder(kLanguageGerman), temp / "tree" / "help" / "de");
}

TEST(HelpFolder, TheShippedHelpHasAPageForEveryTopicAndAPopupForEveryControlInBothLanguages) {
  // The search starts at the build folder below the source directory that the build defines as
  // PELMORA_SOURCE_DIR.
  const auto folder = FindHelpFolder(fs::path(PELMORA_SOURCE_DIR) / "build");
  ASSERT_TRUE(folder);
  for (const char* language : {"de", "en"}) {
    SCOPED_TRACE(language);
    const HelpFiles help(*folder, language);
    EXPECT_TRUE(help.Available());
    // Each topic the program opens has a page of its own, not the fallback to the start page.
    for (const int topic : {kHelpMoreInformation, kHelpProgramHelp, kHelpInstructions, kHelpFaq}) {
      const auto page = help.TopicPage(topic);
      ASSERT_TRUE(page) << topic;
      EXPECT_NE(*page, help.StartPage()) << topic;
    }
    // kHelpContents is the one topic expected to land on the start page itself.
    EXPECT_EQ(help.TopicPage(kHelpContents), help.StartPage());
    EXPECT_TRUE(help.TopicPage(0));
    EXPECT_NE(help.PopupText(0), "");
    for (const ControlHelpContext& entry : ControlHelpContexts())
      EXPECT_NE(help.PopupText(entry.context), "") << entry.control;
  }
}

TEST(HelpFolder, EveryLinkBetweenTheShippedPagesLeadsToAPage) {
  const auto folder = FindHelpFolder(fs::path(PELMORA_SOURCE_DIR) / "build");
  ASSERT_TRUE(folder);
  for (const char* language : {"de", "en"}) {
    for (const auto& entry : fs::directory_iterator(*folder / language)) {
      if (entry.path().extension() != ".html") continue;
      const auto text = ReadWholeFile(entry.path());
      ASSERT_TRUE(text);
      // Each href="..." is scanned by hand: the target runs to the next quote, web and mail
      // targets are skipped, anything from # on is cut off, and a link to a fragment of the same
      // page is skipped.
      for (std::size_t at = text->find("href=\""); at != std::string::npos; at = text->find("href=\"", at + 1)) {
        const std::size_t begin = at + 6;
        std::string target = text->substr(begin, text->find('"', begin) - begin);
        if (target.starts_with("http:") || target.starts_with("https:") || target.starts_with("mailto:")) continue;
        target = target.substr(0, target.find('#'));
        if (target.empty()) continue;
        EXPECT_TRUE(fs::is_regular_file(*folder / language / target)) << entry.path() << " -> " << target;
      }
    }
  }
}

// Each control's context must be unique, round-trip through HelpContextOfControl and differ from
// kDefaultHelpContext; an unknown or empty control name gives 0.
TEST(HelpContexts, ControlsHaveDistinctNumbersAndOthersNone) {
  std::set<int> seen;
  for (const ControlHelpContext& entry : ControlHelpContexts()) {
    EXPECT_TRUE(seen.insert(entry.context).second) << entry.control;
    EXPECT_EQ(HelpContextOfControl(entry.control), entry.context);
    EXPECT_NE(entry.context, kDefaultHelpContext);
  }
  EXPECT_EQ(HelpContextOfControl("Unbekannt"), 0);
  EXPECT_EQ(HelpContextOfControl(""), 0);
}

}  // namespace
}  // namespace pelmora
