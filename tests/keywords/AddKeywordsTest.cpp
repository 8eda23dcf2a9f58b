/*
 * Exercises how typed text becomes pending keyword entries and how `AddKeywordsModel` edits,
 * loads, suggests a page for and inserts them into the world's keyword list. Each test builds a
 * `KeywordWorld` for the list, project, page files and a scripted UI. Answers, paths and inputs
 * are queued on `world.ui` before the call that asks for them.
 */
#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "keywords/AddKeywords.h"
#include "keywords/PageText.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

TEST(SplitKeywordInput, CommaPieces) {
  struct Case {
    const char* text;
    bool split;
    std::vector<std::string> entries;
  };
  // A piece of only blanks is kept as an empty entry, while a piece with nothing between commas is
  // dropped. Pieces are trimmed at both ends but keep inner blanks. With `split` false the whole
  // text is one entry, and empty text gives no entries either way.
  const Case cases[] = {
      {"a, ,b", true, {"a", "", "b"}},
      {",a", true, {"a"}},           // a leading comma is skipped
      {"a,,b,", true, {"a", "b"}},   // so is any empty piece
      {"  hotel  berlin ", true, {"hotel  berlin"}},
      {"a, b", false, {"a, b"}},
      {"", true, {}},
      {"", false, {}},
  };
  // Streaming the text names the failing case in the output.
  for (const Case& c : cases) EXPECT_EQ(SplitKeywordInput(c.text, c.split), c.entries) << c.text;
}

TEST(AddKeywordsModel, InsertingAddsEveryPendingEntryWithTheChosenPage) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("b", "old.html");
  world.list.SelectOnly(0);
  AddKeywordsModel dialog(world.list);
  // The dialog starts on the start page even though the selected keyword points at `old.html`.
  EXPECT_EQ(dialog.Page(), "index.html");
  dialog.Enter("a, ,b");
  EXPECT_EQ(dialog.Pending(), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(dialog.Insert(), 3u);
  // The existing "b" is updated in place rather than added twice, and the empty pending entry is
  // inserted as "(Schlagwort)".
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"b", "a", "(Schlagwort)"}));
  EXPECT_EQ(world.list.At(0).relUrl, "index.html");  // the chosen page replaces the old one
  EXPECT_EQ(world.list.Selection(), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(dialog.Pending().empty());
}

TEST(AddKeywordsModel, PendingListEditingAndTheSuggestionTerms) {
  KeywordWorld world;
  AddKeywordsModel dialog(world.list);
  dialog.Enter("a,b,c");
  // Typed text wins; when it is empty, the selected pending entry is used, which is the first one
  // until another is selected.
  EXPECT_EQ(dialog.SuggestionTerms("typed"), "typed");
  EXPECT_EQ(dialog.SuggestionTerms(""), "a");
  dialog.SelectPending(2);
  EXPECT_EQ(dialog.SuggestionTerms(""), "c");
  dialog.RemoveSelectedPending();  // the last one: the new last is selected
  EXPECT_EQ(dialog.SelectedPending(), 1u);
  dialog.SelectPending(0);
  dialog.RemoveSelectedPending();  // the entry now at its place
  EXPECT_EQ(dialog.Pending(), std::vector<std::string>{"b"});
  EXPECT_EQ(dialog.SelectedPending(), 0u);

  // `ClearPending` asks first: No keeps the list and returns false, Yes empties it.
  world.ui.QueueAnswer(ButtonResult::No);
  EXPECT_FALSE(dialog.ClearPending(world.ui));
  EXPECT_EQ(dialog.Pending().size(), 1u);
  world.ui.QueueAnswer(ButtonResult::Yes);
  EXPECT_TRUE(dialog.ClearPending(world.ui));
  EXPECT_TRUE(dialog.Pending().empty());
}

TEST(AddKeywordsModel, LoadingFromAFileTakesEveryNonEmptyTrimmedLine) {
  KeywordWorld world;
  const auto file = world.root / "keys.txt";
  // Covers CR LF, a lone CR, a blank line and a line of only blanks, so exactly three trimmed
  // entries survive.
  testing::WriteWholeFile(file, "  hotel \r\n\r\nberlin\nzimmer\r   \r\n");
  AddKeywordsModel dialog(world.list);
  // The Ok answers the message shown before the path is asked for, so it is queued first.
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueuePath(file);
  EXPECT_TRUE(dialog.LoadFromFile(world.ui, world.dialogFlags));
  EXPECT_EQ(dialog.Pending(), (std::vector<std::string>{"hotel", "berlin", "zimmer"}));
  ASSERT_FALSE(world.ui.messages.empty());
  EXPECT_TRUE(world.ui.messages.front().dontShowAgainBox);
}

TEST(AddKeywordsModel, SuggestionTakesTheProposedPageOrTheStartPage) {
  KeywordWorld world;
  // 798 characters plus CR LF make 800, with hotel 4 times between blanks.
  std::string page(798, 'x');
  page.replace(0, 28, " hotel  hotel  hotel  hotel ");
  world.AddPage("hotel.html", page + "\r\n");
  PageTextCache cache(world.project);
  AddKeywordsModel dialog(world.list);
  world.ui.QueueInput("hotel");
  EXPECT_TRUE(dialog.Suggest(world.ui, "", cache, world.Env()));
  EXPECT_EQ(dialog.Page(), "hotel.html");
  world.ui.QueueInput("pension");
  EXPECT_TRUE(dialog.Suggest(world.ui, "", cache, world.Env()));
  EXPECT_EQ(dialog.Page(), "index.html");
  // No input means the box was cancelled, and `Suggest` returns false.
  world.ui.QueueInput(std::nullopt);
  EXPECT_FALSE(dialog.Suggest(world.ui, "", cache, world.Env()));
}

}  // namespace
}  // namespace pelmora
