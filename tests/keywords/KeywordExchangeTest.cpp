/*
 * Tests the CSV field splitter and the export and import of keyword lists through files under the
 * fixture's root folder. Export picks its layout from the file extension: bare lines for text
 * files, and otherwise a header plus template, groups and keyword columns. Import reads either
 * layout back, and the header may name the columns in any order. Results carry ok and an error
 * text, and the fixture's log shows the lines each step wrote.
 */
#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/KeywordCsv.h"
#include "keywords/KeywordExchange.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

TEST(SplitCsvFields, QuotesSemicolonsAndTheLastField) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  // Each case pairs a line with its expected fields. A trailing empty field after the final ";" is
  // not returned, while leading empty fields are, as "a;b;" and ";;x" show.
  const Case cases[] = {
      {"a;\"b;c\";d", {"a", "b;c", "d"}},
      {"a;\"b\"", {"a", "b"}},
      {"a;b;", {"a", "b"}},
      {"keyword", {"keyword"}},
      {"", {}},
      {";;x", {"", "", "x"}},
      {"\"a\"junk;b", {"a", "b"}},          // after the closing quote up to ";" is dropped
      {"\"a;b\"", {"a;b"}},                 // the line ends with the quoted field
      {"a\"b;c", {"a\"b", "c"}},            // a quote that is never closed
      {"x;say \"hi\"", {"x", "say \"hi\""}},  // quotes inside the last field stay
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCsvFields(c.line), c.fields) << c.line;
}

TEST(KeywordExport, TextFilesGetBareKeywordsAndOthersTheCsvLayout) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("hotel", "a.html", false, false, "1 2");
  world.list.AddOrUpdateKeyword("zimmer");
  ASSERT_TRUE(ExportKeywords(world.list, world.root / "keys.txt").ok);
  EXPECT_EQ(ReadWholeFile(world.root / "keys.txt"), "hotel\r\nzimmer\r\n");
  ASSERT_TRUE(ExportKeywords(world.list, world.root / "keys.CSV").ok);
  // The upper-case extension still gets the CSV layout. "zimmer", added without a page, is written
  // with index.html and empty groups.
  EXPECT_EQ(ReadWholeFile(world.root / "keys.CSV"), "template;groups;keyword\r\na.html;1 2;hotel\r\nindex.html;;zimmer\r\n");
  EXPECT_TRUE(world.Logged("Schlagwortliste nach \"" + (world.root / "keys.CSV").string() + "\" exportiert."));

  // A folder that does not exist makes the write fail, reported through ok and a non-empty error.
  const auto failed = ExportKeywords(world.list, world.root / "missing-folder" / "keys.csv");
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.error.empty());
}

TEST(KeywordExport, ImportOfTheExportRestoresKeywordsPagesAndGroups) {
  KeywordWorld world;
  // A keyword and a page containing ";", and a keyword with quotes, must survive the round trip,
  // so the export has to write them in a form SplitCsvFields splits back unchanged.
  world.list.AddOrUpdateKeyword("hotel; billig", "a;b.html?x=1", false, false, "3");
  world.list.AddOrUpdateKeyword("say \"hi\"", "b.html", false, false, "1 2");
  world.list.AddOrUpdateKeyword("zimmer");
  const std::vector<KeywordEntry> original = world.project.keywords;
  const auto file = world.root / "keys.csv";
  ASSERT_TRUE(ExportKeywords(world.list, file).ok);

  KeywordWorld other;
  // Importing into an empty list keeps the file's order, so entries are compared index by index.
  ASSERT_TRUE(ImportKeywords(other.list, file, ImportMode::Add).ok);
  ASSERT_EQ(other.list.Count(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(other.list.At(i).keyword, original[i].keyword);
    EXPECT_EQ(other.list.At(i).relUrl, original[i].relUrl);
    EXPECT_EQ(other.list.At(i).groups, original[i].groups);
  }
  EXPECT_TRUE(other.Logged("Import abgeschlossen."));
}

TEST(KeywordImport, HeaderDetectionAndFilesWithoutHeader) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("alt", "x.html");
  const auto reordered = world.root / "reordered.csv";
  // Columns come in another order. The line with an empty keyword is skipped. "ALT" matches the
  // existing "alt" without regard to case, so it updates that entry in place instead of adding
  // one.
  WriteWholeFile(reordered, "keyword;groups;template\r\nHotel;4;h.html\r\n;5;ignored.html\r\nALT;;\r\n");
  ASSERT_TRUE(ImportKeywords(world.list, reordered, ImportMode::Add).ok);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"ALT", "Hotel"}));
  EXPECT_EQ(world.list.At(1).relUrl, "h.html");
  EXPECT_EQ(world.list.At(1).groups, "4");
  EXPECT_EQ(world.list.At(0).relUrl, "x.html");  // empty template: the page stays

  const auto bare = world.root / "bare.txt";
  WriteWholeFile(bare, "ostsee\nferien wohnung\n");
  // Replace clears the list first. A .txt file without a header gives one keyword per line, each
  // with the default page.
  ASSERT_TRUE(ImportKeywords(world.list, bare, ImportMode::Replace).ok);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"ostsee", "ferien wohnung"}));
  EXPECT_EQ(world.list.At(0).relUrl, "index.html");
  EXPECT_TRUE(world.Logged("L\xF6sche vorhandene Schlagw\xF6rter..."));
}

TEST(KeywordImport, AFileThatCannotBeReadKeepsTheListAndStillLogsTheEnd) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("bleibt");
  // modified is reset so the check below shows that even a failed import marks the project
  // modified.
  world.project.modified = false;
  const auto result = ImportKeywords(world.list, world.root / "nope.csv", ImportMode::Replace);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(world.Keywords(), std::vector<std::string>{"bleibt"});
  EXPECT_TRUE(world.project.modified);
  EXPECT_TRUE(world.Logged("Import abgeschlossen."));
}

TEST(KeywordImport, ReplacingAsksFirst) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("bleibt");
  world.ui.QueueAnswer(ButtonResult::Cancel);
  // Cancelling the replace question returns false before any file dialog opens, so the list keeps
  // its entry.
  EXPECT_FALSE(ImportKeywordsWithDialog(world.list, world.ui, ImportMode::Replace));
  EXPECT_EQ(world.list.Count(), 1u);
  EXPECT_TRUE(world.ui.fileDialogs.empty());
}

}  // namespace
}  // namespace pelmora
