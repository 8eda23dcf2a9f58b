#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace pelmora {
namespace {

TEST(ThreadPriority, LowersAndRestoresOnlyTheCallingThread) {
  // On a fresh thread, so the test program's own priority stays untouched.
  std::thread([] {
    const int before = CurrentThreadNiceValue();
    ASSERT_TRUE(LowerThreadPriority());
    EXPECT_EQ(CurrentThreadNiceValue(), std::max(before, 10));
    ASSERT_TRUE(LowerThreadPriority());                // lowering twice does not go further
    EXPECT_EQ(CurrentThreadNiceValue(), std::max(before, 10));
    if (NormalThreadPriority()) {
      EXPECT_EQ(CurrentThreadNiceValue(), 0);
    } else {
      EXPECT_EQ(CurrentThreadNiceValue(), std::max(before, 10));  // not permitted: unchanged
    }
  }).join();
}

}  // namespace
}  // namespace pelmora
