/*
 * Checks how keyword typo variants are made from doubled letters and from a list of wrong/right
 * pairs, how those variants become an explanation text, and how the typo list loads, merges,
 * saves, edits rows and asks before closing. Each list test builds a fresh ProjectWorld, which
 * supplies a data folder, a log and a UI stub that records messages and answers queued questions.
 * Loading reads mistakes.xml in that folder, merges a mistakes.add file into it and deletes that
 * file.
 */
#include <gtest/gtest.h>

#include "core/ProjectTestSupport.h"
#include "base/Frontend.h"
#include "generation/TypoList.h"
#include "generation/TypoVariants.h"
#include "platform/FileContent.h"

namespace pelmora {
namespace {

using testing::ProjectWorld;
using testing::ReadFile;
using testing::WriteFile;

// MakeTypoVariants extends the vector in place, so the keyword is seeded first and always stays
// element 0 of the result.
std::vector<std::string> Variants(const std::string& keyword, const TypoList& typos) {
  std::vector<std::string> variants{keyword};
  MakeTypoVariants(variants, typos);
  return variants;
}

// Doubled letters lose one copy: "Kaffee" gives "Kaffe" (from "ee") and "Kafee" (from "ff").
// "OTTO" gets no variant. A list pair swaps each place it matches, once alone and then together,
// as the two "ie" in "Spielwiese" show.
TEST(TypoVariants, DoubledLettersAndListPairs) {
  TypoList ieToEi;
  ieToEi.Set("ie", "ei");
  struct Case {
    std::string keyword;
    const TypoList* typos;
    std::vector<std::string> variants;
  };
  // An empty list, so only doubled letters can produce variants.
  const TypoList none;
  const std::vector<Case> cases = {
      {"Kaffee", &none, {"Kaffee", "Kaffe", "Kafee"}},
      {"OTTO", &none, {"OTTO"}},
      {"Sonnenschirm", &ieToEi, {"Sonnenschirm", "Sonenschirm"}},
      {"Spiele", &ieToEi, {"Spiele", "Speile"}},
      {"Spielwiese", &ieToEi, {"Spielwiese", "Speilwiese", "Spielweise", "Speilweise"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Variants(c.keyword, *c.typos), c.variants) << c.keyword;
}

// Only the length, equal to kMaxVariantElements, and a few early places are pinned, because the
// keyword offers more variants than the list keeps.
TEST(TypoVariants, CombinationsThatDoNotApplyStayEmptyAndTheListStopsAtTen) {
  TypoList typos;
  typos.Set("ss", "s");
  typos.Set("ie", "ei");
  const auto many = Variants("Kaffeetassenwiesenniesel", typos);
  ASSERT_EQ(many.size(), kMaxVariantElements);
  EXPECT_EQ(many[1], "Kaffetassenwiesenniesel");  // letters are tried alphabetically
  EXPECT_EQ(many[2], "Kafeetassenwiesenniesel");
  EXPECT_EQ(many[5], "Kaffeetasenwiesenniesel");
  // A later pair is searched from two characters before its place in the
  // keyword; a variant that became too short gets an empty combination.
  TypoList shorter;
  shorter.Set("xyz", "");
  shorter.Set("ab", "c");
  EXPECT_EQ(Variants("xyzab", shorter), (std::vector<std::string>{"xyzab", "ab", "xyzc", ""}));
  // When a replacement makes the variant longer, the combined search lands earlier than intended.
  // In "aaabcab" the second "a" (place 3) is searched from index 1, so "aaaaabcab" results. The
  // tenth entry repeats "aaaxcab", so duplicates are kept.
  TypoList longer;
  longer.Set("a", "aaa");
  longer.Set("b", "x");
  EXPECT_EQ(Variants("abcab", longer),
            (std::vector<std::string>{"abcab", "aaabcab", "abcaaab", "aaaaabcab", "axcab", "aaaxcab",
                                      "axcaaab", "aaaaaxcab", "abcax", "aaaxcab"}));
}

// A list that holds only the keyword gives an empty text. The keyword itself never appears, and
// the explanation line follows the first variant.
TEST(MistakesText, VariantsWithExplanationLines) {
  EXPECT_EQ(BuildMistakesText({"Kaffee"}, false), "");
  const std::string text = BuildMistakesText({"Spielwiese", "Speilwiese", "Spielweise", "Speilweise"}, false);
  EXPECT_EQ(text,
            "Speilwiese<br />Diesen Text nicht beachten - automatisch generierte Rechtschreibfehler...<br />"
            "Spielweise<br />Speilweise<br />");
  // With the second argument true, lines end in "<br>", a different explanation comes after "b",
  // the empty entry is dropped, and "&" becomes "&amp;".
  const std::string five = BuildMistakesText({"k", "a", "", "b", "c&d"}, true);
  EXPECT_EQ(five,
            "a<br>b<br>Komplizierte oder viele W&ouml;rter f&uuml;hren zu vielen Buchstabendrehern...<br>"
            "c&amp;d<br>");
}

TEST(TypoList, LoadMergesTheAddFileAndDeletesIt) {
  ProjectWorld world;
  WriteFile(
      world.dataFolder / "mistakes.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<mistakes>\r\n <mistake from=\"ie\" to=\"ei\" />\r\n"
      " <mistake from=\"\xC3\x9F\" to=\"ss\" />\r\n <mistake from=\"ie\" to=\"i\" />\r\n</mistakes>\r\n");
  WriteFile(world.dataFolder / "mistakes.add",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<mistakes><mistake from=\"\xC3\x9F\" to=\"s\" />"
            "<mistake from=\"th\" to=\"t\" /></mistakes>\r\n");
  const TypoList list = LoadTypoList(world.dataFolder, world.log);
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Pairs()[0].from, "ie");
  EXPECT_EQ(list.Pairs()[0].to, "i");  // a second element with the same part overwrites the first
  EXPECT_EQ(list.Pairs()[1].from, "\xDF");
  EXPECT_EQ(list.Pairs()[1].to, "s");
  EXPECT_EQ(list.Pairs()[2].from, "th");
  EXPECT_FALSE(list.Changed());
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder / "mistakes.add"));
  EXPECT_NE(ReadFile(world.dataFolder / "mistakes.xml").find("from=\"th\""), std::string::npos);
  // At program start the lines go to the log file only.
  EXPECT_FALSE(world.Logged("Fehlerliste"));
  // The third argument makes the load report its count in the log.
  LoadTypoList(world.dataFolder, world.log, true);
  EXPECT_TRUE(world.Logged("3 Eintr\xE4ge wurden in die Fehlerliste geladen."));
}

// Set on an existing wrong part replaces its right part. Remove reports whether anything was
// there. Saving clears Changed and writes a file that reloads to the same single pair.
TEST(TypoList, MissingFileGivesAnEmptyListAndSavingCreatesIt) {
  ProjectWorld world;
  TypoList list = LoadTypoList(world.dataFolder, world.log);
  EXPECT_EQ(list.Count(), 0u);
  list.Set("\xE4", "ae");
  list.Set("ie", "ei");
  list.Set("\xE4", "a");
  EXPECT_TRUE(list.Remove("ie"));
  EXPECT_FALSE(list.Remove("ie"));
  EXPECT_TRUE(list.Changed());
  SaveTypoList(list, world.dataFolder, world.log);
  EXPECT_FALSE(list.Changed());
  EXPECT_TRUE(world.Logged("1 Eintr\xE4ge wurden in die Fehlerliste gespeichert."));
  const TypoList again = LoadTypoList(world.dataFolder, world.log);
  ASSERT_EQ(again.Count(), 1u);
  EXPECT_EQ(again.Pairs()[0].from, "\xE4");
  EXPECT_EQ(again.Pairs()[0].to, "a");
}

TEST(TypoList, FailedSaveKeepsTheOldFile) {
  ProjectWorld world;
  TypoList list;
  list.Set("ie", "ei");
  SaveTypoList(list, world.dataFolder, world.log);
  const std::string before = ReadFile(world.dataFolder / "mistakes.xml");
  list.Set("th", "t");
  {
    // While this guard lives, the save throws. The earlier file must stay byte for byte, and the
    // list must stay marked as changed so nothing is lost.
    ScopedWriteFailure failure;
    EXPECT_ANY_THROW(SaveTypoList(list, world.dataFolder, world.log));
  }
  EXPECT_EQ(ReadFile(world.dataFolder / "mistakes.xml"), before);
  EXPECT_TRUE(list.Changed());
}

TEST(TypoList, ShippedListLoads) {
  ProjectWorld world;
  // Copies the list shipped in the source tree's data-skel folder, so the shipped file must stay
  // loadable and keep these pairs.
  std::filesystem::copy_file(std::filesystem::path(PELMORA_SOURCE_DIR) / "data-skel" / "mistakes.xml",
                             world.dataFolder / "mistakes.xml");
  const TypoList list = LoadTypoList(world.dataFolder, world.log);
  EXPECT_EQ(list.Find("ie"), std::optional<std::string>("ei"));
  EXPECT_EQ(list.Find("\xDF"), std::optional<std::string>("ss"));
}

TEST(TypoList, RowEditsKeepTheCorrectPartsUnique) {
  ProjectWorld world;
  TypoList list;
  // A row index equal to Count() is the empty last row, so the edit appends.
  EXPECT_TRUE(EditTypoPair(list, 0, "ie", "ei", world.ui));   // the empty last row appends
  EXPECT_TRUE(EditTypoPair(list, 1, "ss", "\xDF", world.ui));
  EXPECT_TRUE(list.Changed());
  list.SetChanged(false);
  EXPECT_TRUE(EditTypoPair(list, 1, "ss", "\xDF", world.ui));  // same values: no change
  EXPECT_FALSE(list.Changed());
  // Giving a row a wrong part that another row already uses is refused with one message each time
  // and leaves the list untouched. Row 2, the append row, is refused the same way.
  EXPECT_FALSE(EditTypoPair(list, 1, "ie", "x", world.ui));
  EXPECT_FALSE(EditTypoPair(list, 2, "ie", "x", world.ui));
  EXPECT_EQ(world.ui.messages.size(), 2u);
  EXPECT_EQ(list.Pairs()[1].from, "ss");
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_FALSE(list.Changed());
  EXPECT_TRUE(EditTypoPair(list, 0, "ei", "ie", world.ui));  // renaming a key
  list.RemoveAt(1);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Pairs()[0].from, "ei");
}

// Each case covers one answer to the save question: Yes with a failing save keeps the window open,
// No closes without saving, and Cancel neither saves nor closes.
TEST(TypoList, ClosingWithChangesAsksWhetherToSave) {
  struct Case {
    ButtonResult answer;
    bool saveSucceeds;
    bool closes;
    int saves;
  };
  for (const Case& c : {Case{ButtonResult::Yes, true, true, 1}, Case{ButtonResult::Yes, false, false, 1},
                        Case{ButtonResult::No, true, true, 0}, Case{ButtonResult::Cancel, true, false, 0}}) {
    ProjectWorld world;
    TypoList list;
    int saves = 0;
    const auto save = [&] {
      ++saves;
      return c.saveSucceeds;
    };
    EXPECT_TRUE(ConfirmTypoListClose(list, world.ui, save));  // unchanged: no question
    EXPECT_TRUE(world.ui.messages.empty());
    list.Set("ie", "ei");
    world.ui.QueueAnswer(c.answer);
    EXPECT_EQ(ConfirmTypoListClose(list, world.ui, save), c.closes);
    ASSERT_EQ(world.ui.messages.size(), 1u);
    EXPECT_EQ(world.ui.messages[0].text,
              "Die vorgenommenen \xC4nderungen in der Fehlerliste wurden noch nicht gespeichert. Jetzt speichern?");
    EXPECT_EQ(world.ui.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(saves, c.saves);
  }
}

}  // namespace
}  // namespace pelmora
