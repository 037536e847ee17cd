// Wake batches: wakes go at once outside a batch, once each at the end of the
// outermost batch inside one, and before Sleep blocks.
#include "kernel/wake_batch.h"

#include <gtest/gtest.h>

#include "win32.h"

namespace {

int g_first = 0;
int g_second = 0;
void WakeFirst() { ++g_first; }
void WakeSecond() { ++g_second; }

class WakeBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { g_first = g_second = 0; }
};

TEST_F(WakeBatchTest, OutsideABatchAWakeGoesAtOnce) {
  kernel::WakeOrHold(&WakeFirst);
  kernel::WakeOrHold(&WakeFirst);
  EXPECT_EQ(g_first, 2);
}

TEST_F(WakeBatchTest, InsideABatchEachWakeGoesOnceWhenTheOutermostBatchEnds) {
  {
    kernel::WakeBatch outer;
    kernel::WakeOrHold(&WakeFirst);
    {
      kernel::WakeBatch inner;
      kernel::WakeOrHold(&WakeFirst);
      kernel::WakeOrHold(&WakeSecond);
    }
    EXPECT_EQ(g_first, 0);
    EXPECT_EQ(g_second, 0);
    kernel::WakeOrHold(&WakeSecond);
  }
  EXPECT_EQ(g_first, 1);
  EXPECT_EQ(g_second, 1);
  kernel::WakeOrHold(&WakeFirst);
  EXPECT_EQ(g_first, 2);
}

TEST_F(WakeBatchTest, HeldWakesGoBeforeSleep) {
  kernel::WakeBatch batch;
  kernel::WakeOrHold(&WakeFirst);
  Sleep(0);
  EXPECT_EQ(g_first, 1);
  kernel::SendHeldWakes();
  EXPECT_EQ(g_first, 1);
}

}  // namespace
