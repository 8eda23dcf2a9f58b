/*
 * Tests LocalFileRemover, which deletes queued files with worker threads. Remove queues a path,
 * WaitUntilDone blocks until the queued files are gone, and the end of the remover's scope handles
 * what is still queued. A missing file in the queue shows that a failed deletion is ignored.
 */
#include "publishing/LocalFileRemover.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace pelmora {
namespace {

using testing::TempFolder;

void MakeFiles(const TempFolder& temp, int count) {
  for (int i = 0; i < count; ++i) testing::WriteFile(temp / ("f" + std::to_string(i) + ".html"), "x");
}

TEST(LocalFileRemoverTest, WaitReturnsOnceEveryQueuedFileIsGoneAndTheEndDrainsTheQueue) {
  TempFolder temp;
  MakeFiles(temp, 200);
  {
    // Three workers share the queue.
    LocalFileRemover remover(3);
    for (int i = 0; i < 100; ++i) remover.Remove(temp / ("f" + std::to_string(i) + ".html"));
    remover.WaitUntilDone();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(std::filesystem::exists(temp / ("f" + std::to_string(i) + ".html")));
    EXPECT_TRUE(std::filesystem::exists(temp / "f100.html"));
    remover.Remove(temp / "missing.html");  // a failure is ignored
    // These are only queued; leaving the block must delete them before the folder is checked
    // empty.
    for (int i = 100; i < 200; ++i) remover.Remove(temp / ("f" + std::to_string(i) + ".html"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST(LocalFileRemoverTest, WaitWithNothingQueuedReturnsAtOnce) {
  LocalFileRemover remover;
  // With nothing queued, WaitUntilDone returns at once rather than block the test.
  remover.WaitUntilDone();
}

}  // namespace
}  // namespace pelmora
