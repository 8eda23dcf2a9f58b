/*
 * These tests cover template placeholders. Names match without regard to case, and an empty value
 * removes an entry. Pages are checked for markers whose keywords lack a value, placeholders are
 * imported from a semicolon file whose header names the columns, values are edited per keyword,
 * and all placeholders are removed only after a confirming answer. Pages come from
 * KeywordWorld.AddPage, so markers are read from the files under www/.
 */
#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/TemplatePlaceholders.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;
using testing::WriteWholeFile;

TEST(TemplatePlaceholders, NamesCompareWithoutCaseAndAnEmptyValueRemoves) {
  std::vector<TemplatePlaceholder> list;
  SetPlaceholderValue(list, "Ort", "Berlin");
  // The name's first spelling is kept, and the later call only replaces the value.
  SetPlaceholderValue(list, "ORT", "Hamburg");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Ort");
  EXPECT_EQ(PlaceholderValue(list, "ort"), "Hamburg");
  SetPlaceholderValue(list, "ort", "");
  EXPECT_TRUE(list.empty());
}

TEST(PlaceholderCheck, ReportsEveryMarkerWithoutAValueForTheKeywordsOfThatPage) {
  KeywordWorld world;
  // The unclosed "<!--#offen" is not reported, and marker names are reported as written in the
  // page.
  world.AddPage("a.html", "<p><!--#ort#--> ab <!--#preis#--> <!--#offen");
  world.AddPage("b.html", "<!--#ort#-->");
  world.list.AddOrUpdateKeyword("hotel", "a.html");
  world.list.AddOrUpdateKeyword("pension", "a.html");
  // "pension" already has Ort, so only preis is missing for it.
  world.list.PlaceholdersOf(1).push_back({"Ort", "Kiel"});
  // c.html has no page record, so this keyword yields no rows.
  world.list.AddOrUpdateKeyword("anderswo", "c.html");
  const auto rows = FindMissingPlaceholders(world.list);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].keyword, "hotel");
  EXPECT_EQ(rows[0].name, "ort");
  EXPECT_EQ(rows[1].keyword, "hotel");
  EXPECT_EQ(rows[1].name, "preis");
  EXPECT_EQ(rows[2].keyword, "pension");
  EXPECT_EQ(rows[2].name, "preis");
  EXPECT_TRUE(world.Logged("Fertig."));

  auto filled = rows;
  filled[0].value = "Berlin";
  filled[1].value = "";  // left empty: no entry
  ApplyPlaceholderRows(world.list, filled);
  // Only the filled row becomes an entry, and the row left empty adds none.
  EXPECT_EQ(PlaceholderValue(world.list.At(0).placeholders, "ort"), "Berlin");
  EXPECT_EQ(world.list.At(0).placeholders.size(), 1u);
}

TEST(PlaceholderImport, WithAnEmptyListEveryKeywordIsNotFound) {
  KeywordWorld world;
  const auto file = world.root / "p.csv";
  // The first line names the columns; with an empty keyword list, each data line is logged as not
  // found.
  WriteWholeFile(file, "keyword;field;value\r\nhotel;ort;Berlin\r\npension;ort;Kiel\r\n");
  const auto result = ImportPlaceholders(world.list, file);
  EXPECT_EQ(result.notFound, 2u);
  EXPECT_TRUE(world.Logged("Schlagwort \"hotel\" nicht in Schlagwortliste gefunden!"));
  EXPECT_TRUE(world.Logged("Schlagwort \"pension\" nicht in Schlagwortliste gefunden!"));
  EXPECT_TRUE(world.Logged("Import der Vorlagen-Platzhalter abgeschlossen."));
}

TEST(PlaceholderImport, SetsTrimmedValuesAndSearchesFromTheLinesPosition) {
  KeywordWorld world;
  // Two entries of the same text (older documents): the search that starts
  // at the line's position finds the second for line 2 and goes round for line 3.
  world.project.keywords = {{"dup", "", "", {}}, {"DUP", "", "", {}}, {"x", "", "", {}}};
  world.list.Reload();
  const auto file = world.root / "p.csv";
  // Columns are found by header name, not position. Values and keywords are trimmed, a quoted
  // field keeps its semicolon, and the last line has an empty keyword, so it sets nothing and the
  // count stays at 2.
  WriteWholeFile(file, "value;keyword;field\r\n 1 ; dup ;a\r\n\"x;y\";Dup;b\r\n3;;c\r\n");
  const auto result = ImportPlaceholders(world.list, file);
  EXPECT_EQ(result.set, 2u);
  EXPECT_EQ(PlaceholderValue(world.list.At(1).placeholders, "a"), "1");
  EXPECT_EQ(PlaceholderValue(world.list.At(0).placeholders, "b"), "x;y");
  // Nothing reaches "x", because the only line that could name it has an empty keyword.
  EXPECT_TRUE(world.list.At(2).placeholders.empty());
  EXPECT_TRUE(world.project.modified);
}

TEST(PlaceholderEditor, OkFailsWhenTheKeywordIsGone) {
  KeywordWorld world;
  // Without a selected keyword there is nothing to open.
  EXPECT_FALSE(PlaceholderEditor::Open(world.list));
  world.list.AddOrUpdateKeyword("hotel");
  world.list.SelectOnly(0);
  auto editor = PlaceholderEditor::Open(world.list);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Caption(), "Vorlagen-Platzhalter f\xFCr \"hotel\"");
  editor->Pairs() = {{"ort", "Berlin"}, {"leer", ""}};
  // A falsy result means success; the pair with an empty value is dropped, which leaves one
  // placeholder.
  EXPECT_FALSE(editor->Apply(world.list));
  EXPECT_EQ(world.list.At(0).placeholders.size(), 1u);

  editor->Pairs() = {{"ort", "a"}, {"ORT", "b"}};
  // Two names that differ only in case count as a problem.
  EXPECT_TRUE(editor->Problem());

  world.list.FinishEditing(0, "Hotel");  // exact text differs now
  EXPECT_EQ(editor->Apply(world.list), std::string(PlaceholderEditor::kKeywordGoneText));
}

TEST(PlaceholderRemoval, AllGoAfterOkOnly) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("hotel");
  world.list.PlaceholdersOf(0).push_back({"ort", "Berlin"});
  // The queued answer is taken by the confirmation question; Cancel leaves the placeholders in
  // place.
  world.ui.QueueAnswer(ButtonResult::Cancel);
  EXPECT_FALSE(RemoveAllPlaceholdersWithQuestion(world.list, world.ui));
  EXPECT_EQ(world.list.At(0).placeholders.size(), 1u);
  world.ui.QueueAnswer(ButtonResult::Ok);
  EXPECT_TRUE(RemoveAllPlaceholdersWithQuestion(world.list, world.ui));
  EXPECT_TRUE(world.list.At(0).placeholders.empty());
}

}  // namespace
}  // namespace pelmora
