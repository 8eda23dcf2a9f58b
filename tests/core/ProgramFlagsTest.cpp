/*
 * Tests the cancel flag and hook list shared by long operations, the guard that lets only one
 * operation run at a time, and the progress window whose Cancel button drives them. Hooks are
 * added and removed by id, and Cancel sets CancelRequested and then runs the hooks still
 * registered. OperationGuard::TryBegin clears a stale cancel when it starts, and the guard clears
 * both flags when it ends.
 */
#include "base/ProgramFlags.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ProgressWindow.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

// The throwing hook sits between the others. The result {1, 3} shows that Cancel catches its
// exception and still runs the later hooks in the order they were added. The removed hook (99)
// never runs.
TEST(ProgramFlags, CancelSetsFlagAndRunsHooksInOrderEvenWhenOneThrows) {
  ProgramFlags flags;
  std::vector<int> ran;
  flags.AddCancelHook([&] { ran.push_back(1); });
  flags.AddCancelHook([] { throw std::runtime_error("disconnect failed"); });
  const auto removed = flags.AddCancelHook([&] { ran.push_back(99); });
  flags.AddCancelHook([&] { ran.push_back(3); });
  flags.RemoveCancelHook(removed);
  flags.Cancel();
  EXPECT_TRUE(flags.CancelRequested);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

// id is assigned before Cancel runs, and the lambda captures it by reference so it can remove
// itself. The second Cancel finds no hook, so runs stays 1.
TEST(ProgramFlags, HookMayRemoveItselfWhileCancelRuns) {
  ProgramFlags flags;
  int runs = 0;
  ProgramFlags::HookId id = 0;
  id = flags.AddCancelHook([&] {
    ++runs;
    flags.RemoveCancelHook(id);
  });
  flags.Cancel();
  flags.Cancel();
  EXPECT_EQ(runs, 1);
}

// TryBegin clears a CancelRequested left over from before and refuses a second guard while the
// first is alive. The guard's end resets both flags, also when the scope is left by an exception.
TEST(ProgramFlags, SecondOperationDoesNotStartAndFlagsClearAtTheEnd) {
  ProgramFlags flags;
  flags.CancelRequested = true;
  {
    auto first = OperationGuard::TryBegin(flags);
    ASSERT_TRUE(first);
    EXPECT_TRUE(flags.OperationRunning);
    EXPECT_FALSE(flags.CancelRequested);  // a stale Cancel does not stop the new operation
    EXPECT_FALSE(OperationGuard::TryBegin(flags));
    flags.Cancel();
  }
  EXPECT_FALSE(flags.OperationRunning);
  EXPECT_FALSE(flags.CancelRequested);
  try {
    auto guard = OperationGuard::TryBegin(flags);
    throw std::runtime_error("operation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(flags.OperationRunning);
}

// Pressing Cancel twice runs the hook only once and disables the button. Hide then Show enables it
// again, so hookRuns reaches 2 only in the second showing. The last state sent to the frontend has
// Cancel disabled.
TEST(ProgressWindow, CancelIsTakenOncePerShowing) {
  ScriptedFrontend ui;
  ProgramFlags flags;
  int hookRuns = 0;
  ScopedCancelHook hook(flags, [&] { ++hookRuns; });
  ProgressWindow progress(ui, flags);
  progress.Show();
  progress.PressCancel();
  progress.PressCancel();
  EXPECT_EQ(hookRuns, 1);
  EXPECT_FALSE(progress.State().cancelEnabled);
  progress.Hide();
  progress.Show();
  EXPECT_TRUE(progress.State().cancelEnabled);
  progress.PressCancel();
  EXPECT_EQ(hookRuns, 2);
  EXPECT_FALSE(ui.progressUpdates.empty());
  EXPECT_FALSE(ui.progressUpdates.back().cancelEnabled);
}

// Worked example: the default maximum is 100. With maximum 3, two Advance(2) calls would reach 4,
// but the position stops at 3. Lowering the maximum to 1 then pulls the position down to 1.
TEST(ProgressWindow, PositionStaysWithinTheBar) {
  ScriptedFrontend ui;
  ProgramFlags flags;
  ProgressWindow progress(ui, flags);
  EXPECT_EQ(progress.State().maximum, 100);
  progress.SetMaximum(3);
  progress.Advance(2);
  progress.Advance(2);
  EXPECT_EQ(progress.State().position, 3);
  progress.SetMaximum(1);
  EXPECT_EQ(progress.State().position, 1);
}

}  // namespace
}  // namespace pelmora
