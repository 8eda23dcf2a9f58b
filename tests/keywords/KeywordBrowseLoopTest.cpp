/*
 * Drives BrowseAllKeywords over a three-keyword list with answers scripted into the fake UI, then
 * checks what was opened, removed, asked and left behind. Answers are queued before Run and used
 * in order: first the OkCancel confirmation, then one custom button for each opened keyword. After
 * the loop ends, the tests expect the progress window hidden and both OperationRunning and
 * CancelRequested cleared. That holds whether the loop ended by an answer, by running out of
 * keywords or by a cancel in the progress window.
 */
#include "keywords/KeywordBrowseLoop.h"

#include <gtest/gtest.h>

#include "KeywordTestWorld.h"
#include "app/ProgressWindow.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

struct BrowseWorld : KeywordWorld {
  BrowseWorld() {
    for (const char* k : {"eins", "zwei", "drei"}) list.AddOrUpdateKeyword(k);
  }
  KeywordBrowseResult Run(KeywordBrowseStart start) {
    return BrowseAllKeywords(list, {ui, flags, progress, "http://s", "de"}, start);
  }
};

TEST(KeywordBrowseLoop, ContinueRemoveAndStopFromTheFirstKeyword) {
  BrowseWorld world;
  // Row 2 ("drei") is selected, but FirstKeyword ignores the selection, as the first opened URL
  // for "eins" shows.
  world.list.SelectOnly(2);
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueueAnswer(CustomButton(1));  // "eins": remove; "zwei" moves up to its place
  world.ui.QueueAnswer(CustomButton(0));  // "zwei": go on
  world.ui.QueueAnswer(CustomButton(2));  // "drei": stop
  const KeywordBrowseResult result = world.Run(KeywordBrowseStart::FirstKeyword);
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.opened, 3u);
  EXPECT_EQ(result.removed, 1u);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"zwei", "drei"}));
  ASSERT_EQ(world.ui.openedUrls.size(), 3u);
  EXPECT_NE(world.ui.openedUrls[0].find("q=eins"), std::string::npos);
  EXPECT_NE(world.ui.openedUrls[1].find("q=zwei"), std::string::npos);
  EXPECT_TRUE(world.Logged("L\xF6sche Schlagwort \"eins\""));

  // Four messages are the confirmation plus one question per opened keyword. Three opens show that
  // a removal moves the next keyword into the current slot instead of skipping it.
  ASSERT_EQ(world.ui.messages.size(), 4u);
  EXPECT_EQ(world.ui.messages[0].text, kBrowseAllQuestion);
  EXPECT_EQ(world.ui.messages[0].buttons, MessageButtons::OkCancel);
  const MessageRequest& next = world.ui.messages[1];
  EXPECT_EQ(next.customCaptions, (std::vector<std::string>{"Fortfahren", "L\xF6schen", "Abbrechen"}));
  EXPECT_EQ(SafeAnswerOf(next), CustomButton(2)) << "Escape stops";
  EXPECT_EQ(next.text.rfind("Das Schlagwort \"eins\" wurde in Google ge\xF6" "ffnet. Wie soll fortgefahren werden?\r\n\r\n(Falls", 0), 0u);

  EXPECT_FALSE(world.progress.State().visible);
  EXPECT_FALSE(world.flags.OperationRunning);
  EXPECT_FALSE(world.flags.CancelRequested);
  // During the run the bar was shown with a maximum equal to the starting keyword count, 3.
  bool shownWithBar = false;
  for (const ProgressState& state : world.ui.progressUpdates)
    shownWithBar = shownWithBar || (state.visible && state.barVisible && state.maximum == 3);
  EXPECT_TRUE(shownWithBar);
}

// Starting from the selected row 2 ("drei"), removing it leaves no keyword after it. The loop ends
// without a second question, so there are two messages in total.
TEST(KeywordBrowseLoop, RemovingTheLastKeywordEndsTheLoopAndTheSelectedStartIsUsed) {
  BrowseWorld world;
  world.list.SelectOnly(2);
  world.ui.QueueAnswer(ButtonResult::Ok);
  world.ui.QueueAnswer(CustomButton(1));
  const KeywordBrowseResult result = world.Run(KeywordBrowseStart::SelectedKeyword);
  EXPECT_EQ(result.opened, 1u);
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_EQ(world.ui.messages.size(), 2u);
}

TEST(KeywordBrowseLoop, NothingWhileAnOperationRunsOrWithoutConfirmationAndCancelStops) {
  BrowseWorld world;
  world.flags.OperationRunning = true;  // e.g. an upload
  // While an operation runs, Run returns at once, before even the confirmation is asked.
  EXPECT_FALSE(world.Run(KeywordBrowseStart::FirstKeyword).ran);
  EXPECT_TRUE(world.ui.messages.empty());
  world.flags.OperationRunning = false;

  // Cancelling the confirmation opens nothing.
  world.ui.QueueAnswer(ButtonResult::Cancel);
  EXPECT_FALSE(world.Run(KeywordBrowseStart::FirstKeyword).ran);
  EXPECT_TRUE(world.ui.openedUrls.empty());

  // Cancel in the progress window while the first search opens: no question follows.
  world.ui.messages.clear();
  world.ui.QueueAnswer(ButtonResult::Ok);
  // The cancel is pressed from inside event processing, while the first URL is being opened. That
  // one open still counts, but no question follows and nothing is removed.
  world.ui.OnProcessEvents([&] { world.progress.PressCancel(); });
  const KeywordBrowseResult result = world.Run(KeywordBrowseStart::FirstKeyword);
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.opened, 1u);
  EXPECT_EQ(world.ui.messages.size(), 1u);
  EXPECT_FALSE(world.flags.CancelRequested);
  EXPECT_FALSE(world.flags.OperationRunning);
  EXPECT_EQ(world.list.Count(), 3u);
}

}  // namespace
}  // namespace pelmora
