/*
 * Tests FtpRemoval against the test FTP server in PublishingWorld. It covers removing the doorway
 * files uploaded before a chosen day, and removing everything while restoring the site's pages,
 * each with or without first downloading a file to check that it is a doorway page. Each test
 * records files with upload stamps in the project, writes matching files on the server and runs
 * one click handler. It then checks the RemovalOutcome, the server's files, the stamps in memory
 * and in the saved project document, the log window and the message boxes. Failures keep a file's
 * stamp so a later run tries again.
 */
#include <gtest/gtest.h>

#include "PublishingWorld.h"
#include "publishing/FtpRemoval.h"
#include "publishing/RemovalDialog.h"

namespace pelmora {
namespace {

using testing::PublishingWorld;
namespace fs = std::filesystem;

// kDoorwayPage carries a marker that verification accepts; kSitePage carries none and is reported
// as no doorway page. The 200 filler bytes make each page longer than 50 bytes, the cut-off used
// in the download-failure test.
const std::string kDoorwayPage = "<!--dwp--><html><body>" + std::string(200, 'd') + "</body></html>\n";
const std::string kSitePage = "<html><body>" + std::string(200, 's') + "</body></html>\n";

// Local midnight of the given day plus hour; At(2007, 9, 18) is 00:00 on 18 September 2007.
XMLDateTime At(int y, unsigned m, unsigned d, int hour = 0) {
  return std::chrono::local_days(std::chrono::year(y) / std::chrono::month(m) / std::chrono::day(d)) +
         std::chrono::hours(hour);
}

// Stamps of three days and the dialog's default date: only the files of the
// two earlier days go; a file stamped at 00:00 of the chosen day stays.
TEST(Removal, OldFilesBeforeTheDayOfTheNewestUpload) {
  PublishingWorld world;
  world.Start(1, true, "/www/");
  RecordList& files = world.Project().DoorwayFiles();
  world.Record(files, "old1.html", "2007-09-16 10:00:00");
  world.Record(files, "sub/old2.html", "2007-09-17 23:59:59");
  world.Record(files, "today0.html", "2007-09-18 00:00:00");
  world.Record(files, "today.html", "2007-09-18 15:00:00");
  // A record without a stamp was never uploaded, so it is no candidate and does not count.
  world.Record(files, "never.html");
  for (const char* name : {"old1.html", "sub/old2.html", "today0.html", "today.html"})
    world.server.WriteFile(std::string("www/") + name, kDoorwayPage);

  const RemovalDialogState dialog = MakeRemovalDialogState(world.Project());
  // lastUpload shows the newest stamp as day.month.year. nurVorDatum is midnight of that day, so
  // 2007-09-17 23:59:59 counts as older and 2007-09-18 00:00:00 does not.
  EXPECT_EQ(dialog.lastUpload, "18.09.2007 15:00:00");
  EXPECT_EQ(dialog.nurVorDatum, At(2007, 9, 18));
  EXPECT_TRUE(dialog.alteDwEntfernenEnabled);
  EXPECT_TRUE(dialog.allesEntfernenEnabled);

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AlteDwEntfernenClick(dialog.nurVorDatum, false);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  // Only old1.html and sub/old2.html are older than the chosen day.
  EXPECT_EQ(outcome.found, 2);
  EXPECT_EQ(world.server.ReadFile("www/old1.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile("www/sub/old2.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile("www/today0.html"), kDoorwayPage);
  EXPECT_EQ(world.server.ReadFile("www/today.html"), kDoorwayPage);
  EXPECT_EQ(world.Stamp(files, "old1.html"), "");
  EXPECT_EQ(world.Stamp(files, "today0.html"), "2007-09-18 00:00:00");
  EXPECT_TRUE(world.Logged("Es wurden 2 Dateien gefunden."));
  // The logged path is the base folder /www/ joined with the record's relative name.
  EXPECT_TRUE(world.Logged("FTP-Thread 1: L\xF6sche Datei \"/www/sub/old2.html\""));
  EXPECT_TRUE(world.Logged("Das L\xF6schen der Dateien war erfolgreich."));
  // The project is saved after the run: the cleared stamp is gone from disk and the newest stamp
  // is still there.
  const std::string onDisk = testing::ReadFile(world.Project().DocumentPath());
  EXPECT_EQ(onDisk.find("2007-09-16"), std::string::npos);
  EXPECT_NE(onDisk.find("2007-09-18 15:00:00"), std::string::npos);
  EXPECT_FALSE(world.flags.OperationRunning.load());
  EXPECT_FALSE(world.flags.RemovalRunning.load());
}

// Restoring with verification: doorway pages go, a page that is not one
// stays and is named, a missing file only loses its stamp, the helper files
// go, the site's page goes up again without the link code, and a changed page
// whose original is gone is neither restored nor counted.
TEST(Removal, RestoreWithVerification) {
  PublishingWorld world;
  world.Start(1, true, "/");
  const std::string stamp = "2007-09-17 12:00:00";
  RecordList& files = world.Project().DoorwayFiles();
  RecordList& site = world.Project().DoorwayWebsite();
  world.Record(files, "dw.html", stamp);
  world.Record(files, "notdw.html", stamp);
  world.Record(files, "gone/missing.html", stamp);
  world.Record(files, "seiten_andere.html", stamp);
  // Site records point through rel_fn to the local original under WwwFolder, which the restore
  // uploads again.
  world.Record(site, "index.html", stamp).Attrs().Set("rel_fn", "index.html");
  world.Record(site, "lost.html", stamp).Attrs().Set("rel_fn", "lost.html");
  world.server.WriteFile("dw.html", kDoorwayPage);
  world.server.WriteFile("notdw.html", kSitePage);
  world.server.WriteFile("seiten_andere.html", "<!--doorway_site-->" + kSitePage);
  world.server.WriteFile("img/dw_pixel.gif", "GIF89a");
  world.server.WriteFile("dw_style.css", "body {}");
  world.server.WriteFile("index.html", "<!--doorway_site-->changed");
  testing::WriteFile(
      world.Project().WwwFolder() / "index.html",
      "<html><body>Hallo\r\n<!--sitemap_code_begin--><a href=\"x\">x</a><!--sitemap_code_end-->\r\n"
      "</body></html>\r\n");

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AllesEntfernenClick(true);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  // The four doorway records and index.html count. lost.html has no local original, so it is not
  // counted.
  EXPECT_EQ(outcome.found, 5);
  EXPECT_TRUE(world.Logged("Es wurden 5 Dateien gefunden."));
  EXPECT_EQ(world.progress.State().maximum, 6);
  EXPECT_EQ(world.progress.State().position, 6);

  EXPECT_EQ(world.server.ReadFile("dw.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile("notdw.html"), kSitePage);
  EXPECT_TRUE(world.Logged("Datei \"/notdw.html\" ist keine Doorway-Seite."));
  EXPECT_EQ(world.server.ReadFile("seiten_andere.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile("img/dw_pixel.gif"), "<missing>");
  EXPECT_EQ(world.server.ReadFile("dw_style.css"), "<missing>");
  // The sitemap block goes together with the line break after it, and the CRLF endings arrive as
  // LF.
  EXPECT_EQ(world.server.ReadFile("index.html"), "<html><body>Hallo\n</body></html>\n");
  for (const char* url : {"dw.html", "notdw.html", "gone/missing.html", "seiten_andere.html"})
    EXPECT_EQ(world.Stamp(files, url), "") << url;
  EXPECT_EQ(world.Stamp(site, "index.html"), "");
  EXPECT_EQ(world.Stamp(site, "lost.html"), stamp);
  EXPECT_EQ(world.server.ReadFile("lost.html"), "<missing>");
  const std::string onDisk = testing::ReadFile(world.Project().DocumentPath());
  // The stamp's text on disk must occur exactly once, so the first and last match are the same
  // place.
  const std::size_t kept = onDisk.find("upload=\"" + stamp + "\"");
  ASSERT_NE(kept, std::string::npos);
  EXPECT_EQ(kept, onDisk.rfind("upload=\"" + stamp + "\""));  // lost.html only
}

// A base folder without a leading "/" lies below the login folder, as for the
// upload: verified deletions change folders, the helper files go by full
// path afterwards, and the restored page goes back to its place.
TEST(Removal, RelativeBaseFolderLiesBelowTheLoginFolder) {
  test::FtpTestServer::Options options;
  // Sessions start in home/kunde, and the base "htdocs", lacking a leading "/", resolves to
  // home/kunde/htdocs/ beneath it.
  options.login_folder = "home/kunde";
  PublishingWorld world(options);
  world.Start(1, true, "htdocs");
  const std::string stamp = "2007-09-17 12:00:00";
  RecordList& files = world.Project().DoorwayFiles();
  world.Record(files, "sub/dw1.html", stamp);
  world.Record(files, "dw2.html", stamp);
  world.Record(world.Project().DoorwayWebsite(), "info/index.html", stamp)
      .Attrs()
      .Set("rel_fn", "info\\index.html");
  const std::string base = "home/kunde/htdocs/";
  world.server.WriteFile(base + "sub/dw1.html", kDoorwayPage);
  world.server.WriteFile(base + "dw2.html", kDoorwayPage);
  for (const char* helper : {"seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"})
    world.server.WriteFile(base + helper, "helper");
  world.server.WriteFile(base + "info/index.html", "<!--doorway_site-->changed");
  testing::WriteFile(world.Project().WwwFolder() / "info" / "index.html", "<html>Original</html>\r\n");

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AllesEntfernenClick(true);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  EXPECT_EQ(world.server.ReadFile(base + "sub/dw1.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile(base + "dw2.html"), "<missing>");
  EXPECT_EQ(world.server.ReadFile(base + "img/dw_pixel.gif"), "<missing>");
  EXPECT_EQ(world.server.ReadFile(base + "info/index.html"), "<html>Original</html>\n");
  EXPECT_TRUE(world.Logged("FTP-Thread 1: L\xF6sche Datei \"/home/kunde/htdocs/dw2.html\""));
  std::size_t serverFiles = 0;
  // Counting every regular file on the server shows that all three helper files and both doorway
  // pages are gone.
  for (const auto& entry : fs::recursive_directory_iterator(world.server.Root()))
    serverFiles += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(serverFiles, 1u);  // the restored page only
}

// The verified deletion finds a file with a name outside ASCII under the
// name the upload gave it (UTF-8 on a server that announces UTF8).
TEST(Removal, NonAsciiNamesAreVerifiedAndDeleted) {
  // "ärger/grüße.html" in Windows-1252 and in UTF-8
  const std::string cp1252 = std::string("\xE4rger/gr\xFC\xDF") + "e.html";
  const std::string utf8 = std::string("\xC3\xA4rger/gr\xC3\xBC\xC3\x9F") + "e.html";
  PublishingWorld world;
  world.Start(1, true, "/");
  // The record holds the Windows-1252 name and the server holds the UTF-8 one. The log shows the
  // record's form of the name.
  world.Record(world.Project().DoorwayFiles(), cp1252, "2007-09-01 10:00:00");
  world.server.WriteFile(utf8, kDoorwayPage);

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AlteDwEntfernenClick(At(2007, 9, 18), true);
  EXPECT_EQ(outcome.result, RemovalResult::Succeeded) << world.WindowText();
  EXPECT_EQ(world.server.ReadFile(utf8), "<missing>");
  EXPECT_TRUE(world.Logged("FTP-Thread 1: L\xF6sche Datei \"/" + cp1252 + "\""));
}

// A deletion the server refuses is an error and keeps the stamp, so that a
// later run tries again; the log says what failed.
TEST(Removal, FailedDeletionKeepsTheStamp) {
  test::FtpTestServer::Options options;
  // The server refuses changes inside "ro", so the deletion of ro/x.html fails.
  options.read_only_folder = "ro";
  PublishingWorld world(options);
  world.Start(1);
  world.server.WriteFile("ro/x.html", kDoorwayPage);
  world.server.WriteFile("y.html", kDoorwayPage);
  world.Record(world.Project().DoorwayFiles(), "ro/x.html", "2007-09-01 10:00:00");
  world.Record(world.Project().DoorwayFiles(), "y.html", "2007-09-01 10:00:00");

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AlteDwEntfernenClick(At(2007, 9, 18), false);
  EXPECT_EQ(outcome.result, RemovalResult::Failed);
  // One refused deletion does not stop the rest: y.html is still deleted and loses its stamp.
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(world.server.ReadFile("ro/x.html"), kDoorwayPage);
  EXPECT_EQ(world.server.ReadFile("y.html"), "<missing>");
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "ro/x.html"), "2007-09-01 10:00:00");
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "y.html"), "");
  EXPECT_TRUE(world.Logged("FTP-Thread 1: Fehler: L\xF6schen der Datei \"/ro/x.html\" fehlgeschlagen."));
  // The failure must not be reported as a failed folder change.
  EXPECT_FALSE(world.Logged("Verzeichniswechsel"));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  // A single message box sums up the run with its error count.
  EXPECT_EQ(world.ui.messages[0].text, "Das L\xF6schen der Dateien wurde mit 1 Fehler(n) beendet.");
}

// A site page whose original cannot go up again: the upload failure is
// named as such (not as a folder change), counted, and the stamp stays.
TEST(Removal, FailedRestoreNamesTheUploadAndKeepsTheStamp) {
  test::FtpTestServer::Options options;
  options.read_only_folder = "ro";
  PublishingWorld world(options);
  world.Start(1);
  const std::string stamp = "2007-09-17 12:00:00";
  // The site page lies in the read-only folder, so the upload that would restore it is refused.
  world.Record(world.Project().DoorwayWebsite(), "ro/index.html", stamp).Attrs().Set("rel_fn", "ro\\index.html");
  world.server.WriteFile("ro/index.html", "<!--doorway_site-->changed");
  for (const char* helper : {"seiten_andere.html", "img/dw_pixel.gif", "dw_style.css"})
    world.server.WriteFile(helper, "helper");
  testing::WriteFile(world.Project().WwwFolder() / "ro" / "index.html", "<html><body>Hallo</body></html>\r\n");

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AllesEntfernenClick(false);
  EXPECT_EQ(outcome.result, RemovalResult::Failed) << world.WindowText();
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(world.server.ReadFile("ro/index.html"), "<!--doorway_site-->changed");
  EXPECT_EQ(world.Stamp(world.Project().DoorwayWebsite(), "ro/index.html"), stamp);
  EXPECT_TRUE(world.Logged("FTP-Thread 1: Fehler: Upload der Datei \"/ro/index.html\" fehlgeschlagen."))
      << world.WindowText();
  EXPECT_FALSE(world.Logged("Verzeichniswechsel")) << world.WindowText();
}

// A verification download that breaks off says nothing about the file: it is
// an error, the file stays on the server and keeps its stamp for a later run.
TEST(Removal, FailedVerificationDownloadKeepsTheStamp) {
  test::FtpTestServer::Options options;
  // The server breaks off each data transfer after 50 bytes, so the download for verification
  // never completes.
  options.drop_after_bytes = 50;
  PublishingWorld world(options);
  world.Start(1);
  world.server.WriteFile("a.html", kDoorwayPage);
  world.Record(world.Project().DoorwayFiles(), "a.html", "2007-09-01 10:00:00");

  FtpRemoval removal(world.Env());
  const RemovalOutcome outcome = removal.AlteDwEntfernenClick(At(2007, 9, 18), true);
  EXPECT_EQ(outcome.result, RemovalResult::Failed) << world.WindowText();
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(world.server.ReadFile("a.html"), kDoorwayPage);
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "a.html"), "2007-09-01 10:00:00");
  EXPECT_TRUE(world.Logged("FTP-Thread 1: Fehler: Download der Datei \"/a.html\" fehlgeschlagen."))
      << world.WindowText();
  // Without a complete download, no deletion is attempted.
  EXPECT_FALSE(world.Logged("L\xF6sche Datei")) << world.WindowText();
  const std::string onDisk = testing::ReadFile(world.Project().DocumentPath());
  EXPECT_NE(onDisk.find("2007-09-01 10:00:00"), std::string::npos);
}

// The sitemap page has a record of its own and is also one of the helper
// files: whatever became of it in the list (deleted, refused, or left as no
// doorway page), it is not deleted a second time.
TEST(Removal, SitemapPageIsDeletedOnceOnly) {
  struct Case {
    const char* name;
    const char* serverFile;  // where the sitemap page lies on the server
    bool verify;
    std::string content;
    int errors;
    bool stays;
  };
  // The sitemap record is deleted, refused under /ro/, or found to be no doorway page by
  // verification.
  const std::vector<Case> cases = {
      {"deleted", "seiten_andere.html", false, "<!--doorway_site-->" + kSitePage, 0, false},
      {"refused by the server", "ro/seiten_andere.html", false, "<!--doorway_site-->" + kSitePage, 1, true},
      {"no doorway page", "seiten_andere.html", true, kSitePage, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FtpTestServer::Options options;
    options.read_only_folder = "ro";
    PublishingWorld world(options);
    const bool inReadOnly = std::string(c.serverFile).starts_with("ro/");
    // In the read-only case the base folder is /ro/, so the record and the helper files are looked
    // for under ro/.
    world.Start(1, true, inReadOnly ? "/ro/" : "/");
    world.Record(world.Project().DoorwayFiles(), "seiten_andere.html", "2007-09-17 12:00:00");
    world.server.WriteFile(c.serverFile, c.content);
    const std::string base = inReadOnly ? "ro/" : "";
    if (!inReadOnly) {
      world.server.WriteFile("img/dw_pixel.gif", "GIF89a");
      world.server.WriteFile("dw_style.css", "body {}");
    }

    FtpRemoval removal(world.Env());
    const RemovalOutcome outcome = removal.AllesEntfernenClick(c.verify);
    const std::string shown = "/" + base + "seiten_andere.html";
    // The delete line appears once when the file is deleted or refused. It never appears when
    // verification found no doorway page, because the file is skipped both as a record and as a
    // helper.
    EXPECT_EQ(world.CountLines("L\xF6sche Datei \"" + shown + "\""), c.stays && c.verify ? 0u : 1u)
        << world.WindowText();
    EXPECT_EQ(world.server.ReadFile(c.serverFile) != "<missing>", c.stays);
    // The helper graphic and style sheet cannot go from the read-only folder.
    EXPECT_EQ(outcome.errors, c.errors + (inReadOnly ? 2 : 0)) << world.WindowText();
  }
}

TEST(Removal, UnreachableServerEndsWithTheConnectionErrorNotAnErrorCount) {
  PublishingWorld world;
  world.Start(1);
  world.Record(world.Project().DoorwayFiles(), "a.html", "2007-09-01 10:00:00");
  // A wrong password makes the login fail; the test also checks that the password text never
  // reaches the log window.
  PublishingEnvironment env = world.Env();
  env.password = "Wr0ng-Secret-7531";
  FtpRemoval removal(env);
  const RemovalOutcome outcome = removal.AllesEntfernenClick(false);
  // A failed login gives NoConnection and one error message box, and leaves the stamp in place.
  EXPECT_EQ(outcome.result, RemovalResult::NoConnection);
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].kind, MessageKind::Error);
  EXPECT_NE(world.ui.messages[0].text.find("konnte nicht hergestellt werden"), std::string::npos);
  EXPECT_EQ(world.Stamp(world.Project().DoorwayFiles(), "a.html"), "2007-09-01 10:00:00");
  EXPECT_EQ(world.WindowText().find("Wr0ng-Secret"), std::string::npos);
}

TEST(Removal, NothingToRemoveConnectsNowhere) {
  PublishingWorld world;
  world.Start(1);
  world.server.Stop();  // any connection attempt would fail
  // The record has no stamp, so neither handler finds anything to delete.
  world.Record(world.Project().DoorwayFiles(), "a.html");
  FtpRemoval removal(world.Env());
  EXPECT_EQ(removal.AlteDwEntfernenClick(At(2007, 9, 18), false).result, RemovalResult::NothingToDo);
  // Each handler returns NothingToDo without connecting and shows its own message.
  EXPECT_EQ(removal.AllesEntfernenClick(false).result, RemovalResult::NothingToDo);
  ASSERT_EQ(world.ui.messages.size(), 2u);
  EXPECT_EQ(world.ui.messages[0].text, "Es konnten keine zu l\xF6schenden Dateien gefunden werden.");
  EXPECT_EQ(world.ui.messages[1].text,
            "Es konnten keine zu l\xF6schenden oder neu hochzuladenden Dateien gefunden werden.");
  EXPECT_FALSE(world.Logged("Verbindung"));
  EXPECT_FALSE(world.flags.OperationRunning.load());
}

TEST(RemovalDialog, ValuesAndEnabledStates) {
  PublishingWorld world;
  world.Start(1);
  // With no stamps at all, both buttons are disabled and lastUpload shows the no-upload text.
  RemovalDialogState none = MakeRemovalDialogState(world.Project());
  EXPECT_EQ(none.lastUpload, "(Kein Upload erfolgt.)");
  EXPECT_FALSE(none.alteDwEntfernenEnabled);
  EXPECT_FALSE(none.allesEntfernenEnabled);

  world.Record(world.Project().DoorwayWebsite(), "index.html", "2007-09-01 10:00:00");
  // A stamp that does not parse as a date does not count as an upload, so only "remove all"
  // becomes enabled.
  world.Record(world.Project().DoorwayFiles(), "bad.html", "not a date");
  RemovalDialogState siteOnly = MakeRemovalDialogState(world.Project());
  EXPECT_FALSE(siteOnly.alteDwEntfernenEnabled);
  EXPECT_TRUE(siteOnly.allesEntfernenEnabled);

  EXPECT_TRUE(CanOpenRemovalDialog(world.Env()));
  // An empty FTP password makes CanOpenRemovalDialog refuse and show one message.
  world.Project().settings.SetText(Setting::FtpPassword, "");
  EXPECT_FALSE(CanOpenRemovalDialog(world.Env()));
  ASSERT_EQ(world.ui.messages.size(), 1u);
  EXPECT_EQ(world.ui.messages[0].text,
            "Sie m\xFCssen zuerst die Angaben zum FTP-Server und die Zugangsdaten richtig setzen!");
}

}  // namespace
}  // namespace pelmora
