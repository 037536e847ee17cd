// GetTickCount, timeGetTime and Sleep on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "w32x/clock.h"
#include "win32.h"

namespace {

// Each timing test first sets the clock to a known start, moves it by AdvanceVirtualClock or
// Sleep, then compares exact ticks. Timer callbacks run during that move, so their effects can be
// checked right after it.
TEST(VirtualClock, TickCountFollowsItAndWrapsAt32Bits) {
  w32x::UseVirtualClock(5000);
  EXPECT_EQ(GetTickCount(), 5000u);
  EXPECT_EQ(timeGetTime(), 5000u);
  w32x::AdvanceVirtualClock(250);
  EXPECT_EQ(GetTickCount(), 5250u);
  EXPECT_EQ(timeGetTime(), 5250u);

  w32x::UseVirtualClock(0xFFFFFF00u);
  // 0xFFFFFF00 + 0x180 is 0x100000080, of which 32 bits keep 0x80.
  w32x::AdvanceVirtualClock(0x180);
  EXPECT_EQ(GetTickCount(), 0x80u);
}

TEST(VirtualClock, TimersKeepTheirOrderAcrossTheWrap) {
  static std::vector<DWORD> ticks;
  ticks.clear();
  w32x::UseVirtualClock(0xFFFFFFF0u);
  const UINT id = timeSetEvent(
      10, 0, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ticks.push_back(GetTickCount()); }, 0, TIME_PERIODIC);
  w32x::AdvanceVirtualClock(35);
  timeKillEvent(id);
  // Due times are start + 10, + 20 and + 30; the fourth, at + 40, lies beyond the 35 advanced.
  EXPECT_EQ(ticks, (std::vector<DWORD>{0xFFFFFFFAu, 0x4u, 0xEu}));
}

TEST(VirtualClock, SleepLetsTheTimePassAndRunsTheTimersDueMeanwhile) {
  static int fired = 0;
  fired = 0;
  w32x::UseVirtualClock(100);
  const UINT id = timeSetEvent(
      100, 0, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ++fired; }, 0, TIME_PERIODIC);
  // From 100 to 450 the timer falls due at 200, 300 and 400.
  Sleep(350);
  EXPECT_EQ(GetTickCount(), 450u);
  EXPECT_EQ(fired, 3);
  Sleep(0);
  EXPECT_EQ(GetTickCount(), 450u);
  timeKillEvent(id);
}

TEST(VirtualClockDeathTest, AdvanceWithoutTheVirtualClockAborts) {
  EXPECT_DEATH(w32x::AdvanceVirtualClock(1), "without UseVirtualClock");
}

}  // namespace
