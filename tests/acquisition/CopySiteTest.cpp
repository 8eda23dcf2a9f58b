/*
 * Tests copying a website from a local folder into the project's www folder: WebsiteFromDirClick
 * asks for the folder through the queued UI answer, while CopyWebsiteFromFolder takes it directly.
 * Each test writes files below a "source" folder beside the world's data folder, runs the copy,
 * then checks the copied files, the downloaded-page records, the saved settings, the messages and
 * the log.
 */
#include <gtest/gtest.h>

#include "acquisition/AcquisitionTestSupport.h"
#include "acquisition/CopySite.h"
#include "acquisition/FilterSettings.h"

namespace pelmora {
namespace {

using testing::PageRecord;
using testing::WriteFile;
namespace fs = std::filesystem;

// The message expected when no index file is found at the top of the source folder.
constexpr const char* kNoIndex =
    "Die Indexdatei konnte nicht gefunden werden. Ggf. hat sie einen anderen Dateinamen.";

class CopySiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = world.dataFolder.parent_path() / "source";
    world.projectSettings().SetText(Setting::WebsiteUrl, "http://host/");
  }

  testing::AcquisitionWorld world;
  fs::path source;
};

TEST_F(CopySiteTest, CopiesFilteredFilesSubfoldersFirstAndRecordsThem) {
  WriteFile(source / "index.html", "<title>Start</title>\n");
  WriteFile(source / "bilder" / "logo.gif", "GIF89a");
  WriteFile(source / "shop" / "item.php", "<title>A &amp; B</title>");
  WriteFile(source / ".htaccess", "deny");
  WriteFile(world.Www() / "old.html", "from an earlier download");
  // The queued path answers the folder dialog that WebsiteFromDirClick opens.
  world.ui.QueuePath(source);

  const CopyOutcome outcome = WebsiteFromDirClick(world.context);

  // Only index.html and item.php count: logo.gif and .htaccess are not copied, and old.html, left
  // in www earlier, is gone afterwards.
  EXPECT_EQ(outcome.filesCopied, 2u);
  EXPECT_FALSE(outcome.indexMissing);
  // The subfolder's page is recorded before the top-level one; relUrl uses slashes, relFn
  // backslashes, and the title has its entity decoded.
  EXPECT_EQ(world.Records(), (std::vector<PageRecord>{{"shop/item.php", "shop\\item.php", "A & B"},
                                                      {"index.html", "index.html", "Start"}}));
  EXPECT_EQ(testing::ReadFile(world.Www() / "index.html"), "<title>Start</title>\n");  // copied as it is
  EXPECT_FALSE(fs::exists(world.Www() / "bilder"));
  EXPECT_FALSE(fs::exists(world.Www() / "old.html"));
  EXPECT_TRUE(fs::is_directory(world.project().DoorwayFolder()));
  // The chosen folder is stored with a trailing slash added.
  EXPECT_EQ(world.projectSettings().Text(Setting::WebsiteSourceFolder), source.string() + "/");
  EXPECT_EQ(world.ui.folderDialogs,
            std::vector<std::string>{"Bitte w\xE4hlen Sie das Quellverzeichnis mit Ihrer Website aus:"});
  EXPECT_EQ(world.MessageTexts(), std::vector<std::string>{"2 Dateien der Website wurden kopiert."});
  EXPECT_EQ(world.LoggedAfter("Kopiere Website aus Verzeichnis \"" + source.string() + "/\"...").size(), 1u);
  EXPECT_FALSE(world.project().modified);
  EXPECT_FALSE(world.flags.OperationRunning);
}

// A UTF-8 page's title is recorded as Windows-1252 with references for what
// the code page lacks; the copied page keeps its bytes.
TEST_F(CopySiteTest, TitlesAreDecodedByThePagesCharacterSet) {
  // The 86 blanks pad the title so that the 100-character limit ends after three of the following
  // UTF-8 letters, each of which is stored as a reference.
  const std::string russian = std::string(86, ' ') + "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F";  // версия
  const std::string page = "<meta charset=\"utf-8\"><TITLE>M\xC3\xBCller&nbsp;GmbH" + russian + "</TITLE>";
  WriteFile(source / "index.html", page);
  world.ui.QueuePath(source);
  WebsiteFromDirClick(world.context);
  // The first 100 characters: 11 + 86 blanks + 3 whole references.
  EXPECT_EQ(world.Records(),
            (std::vector<PageRecord>{{"index.html", "index.html",
                                      "M\xFCller GmbH" + std::string(86, ' ') + "&#1074;&#1077;&#1088;"}}));
  EXPECT_EQ(testing::ReadFile(world.Www() / "index.html"), page);
}

TEST_F(CopySiteTest, IndexFileIsLookedForWithoutCaseAtTheTopOnly) {
  const struct {
    const char* file;
    bool missing;
  } cases[] = {{"INDEX.HTML", false}, {"index.htm", true}, {"sub/index.html", true}};
  for (const auto& c : cases) {
    fs::remove_all(source);
    WriteFile(source / c.file, "x");
    // Cleared so that front() reads the first message of this round only.
    world.ui.messages.clear();
    const CopyOutcome outcome = CopyWebsiteFromFolder(world.context, source);
    EXPECT_EQ(outcome.indexMissing, c.missing) << c.file;
    EXPECT_EQ(world.MessageTexts().front() == kNoIndex, c.missing) << c.file;
  }
}

TEST_F(CopySiteTest, ExcludedFoldersAreAPrefixTestOnTheDownloadAddress) {
  // With the download address given a trailing slash and the list tidied, "shop" also excludes
  // "shopping" as a prefix, so only sonstige/d.html is recorded, with an empty title since its
  // text has none.
  world.projectSettings().SetText(Setting::WebsiteDownloadUrl, DownloadAddressFromInput("http://host/site"));
  world.projectSettings().SetText(Setting::FilterDirectories,
                                  TidyExcludedFolders(" /shop/ \r\nsonstige/bilder"));
  WriteFile(source / "shop" / "a.html", "x");
  WriteFile(source / "shopping" / "b.html", "x");
  WriteFile(source / "sonstige" / "bilder" / "c.html", "x");
  WriteFile(source / "sonstige" / "d.html", "x");
  CopyWebsiteFromFolder(world.context, source);
  EXPECT_EQ(world.Records(), (std::vector<PageRecord>{{"sonstige/d.html", "sonstige\\d.html", ""}}));
}

TEST_F(CopySiteTest, NothingHappensWhileAnotherOperationRuns) {
  WriteFile(source / "index.html", "x");
  // With the flag set the call reports ran as false and neither records a page nor shows a
  // message.
  world.flags.OperationRunning = true;
  EXPECT_FALSE(CopyWebsiteFromFolder(world.context, source).ran);
  EXPECT_TRUE(world.Records().empty());
  EXPECT_TRUE(world.ui.messages.empty());
}

}  // namespace
}  // namespace pelmora
