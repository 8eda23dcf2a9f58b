/*
 * Checks the keyword commands against a project "P" whose pages and page records are written
 * straight into its folder and project file. The SetUp step creates the project first, then edits
 * that project's project.xml, so the record patch needs the file the "new" command writes. Each
 * test drives commands through Run and reads the results back through "keywords P list". That
 * listing has one line per keyword, with tab-separated keyword, assigned page and an empty last
 * column. The commands covered are list editing, sorting, page suggestion and harvesting, CSV
 * export and import, placeholders, and argument checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

// A project "P" whose site holds two pages with their records.
class KeywordsCliTest : public fixtures::CliCommandTest {
 protected:
  void SetUp() override {
    // Every later command in these tests needs the project to exist.
    ASSERT_EQ(Run({"new", "P"}), kExitOk) << err.str();
    const fs::path project = root_ / "data" / "P";
    // The meta keywords of this page are what "harvest" adds: two terms, so harvest prints 2.
    Write(project / "www" / "index.html", "<html><meta name=\"keywords\" content=\"Startseite, Willkommen\"></html>");
    // Pads the page to 800 characters and starts it with four lower-case "hotel" words, so a
    // search for "Hotel" points to this page.
    std::string hotel(800, 'x');
    hotel.replace(0, 28, " hotel  hotel  hotel  hotel ");
    // The comment marker names the placeholder "ort" that "placeholders check" reports for
    // keywords on this page.
    Write(project / "www" / "zimmer" / "hotel.html", hotel + "<!--#ort#-->");
    std::string document = Read(project / "project.xml");
    // Inserts two page records before the closing root tag, one with a backslash in its file name.
    // std::string::replace throws std::out_of_range if the tag is missing.
    document.replace(document.find("</qnl>"), 6,
                     "<downloaded_pages><page rel_url=\"index.html\" rel_fn=\"index.html\"/>"
                     "<page rel_url=\"zimmer/hotel.html\" rel_fn=\"zimmer\\hotel.html\"/></downloaded_pages></qnl>");
    Write(project / "project.xml", document);
  }

  // Uses EXPECT rather than ASSERT so that a failing listing still returns the output for the
  // comparison that follows.
  std::string List() {
    EXPECT_EQ(Run({"keywords", "P", "list"}), kExitOk) << err.str();
    return out.str();
  }
};

TEST_F(KeywordsCliTest, EditingTheListIsSavedWithTheProject) {
  // A keyword added with --page takes that page, and one added without it takes index.html, as the
  // listing shows.
  EXPECT_EQ(Run({"keywords", "P", "add", "zimmer", "Hotel \xC3\xBC", "--page", "zimmer/hotel.html"}), kExitOk);
  EXPECT_EQ(Run({"keywords", "P", "add", "anfahrt"}), kExitOk);
  EXPECT_EQ(List(), "zimmer\tzimmer/hotel.html\t\nHotel \xC3\xBC\tzimmer/hotel.html\t\nanfahrt\tindex.html\t\n");
  // The listing order is zimmer, Hotel, anfahrt. "up" matches regardless of case and moves anfahrt
  // up one place.
  EXPECT_EQ(Run({"keywords", "P", "up", "ANFAHRT"}), kExitOk);
  EXPECT_EQ(Run({"keywords", "P", "sort"}), kExitOk);
  // Remove also ignores letter case: the differently cased spelling takes out the "Hotel" entry.
  EXPECT_EQ(Run({"keywords", "P", "remove", "hotel \xC3\x9C"}), kExitOk);
  EXPECT_EQ(List(), "anfahrt\tindex.html\t\nzimmer\tzimmer/hotel.html\t\n");
  EXPECT_EQ(Run({"keywords", "P", "assign", "anfahrt", "zimmer/hotel.html"}), kExitOk);
  // Assign accepts only a page, not a folder.
  EXPECT_EQ(Run({"keywords", "P", "assign", "anfahrt", "zimmer"}), kExitFailed);  // a folder
  EXPECT_EQ(Run({"keywords", "P", "remove", "fehlt"}), kExitFailed);
  EXPECT_NE(err.str().find("nicht in Schlagwortliste gefunden"), std::string::npos);
  EXPECT_EQ(List(), "anfahrt\tzimmer/hotel.html\t\nzimmer\tzimmer/hotel.html\t\n");
}

// The list starts as b, c, a. Sorting by page in descending order puts zimmer first and keeps c
// before a, so entries with equal pages keep their order.
TEST_F(KeywordsCliTest, SortByEitherColumnInEitherDirection) {
  EXPECT_EQ(Run({"keywords", "P", "add", "b", "--page", "zimmer/hotel.html"}), kExitOk);
  EXPECT_EQ(Run({"keywords", "P", "add", "c", "a"}), kExitOk);
  EXPECT_EQ(Run({"keywords", "P", "sort", "--by", "page", "--descending"}), kExitOk);
  EXPECT_EQ(List(), "b\tzimmer/hotel.html\t\nc\tindex.html\t\na\tindex.html\t\n");
  EXPECT_EQ(Run({"keywords", "P", "sort", "--descending"}), kExitOk);
  EXPECT_EQ(List(), "c\tindex.html\t\nb\tzimmer/hotel.html\t\na\tindex.html\t\n");
  EXPECT_EQ(Run({"keywords", "P", "sort", "--by", "spalte"}), kExitUsage);
}

TEST_F(KeywordsCliTest, SuggestAutoAndHarvest) {
  // Suggest prints the page whose text matches the word. "pension" matches no page and falls back
  // to index.html.
  EXPECT_EQ(Run({"keywords", "P", "suggest", "Hotel"}), kExitOk);
  EXPECT_EQ(out.str(), "zimmer/hotel.html\n");
  EXPECT_EQ(Run({"keywords", "P", "suggest", "pension"}), kExitOk);
  EXPECT_EQ(out.str(), "index.html\n");

  EXPECT_EQ(Run({"keywords", "P", "add", "hotel", "pension"}), kExitOk);
  // Auto prints only the keywords it moved to another page; "pension" stays on index.html and is
  // not printed.
  EXPECT_EQ(Run({"keywords", "P", "auto"}), kExitOk);
  EXPECT_EQ(out.str(), "hotel\tzimmer/hotel.html\n");
  EXPECT_EQ(Run({"keywords", "P", "harvest"}), kExitOk);
  EXPECT_EQ(out.str(), "2\n");
  EXPECT_EQ(List(), "hotel\tzimmer/hotel.html\t\npension\tindex.html\t\nStartseite\tindex.html\t\nWillkommen\tindex.html\t\n");
}

TEST_F(KeywordsCliTest, ExportImportAndPlaceholders) {
  // A keyword holding the separator character is quoted on export.
  EXPECT_EQ(Run({"keywords", "P", "add", "a;b", "hotel", "--page", "zimmer/hotel.html"}), kExitOk);
  const std::string file = (root_ / "keys.csv").string();
  EXPECT_EQ(Run({"keywords", "P", "export", file}), kExitOk);
  // The export has a header line, semicolon-separated fields, CRLF line ends and an empty groups
  // column.
  EXPECT_EQ(Read(file), "template;groups;keyword\r\nzimmer/hotel.html;;\"a;b\"\r\nzimmer/hotel.html;;hotel\r\n");
  // Importing with --replace rebuilds the same list from the exported file.
  EXPECT_EQ(Run({"keywords", "P", "import", file, "--replace"}), kExitOk);
  EXPECT_EQ(List(), "a;b\tzimmer/hotel.html\t\nhotel\tzimmer/hotel.html\t\n");
  EXPECT_EQ(Run({"keywords", "P", "import", (root_ / "none.csv").string()}), kExitFailed);

  // Check lists each keyword together with each placeholder it still lacks.
  EXPECT_EQ(Run({"placeholders", "P", "check"}), kExitOk);
  EXPECT_EQ(out.str(), "a;b\tort\nhotel\tort\n");
  EXPECT_EQ(Run({"placeholders", "P", "set", "hotel", "ort=Berlin"}), kExitOk);
  const std::string csv = (root_ / "p.csv").string();
  // The four-field line and the line for an unknown keyword are skipped, and the import still
  // succeeds.
  Write(csv, "keyword;field;value\r\nA;B;preis;12\r\nfehlt;ort;x\r\n");
  EXPECT_EQ(Run({"placeholders", "P", "import", csv}), kExitOk);
  EXPECT_EQ(Run({"placeholders", "P", "list"}), kExitOk);
  EXPECT_EQ(out.str(), "hotel\tort\tBerlin\n");  // "A" holds no placeholder: the line had 4 fields
  EXPECT_EQ(Run({"placeholders", "P", "check"}), kExitOk);
  EXPECT_EQ(out.str(), "a;b\tort\n");
  EXPECT_EQ(Run({"placeholders", "P", "clear"}), kExitOk);
  EXPECT_EQ(Run({"placeholders", "P", "list"}), kExitOk);
  EXPECT_EQ(out.str(), "");
  // A placeholder cannot be set for a keyword that is not in the list.
  EXPECT_EQ(Run({"placeholders", "P", "set", "fehlt", "a=b"}), kExitFailed);
}

TEST_F(KeywordsCliTest, UsageErrors) {
  // Missing subcommands, missing values, unknown subcommands and surplus arguments all count as
  // usage errors.
  const std::vector<std::vector<std::string>> wrong = {
      {"keywords", "P"},         {"keywords", "P", "fly"},         {"keywords", "P", "up"},
      {"keywords", "P", "add"},  {"keywords", "P", "add", "--page"}, {"keywords", "P", "import"},
      {"placeholders", "P", "set", "k", "novalue"},                {"placeholders", "P", "check", "x"},
      {"keywords", "P", "import", "a.txt", "b.txt"},               {"keywords", "P", "sort", "--by"},
  };
  for (const auto& args : wrong) EXPECT_EQ(Run(args), kExitUsage) << args.back();
  // An unknown project is a failure, not a usage error.
  EXPECT_EQ(Run({"keywords", "Q", "list"}), kExitFailed);
}

}  // namespace
}  // namespace pelmora::cli
