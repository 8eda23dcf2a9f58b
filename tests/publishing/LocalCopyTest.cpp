/*
 * Tests the local copy of generated doorway files into a chosen folder, and the local deletion of
 * the doorway folder. CopyWorld builds a project after a generation run and a link insertion, and
 * each test drives FilesToCopy, CopyDoorwayFiles, DoorwayUploadCopyClick, DoorwayFilesDelClick or
 * DeleteDoorwayFolder. It then checks the files on disk, the records, the log lines, and the boxes
 * and folder dialogs the fake ui recorded. Answers and paths are queued on ui before a click call,
 * which takes them in order: first the choice question, then the folder dialog.
 */
#include <gtest/gtest.h>

#include "formats/XMLNode.h"
#include "generation/GenerationWorld.h"
#include "integration/HiddenLinkInsertion.h"
#include "publishing/LocalCopy.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testing::GenerationWorld;
using testing::ReadFile;
using testing::WriteFile;

// The text of the second box when the chosen kind has no existing file; the test after a full
// upload compares each choice's box against it.
constexpr const char* kNothingThere = "F\xFCr Ihre Auswahl existieren keine Dateien.";

// A project after a generation run and a link insertion: doorway pages, the
// sitemap, the style sheet and the pixel graphic, and one changed site page.
struct CopyWorld : GenerationWorld {
  // The target is a sibling folder of the data folder; the cancelling test relies on it not
  // existing until a copy writes into it.
  CopyWorld() : target(dataFolder.parent_path() / "ziel") {
    // With the style sheet and the graphic in the data folder, the doorway folder later holds
    // dw_style.css and img\dw_pixel.gif, as the AllFiles list shows.
    WriteFile(dataFolder / "style.css", "css");
    WriteFile(dataFolder / "pixel.gif", "gif");
    AddPage("index.html", "index.html", "<html><body><p>Start</p></body></html>");
    // Two keywords give hut.html and rote_schuhe.html; with seiten_andere.html they make the three
    // doorway records that the tests count.
    SetKeywords({"Rote Schuhe", "Hut"}, "index.html");
    Generate();
    // The link insertion yields the one website page record, index.html, whose changed copy sits
    // in the doorway folder.
    DoorwayEinbindenClick(*store, HiddenLinkOptions{});
    // Messages from setup are dropped so the tests can index ui.messages from 0.
    ui.messages.clear();
  }

  // relPath is joined onto the target path, so subfolders are given with "/", as in
  // "img/dw_pixel.gif".
  bool Copied(const std::string& relPath) const { return fs::is_regular_file(target / relPath); }

  fs::path target;
};

// AllFiles lists every file in the doorway folder except dot files, with "\" separators. The order
// ignores case: in byte order "Zusatz.txt" ('Z' is 0x5A) would come before "dw_style.css", yet it
// comes last.
TEST(LocalCopy, EachChoiceListsItsExistingFilesSorted) {
  CopyWorld world;
  WriteFile(world.project().DoorwayFolder() / "Zusatz.txt", "z");
  WriteFile(world.project().DoorwayFolder() / ".hidden", "h");
  EXPECT_EQ(FilesToCopy(*world.store, CopyChoice::AllFiles),
            (std::vector<std::string>{"dw_style.css", "hut.html", "img\\dw_pixel.gif", "index.html",
                                      "rote_schuhe.html", "seiten_andere.html", "Zusatz.txt"}));
  // The style sheet and the graphic have no record of their own.
  EXPECT_EQ(FilesToCopy(*world.store, CopyChoice::DoorwayPagesOnly),
            (std::vector<std::string>{"hut.html", "rote_schuhe.html", "seiten_andere.html"}));
  // WebsitePages goes by the website page records, so only the changed site page is listed.
  EXPECT_EQ(FilesToCopy(*world.store, CopyChoice::WebsitePages), std::vector<std::string>{"index.html"});

  // A record whose file is gone, or whose path leaves the doorway folder, is left out.
  fs::remove(world.project().DoorwayFolder() / "hut.html");
  // The record's rel_fn climbs out of the doorway folder to a file that does exist, so only the
  // path check can drop it; hut.html drops out because its file is gone.
  WriteFile(world.dataFolder / "secret.html", "secret");
  world.project().DoorwayFiles().Append("x.html").Attrs().Set("rel_fn", "..\\..\\secret.html");
  EXPECT_EQ(FilesToCopy(*world.store, CopyChoice::DoorwayPagesOnly),
            (std::vector<std::string>{"rote_schuhe.html", "seiten_andere.html"}));
}

TEST(LocalCopy, AskedCopyReplacesTargetFilesAndReports) {
  CopyWorld world;
  // A source folder is set, yet the copy still goes only to the queued path, and index.html is not
  // copied under this choice.
  world.project().settings.SetText(Setting::WebsiteSourceFolder, "/home/user/site");
  WriteFile(world.target / "hut.html", "old");
  // Index 1 selects the second caption in the list checked below.
  world.ui.QueueAnswer(CustomButton(1));  // "Nur Doorway-Seiten"
  world.ui.QueuePath(world.target);

  // The call takes the queued answer for the question, then the queued path for the folder dialog.
  const LocalCopyReport report = DoorwayUploadCopyClick(*world.store);
  EXPECT_TRUE(report.started);
  // Three doorway pages exist and all are copied; the existing "old" hut.html in the target is
  // overwritten without a question.
  EXPECT_EQ(report.copied, 3);
  EXPECT_EQ(report.total, 3);
  EXPECT_EQ(ReadFile(world.target / "hut.html"), world.Doorway("hut.html"));
  EXPECT_FALSE(world.Copied("dw_style.css"));
  EXPECT_FALSE(world.Copied("img/dw_pixel.gif"));
  EXPECT_FALSE(world.Copied("index.html"));

  // Only the question and the closing report are message boxes; the folder dialog is recorded
  // apart in folderDialogs.
  ASSERT_EQ(world.ui.messages.size(), 2u);
  const MessageRequest& question = world.ui.messages[0];
  EXPECT_EQ(question.customCaptions, (std::vector<std::string>{"Alle Dateien", "Nur Doorway-Seiten",
                                                               "Einbindungsseiten", "Abbrechen"}));
  EXPECT_EQ(
      question.text,
      "Was soll kopiert werden?\r\n\r\nHinweis: \"Nur Doorway-Seiten\" enth\xE4lt nicht die ben\xF6tigte "
      "CSS-Datei und GIF-Grafik.");
  EXPECT_EQ(world.ui.messages[1].text, "Es wurden 3 von 3 Dateien in das Zielverzeichnis kopiert.");
  // The report offers the don't-show-again box that the switched-off test ticks.
  EXPECT_TRUE(world.ui.messages[1].dontShowAgainBox);
  ASSERT_EQ(world.ui.folderDialogs.size(), 1u);
  EXPECT_EQ(world.ui.folderDialogs[0],
            "Bitte w\xE4hlen Sie das Zielverzeichnis aus: (Warnung: Bereits vorhandene Dateien werden ohne "
            "Nachfrage \xFC"
            "berschrieben!)");
  EXPECT_TRUE(world.Logged("Kopiere Dateien in Verzeichnis: "));
  EXPECT_TRUE(world.Logged("Fertig: 3 von 3 Dateien kopiert."));
  // Records and the doorway folder stay as they were.
  EXPECT_TRUE(world.DoorwayExists("hut.html"));
  // Copying leaves the doorway folder and its records untouched.
  EXPECT_EQ(world.project().DoorwayFiles().Count(), 3u);
}

TEST(LocalCopy, AllFilesKeepsSubfoldersAndCountsAFailedCopy) {
  CopyWorld world;
  // A directory in the place of index.html makes that one copy fail, and the run goes on with the
  // rest.
  fs::create_directories(world.target / "index.html");  // a folder where the copy should go
  // CopyDoorwayFiles takes the choice and the target directly, so no question or folder dialog
  // comes first.
  const LocalCopyReport report = CopyDoorwayFiles(*world.store, CopyChoice::AllFiles, world.target);
  // Six files, since Zusatz.txt is only added in the listing test; one fails, so 5 of 6 are copied
  // and reported.
  EXPECT_EQ(report.total, 6);
  EXPECT_EQ(report.copied, 5);
  // The img subfolder is created under the target.
  EXPECT_EQ(ReadFile(world.target / "img" / "dw_pixel.gif"), "gif");
  EXPECT_TRUE(world.Logged("Fertig: 5 von 6 Dateien kopiert."));
  EXPECT_EQ(world.ui.messages.back().text, "Es wurden 5 von 6 Dateien in das Zielverzeichnis kopiert.");
}

// Index 3 cancels at the question, so no folder dialog opens.
TEST(LocalCopy, CancellingEndsWithoutCopying) {
  CopyWorld world;
  world.ui.QueueAnswer(CustomButton(3));  // "Abbrechen"
  EXPECT_FALSE(DoorwayUploadCopyClick(*world.store).started);
  EXPECT_TRUE(world.ui.folderDialogs.empty());

  world.ui.QueueAnswer(CustomButton(0));
  // Cancelling the folder dialog ends the run before the target is created and before the copy is
  // logged.
  world.ui.QueuePath(std::nullopt);  // the folder dialog cancelled
  EXPECT_FALSE(DoorwayUploadCopyClick(*world.store).started);
  EXPECT_FALSE(fs::exists(world.target));
  EXPECT_FALSE(world.Logged("Kopiere Dateien"));
}

// An empty doorway folder with stamped records gives every choice no file, and the notice box
// takes the place of the folder dialog.
TEST(LocalCopy, AfterAFullUploadEveryChoiceFindsNothing) {
  CopyWorld world;
  // What a successful upload leaves: an empty doorway folder, stamped records.
  for (RecordList* list : {&world.project().DoorwayFiles(), &world.project().DoorwayWebsite()}) {
    for (TXMLElementClass* record : list->Records()) record->Attrs().Set("upload", "2007-09-18 15:00:00");
  }
  // The folder is created again so that the case is an empty folder, not a missing one.
  fs::remove_all(world.project().DoorwayFolder());
  fs::create_directories(world.project().DoorwayFolder());
  for (int button : {0, 1, 2}) {
    world.ui.messages.clear();
    world.ui.QueueAnswer(CustomButton(button));
    EXPECT_FALSE(DoorwayUploadCopyClick(*world.store).started);
    ASSERT_EQ(world.ui.messages.size(), 2u);
    EXPECT_EQ(world.ui.messages[1].text, kNothingThere);
  }
  EXPECT_TRUE(world.ui.folderDialogs.empty());
}

TEST(LocalCopy, SwitchedOffNoticeIsNotShownAgainButStillLogged) {
  CopyWorld world;
  // Ok with the box ticked switches the report off after its first showing.
  world.ui.QueueAnswer(ButtonResult::Ok, true);
  CopyDoorwayFiles(*world.store, CopyChoice::WebsitePages, world.target);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  CopyDoorwayFiles(*world.store, CopyChoice::WebsitePages, world.target);
  EXPECT_EQ(world.ui.messages.size(), 1u);
  // WebsitePages copies the single index.html, so both runs log "1 von 1"; two such lines show
  // that the second run still logs after its box is switched off.
  std::size_t finished = 0;
  for (const std::string& line : world.log.WindowLines())
    finished += line.find("Fertig: 1 von 1") != std::string::npos;
  EXPECT_EQ(finished, 2u);
}

// No leaves every file in place; Yes empties the doorway folder but keeps the folder itself and
// every record.
TEST(LocalDeletion, ConfirmedDeletionLeavesAnEmptyFolderAndTheRecords) {
  CopyWorld world;
  world.ui.QueueAnswer(ButtonResult::No);
  EXPECT_FALSE(DoorwayFilesDelClick(*world.store));
  EXPECT_TRUE(world.DoorwayExists("hut.html"));

  world.ui.QueueAnswer(ButtonResult::Yes);
  EXPECT_TRUE(DoorwayFilesDelClick(*world.store));
  const fs::path doorway = world.project().DoorwayFolder();
  EXPECT_TRUE(fs::is_directory(doorway));
  EXPECT_TRUE(fs::is_empty(doorway));
  EXPECT_EQ(world.project().DoorwayFiles().Count(), 3u);
  EXPECT_EQ(world.project().DoorwayWebsite().Count(), 1u);
  EXPECT_TRUE(world.Logged("L\xF6sche das Verzeichnis \""));
  EXPECT_TRUE(world.Logged("Erfolgreich."));
  // With the folder empty, even AllFiles finds nothing to copy.
  EXPECT_TRUE(FilesToCopy(*world.store, CopyChoice::AllFiles).empty());
  EXPECT_EQ(
      world.ui.messages[0].text,
      "Sollen alle lokal erstellten Dateien gel\xF6scht werden?\r\nHinweis: Die Dateien k\xF6nnen jederzeit "
      "unter \"Erstellung\" und \"Einbindung\" neu erstellt werden.");
}

// A plain file in the place of the doorway folder cannot be removed as a folder. The call returns
// false and logs the failure, and the file is neither removed nor replaced by a new folder.
TEST(LocalDeletion, WhatCannotBeRemovedIsReportedAndNotRecreated) {
  CopyWorld world;
  const fs::path doorway = world.project().DoorwayFolder();
  fs::remove_all(doorway);
  WriteFile(doorway, "a file in the doorway folder's place");
  EXPECT_FALSE(DeleteDoorwayFolder(*world.store));
  EXPECT_TRUE(world.Logged("Es konnten nicht alle Dateien gel\xF6scht werden."));
  EXPECT_FALSE(world.Logged("Erfolgreich."));
  EXPECT_TRUE(fs::is_regular_file(doorway));
}

}  // namespace
}  // namespace pelmora
