#include "base/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/Frontend.h"
#include "testing/ScriptedFrontend.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// A join on the user-interface thread runs the worker's hand-overs and then
// sleeps: while the worker is quiet for 300 ms, a wait that polled would
// handle events hundreds of times.
TEST(WorkerThread, JoinRunsHandOversAndSleepsWhileTheWorkerIsQuiet) {
  ScriptedFrontend ui;
  ui.SetQueueHandOver(true);
  int ranOnUi = 0;
  std::thread::id handOverThread;
  WorkerThread worker(ui);
  worker.Start([&](std::stop_token) {
    for (int i = 0; i < 3; ++i)
      ui.RunOnUiThread([&] {
        ++ranOnUi;
        handOverThread = std::this_thread::get_id();
      });
    std::this_thread::sleep_for(300ms);
  });
  worker.Join();
  EXPECT_TRUE(worker.Ended());
  EXPECT_EQ(ranOnUi, 3);
  EXPECT_EQ(handOverThread, std::this_thread::get_id());
  EXPECT_LE(ui.processEventsCalls, 8);
}

// RequestStop only asks; the body sees it on its token. The destructor asks
// and joins, so a worker that runs until told to stop ends with its owner.
TEST(WorkerThread, StopIsAskedAndTheOwnerJoinsOnDestruction) {
  ScriptedFrontend ui;
  std::atomic<bool> sawStop{false};
  {
    WorkerThread worker(ui);
    EXPECT_TRUE(worker.Ended());  // not started
    worker.Start([&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      sawStop = true;
    });
    EXPECT_FALSE(worker.StopRequested());
  }
  EXPECT_TRUE(sawStop);

  WorkerThread stopped(ui);
  stopped.RequestStop();  // before the start: the body sees it at once
  stopped.Start([&](std::stop_token stop) { sawStop = stop.stop_requested(); });
  stopped.Join();
  EXPECT_TRUE(sawStop);
}

// An error leaving the body ends the worker, not the program; a join from
// another thread waits without handling events.
TEST(WorkerThread, ErrorEndsTheWorkerAndOtherThreadsJoinPlainly) {
  ScriptedFrontend ui;
  WorkerThread worker(ui);
  worker.Start([](std::stop_token) {
    std::this_thread::sleep_for(50ms);
    throw std::runtime_error("lost connection");
  });
  std::thread([&] { worker.Join(); }).join();
  EXPECT_TRUE(worker.Ended());
  EXPECT_EQ(ui.processEventsCalls, 0);
  worker.Join();  // joined already: nothing to do
}

TEST(WorkerThread, WakeUpEndsAWaitWhoseConditionAnotherThreadMadeTrue) {
  ScriptedFrontend ui;
  std::atomic<bool> done{false};
  std::thread other([&] {
    std::this_thread::sleep_for(50ms);
    done = true;
    ui.WakeUp();
  });
  EXPECT_TRUE(ui.PumpUntil([&] { return done.load(); }, 10s));
  other.join();
  EXPECT_FALSE(ui.PumpUntil([] { return false; }, 20ms));
}

// Hand-overs that a front end runs in place on the worker count as the
// user-interface thread; anything else on a worker stops the program.
TEST(WorkerThreadDeathTest, UiThreadOnlyFunctionsStopTheProgramElsewhere) {
  // Sanitizers run threads of their own; a fresh process is safer than fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScriptedFrontend ui;  // runs hand-overs in place, under its lock
  EXPECT_TRUE(ui.OnUiThread());
  bool inHandOver = false;
  bool onWorker = true;
  std::thread([&] {
    onWorker = ui.OnUiThread();
    ui.RunOnUiThread([&] {
      inHandOver = ui.OnUiThread();
      RequireUiThread(ui, "in a hand-over");
    });
  }).join();
  EXPECT_FALSE(onWorker);
  EXPECT_TRUE(inHandOver);
  EXPECT_DEATH(std::thread([&] { RequireUiThread(ui, "FtpUpload::RecordAttempt"); }).join(),
               "FtpUpload::RecordAttempt: called outside the user-interface thread");
}

}  // namespace
}  // namespace pelmora
