/*
 * Checks the upload planning helpers one by one: listing local files, dividing a queue among
 * connection workers, choosing ASCII or binary transfer, mapping relative paths to remote folders,
 * and cutting and formatting messages. It also checks the position-based UploadQueue, the
 * case-blind NotUploadedList, the result links of the upload page, and remote folder creation
 * against a local FTP test server. Most tests are table-driven and stream each input into the
 * failure message, so a failing case names itself. Only the last test needs a running server, and
 * only the listing test touches the local disk.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/ProjectTestSupport.h"
#include "formats/PathHelpers.h"
#include "platform/FtpTestServer.h"
#include "project/ProjectSettings.h"
#include "publishing/NotUploadedList.h"
#include "publishing/UploadPage.h"
#include "platform/FtpClient.h"
#include "publishing/UploadPlan.h"
#include "publishing/UploadQueue.h"

namespace pelmora {
namespace {

TEST(UploadPlan, ListsRecursivelySkipsDotNamesAndSortsWithoutCase) {
  // MakeTempFolder leaves removal to the caller, so the folder is deleted by hand once the checks
  // are done.
  const auto folder = testing::MakeTempFolder("listing");
  // Dot names appear at the top, as a folder (".hidden") and inside a subfolder ("sub/.keep"), so
  // each position has to be skipped.
  for (const char* name : {"b.html", "A.html", "sub/Z.gif", "Sub2/a.css", ".htaccess", ".hidden/x.html",
                           "sub/.keep", "\xC4rger.html"})
    testing::WriteFile(folder / NativePathFromText(name), "x");
  // Paths come back with backslashes. Compared without case, "sub2\a.css" comes before "sub\z.gif"
  // because '2' is below '\'. "A.html" comes before "b.html" only because case is ignored.
  EXPECT_EQ(ListUploadFiles(folder),
            (std::vector<std::string>{"A.html", "b.html", "Sub2\\a.css", "sub\\Z.gif", "\xC4rger.html"}));
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(ListUploadFiles(folder / "missing").empty());
  std::filesystem::remove_all(folder);
}

TEST(UploadPlan, WorkDivisionSpreadsWorkersOverTheQueue) {
  struct Case {
    std::size_t queue;
    int connections, threadNo;
    std::size_t index;
  };
  // The expected indexes fit (threadNo - 1) * (queue / connections) with integer division. For 99
  // files, K=5 and worker 3: 99/5 = 19, and 2*19 = 38. An index equal to the queue size means the
  // worker gets no file.
  for (const Case& c :
       std::vector<Case>{{100, 5, 1, 0},
                         {100, 5, 2, 20},
                         {100, 5, 5, 80},
                         {99, 5, 3, 38},
                         {3, 5, 3, 0},  // fewer files than connections: everyone takes the first
                         {4, 5, 5, 0},
                         {10, 10, 10, 9},
                         {0, 5, 1, 0},    // empty queue: nothing
                         {10, 2, 5, 10},  // connections lowered below the worker number: nothing
                         {10, 0, 1, 10}}) {
    EXPECT_EQ(NextFileIndex(c.queue, c.connections, c.threadNo), c.index)
        << c.queue << " files, K=" << c.connections << ", worker " << c.threadNo;
  }
}

// Only the last extension counts, whatever its case. "a.html.bak" and "a.shtml" go binary, and a
// folder named like an image does not stop "dir.gif\a.Htm" from going ASCII.
TEST(UploadPlan, TextFilesGoAsAsciiEverythingElseBinary) {
  for (const char* name : {"a.htm", "a.HTML", "x.txt", "s.CSS", "dir.gif\\a.Htm"})
    EXPECT_EQ(TransferTypeFor(name), FtpTransferType::Ascii) << name;
  for (const char* name : {"a.gif", "a.jpg", "a.php", "README", "a.html.bak", "a.shtml"})
    EXPECT_EQ(TransferTypeFor(name), FtpTransferType::Binary) << name;
}

TEST(UploadPlan, RemoteTargets) {
  // Backslashes in the local path become slashes below the base. The result splits into a
  // directory that ends in '/' and a bare file name.
  const RemoteTarget nested = RemoteTargetOf("/www/", "a\\b\\c.html");
  EXPECT_EQ(nested.directory, "/www/a/b/");
  EXPECT_EQ(nested.name, "c.html");
  const RemoteTarget top = RemoteTargetOf("/", "index.html");
  EXPECT_EQ(top.directory, "/");
  EXPECT_EQ(top.name, "index.html");
  // The URL variant takes a relative path that already uses forward slashes.
  EXPECT_EQ(RemoteTargetOfUrl("/www/", "img/dw_pixel.gif").directory, "/www/img/");
}

TEST(UploadPlan, RelativeBaseIsTakenBelowTheLoginFolder) {
  struct Case {
    const char* base;
    const char* loginFolder;
    const char* resolved;
  } cases[] = {
      {"htdocs/", "/", "/htdocs/"},
      {"htdocs/", "/home/kunde", "/home/kunde/htdocs/"},
      {"htdocs/", "/home/kunde/", "/home/kunde/htdocs/"},
      {"htdocs/", "", "/htdocs/"},
      {"/www/", "/home/kunde", "/www/"},
      {"/", "/home/kunde", "/"},
  };
  // A base without a leading slash goes below the login folder, with a slash added when the folder
  // lacks one; an empty login folder counts as "/". An absolute base is kept as it is.
  for (const Case& c : cases)
    EXPECT_EQ(ResolveRemoteBase(c.base, c.loginFolder), c.resolved) << c.base << " in " << c.loginFolder;
}

TEST(UploadPlan, ErrorListIsCutAfter999CharactersOnlyWhenLongerThan1000) {
  // Exactly 1000 characters stay untouched. At 1001 the text is cut to 999 and the ellipsis and
  // the note line are appended.
  EXPECT_EQ(CutErrorList(std::string(1000, 'a')), std::string(1000, 'a'));
  EXPECT_EQ(CutErrorList(std::string(1001, 'a')),
            std::string(999, 'a') + "...\r\n(Die Liste wurde abgeschnitten.)");
}

TEST(UploadPlan, MessageHelpers) {
  // Only the first '#' is replaced; the "#1" further on stays literal.
  EXPECT_EQ(ReplaceFirstHash("FTP-Thread #: Datei \"#1\"", 7), "FTP-Thread 7: Datei \"#1\"");
  // Arguments are inserted as they are; a "%s" inside an argument is not expanded again.
  EXPECT_EQ(FormatMessage("%d von %d: %s", {"3", "5", "a%sb"}), "3 von 5: a%sb");
  // The fields are year, month, day, hour, minute and second, each padded with zeros.
  EXPECT_EQ(UploadStampText({2007, 9, 8, 4, 3, 9}), "2007-09-08 04:03:09");
}

TEST(UploadQueue, TakesByPositionLikeAPlainList) {
  std::vector<std::string> model;
  for (int i = 0; i < 257; ++i) model.push_back("f" + std::to_string(i));
  UploadQueue queue(model);
  // The fixed seed makes the removal order repeatable. The plain vector serves as the model that
  // every Take must match.
  std::mt19937 random(42);
  while (!model.empty()) {
    // ASSERT stops at the first mismatch, so a failure is not followed by hundreds of cascading
    // ones.
    ASSERT_EQ(queue.Count(), model.size());
    const std::size_t index = random() % model.size();
    ASSERT_EQ(queue.Take(index), model[index]);
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
  }
  EXPECT_TRUE(queue.Empty());
  // Taking from an empty queue, or at an index past the end, yields nullopt instead of throwing.
  EXPECT_EQ(queue.Take(0), std::nullopt);
  EXPECT_EQ(UploadQueue({"a"}).Take(1), std::nullopt);
}

TEST(NotUploadedList, RemovesTheFirstMatchWithoutCaseAndKeepsOrder) {
  NotUploadedList list({"a.html", "Sub\\B.gif", "sub\\b.GIF", "c.css"});
  // "SUB\b.gif" matches both case variants without case; only the first, "Sub\B.gif", is removed.
  EXPECT_TRUE(list.Remove("SUB\\b.gif"));
  EXPECT_FALSE(list.Remove("missing"));
  // Add appends the text as given; it is not normalised.
  list.Add("/sub/x.html");
  // Each entry ends in CRLF, the last one included, and the remaining entries keep their order.
  EXPECT_EQ(list.Text(), "a.html\r\nsub\\b.GIF\r\nc.css\r\n/sub/x.html\r\n");
  EXPECT_EQ(list.Count(), 4u);
}

// Two files that differ only in case: the one that went up leaves the list,
// the other one stays named.
TEST(NotUploadedList, PrefersTheEntrySpeltExactly) {
  NotUploadedList list({"A.html", "a.html"});
  EXPECT_TRUE(list.Remove("a.html"));
  // The earlier "A.html" stays even though it comes first in the list.
  EXPECT_EQ(list.Text(), "A.html\r\n");
}

TEST(UploadPage, ResultLinks) {
  ProjectSettings settings;
  settings.SetText(Setting::WebsiteUrl, "http://www.example.com");
  settings.SetText(Setting::SitemapFileName, "seiten.html");
  UploadPageLinks links = MakeUploadPageLinks(settings);
  EXPECT_EQ(links.urlWebsite, "http://www.example.com");
  // The sitemap address is the website URL and the file name joined by a slash.
  EXPECT_EQ(links.urlSitemap, "http://www.example.com/seiten.html");
  settings.SetText(Setting::WebsiteDownloadUrl, "http://127.0.0.1:8080/");
  // A download URL, once set, takes the place of the website URL in urlWebsite.
  EXPECT_EQ(MakeUploadPageLinks(settings).urlWebsite, "http://127.0.0.1:8080/");
}

TEST(MakeRemoteDirs, CreatesNestedFoldersAndIgnoresFailures) {
  test::FtpTestServer::Options options;
  // "ro" is a folder in which the server refuses to create anything, so MakeRemoteDirs meets
  // failures there.
  options.read_only_folder = "ro";
  test::FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  FtpClient client;
  client.SetHost(server.HostText());
  client.SetUser(server.User());
  client.SetPassword(server.Password());
  client.Connect();
  // Each level of "/a/b/c/" is created in turn below the server root.
  MakeRemoteDirs(client, "/a/b/c/");
  EXPECT_TRUE(std::filesystem::is_directory(server.Root() / "a/b/c"));
  // A refused folder neither throws nor creates anything below it.
  EXPECT_NO_THROW(MakeRemoteDirs(client, "/ro/x/y/"));
  EXPECT_FALSE(std::filesystem::exists(server.Root() / "ro/x"));
  // Failed directory commands leave the control connection open.
  EXPECT_TRUE(client.Connected());
}

}  // namespace
}  // namespace pelmora
