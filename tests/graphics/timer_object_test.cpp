// Timer objects on the multimedia timer, under the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/event_context.h"
#include "core/process_context.h"
#include "graphics/timer_object.h"
#include "controls/object_pointers.h"
#include "w32x/clock.h"

namespace {

// Needs static storage, because its address is the template argument of TimerEntry.
TimerObject Timer;
std::atomic<int> Events{0};
std::atomic<DWORD_PTR> UserDataSeen{0};
std::thread::id HandlerThread;
EventContextRecord ContextSeen;

void CountEvent() {
  UserDataSeen = Timer.UserData;
  HandlerThread = std::this_thread::get_id();
  ContextSeen = EventContext;
  // Incremented last: the handler test reads this atomic before the plain HandlerThread and
  // ContextSeen, which makes the writes above visible to its thread.
  ++Events;
}

class TimerObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w32x::UseVirtualClock(1000);
    // The UserData test expects this module handle to arrive in the timer's UserData, so it must
    // be set before a timer starts.
    AppInstance = GetModuleHandleA(nullptr);
    Timer.OnTimer = CountEvent;
    Timer.Callback = TimerEntry<&Timer>;
    // SetTimerEnabled takes no object; it acts on the one CurrentObject points to.
    CurrentObject = &Timer;
  }
};

TEST_F(TimerObjectTest, LoadsStoppedWithTheDefaultResolution) {
  const TimerObject fresh;
  EXPECT_EQ(fresh.Enabled, 0);
  EXPECT_EQ(fresh.Interval, 0u);
  EXPECT_EQ(fresh.EventType, 0u);
  EXPECT_EQ(fresh.Resolution, 50u);
  EXPECT_EQ(fresh.TimerId, 0u);
  EXPECT_EQ(fresh.UserData, 0u);
}

TEST_F(TimerObjectTest, SingleEventRunsOnceAfterTheInterval) {
  Timer.Interval = 100;
  SetTimerEnabled(1);
  EXPECT_EQ(Timer.Enabled, 1);
  EXPECT_NE(Timer.TimerId, 0u);
  // At 99 ms the 100 ms interval is one short; the next millisecond completes it, and the later
  // 1000 ms must add nothing.
  w32x::AdvanceVirtualClock(99);
  EXPECT_EQ(Events, 0);
  w32x::AdvanceVirtualClock(1);
  EXPECT_EQ(Events, 1);
  w32x::AdvanceVirtualClock(1000);
  EXPECT_EQ(Events, 1);
}

TEST_F(TimerObjectTest, PeriodicTimerRunsEveryIntervalUntilDisabled) {
  Timer.Interval = 100;
  Timer.EventType = TIME_PERIODIC;
  SetTimerEnabled(1);
  w32x::AdvanceVirtualClock(1000);
  // 1000 ms divided by the 100 ms interval gives ten events.
  EXPECT_EQ(Events, 10);
  const UINT id = Timer.TimerId;
  SetTimerEnabled(0);
  EXPECT_EQ(Timer.Enabled, 0);
  EXPECT_EQ(Timer.TimerId, id);  // a stop keeps the id
  w32x::AdvanceVirtualClock(1000);
  EXPECT_EQ(Events, 10);
}

TEST_F(TimerObjectTest, KeepsTheUserDataOfTheLatestEvent) {
  ASSERT_NE(AppInstance, nullptr);
  Timer.Interval = 50;
  SetTimerEnabled(1);
  // Starting the timer does not fill UserData; it stays zero until the first event is delivered.
  EXPECT_EQ(Timer.UserData, 0u);
  w32x::AdvanceVirtualClock(50);
  EXPECT_EQ(UserDataSeen, reinterpret_cast<DWORD_PTR>(AppInstance));
  EXPECT_EQ(Timer.UserData, reinterpret_cast<DWORD_PTR>(AppInstance));
}

TEST_F(TimerObjectTest, HandlerRunsOnTheTimerThreadAndLeavesEventContextAlone) {
  // Distinct nonzero values make any write by the timer visible, both in the copy taken inside the
  // handler and in the global afterwards.
  EventContext = {reinterpret_cast<HWND>(0x1234), WM_PAINT, 7, 8, 9};
  Timer.Interval = 10;
  SetTimerEnabled(1);
  w32x::AdvanceVirtualClock(10);
  ASSERT_EQ(Events, 1);
  EXPECT_NE(HandlerThread, std::this_thread::get_id());
  for (const EventContextRecord& context : {ContextSeen, EventContext}) {
    EXPECT_EQ(context.Sender, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(context.Message, static_cast<uint32_t>(WM_PAINT));
    EXPECT_EQ(context.WParam, 7u);
    EXPECT_EQ(context.LParam, 8);
    EXPECT_EQ(context.NotifyCode, 9);
  }
}

TEST_F(TimerObjectTest, DisablingATimerThatNeverRanIsHarmless) {
  SetTimerEnabled(0);  // timeKillEvent(0): refused without effect
  SetTimerEnabled(0);
  EXPECT_EQ(Timer.Enabled, 0);
  EXPECT_EQ(Timer.TimerId, 0u);
  // A normal start after the two refused stops shows that they left the object usable.
  Timer.Interval = 100;
  SetTimerEnabled(1);
  w32x::AdvanceVirtualClock(100);
  EXPECT_EQ(Events, 1);
}

TEST_F(TimerObjectTest, ASecondStartLeavesTheFirstTimerRunning) {
  Timer.Interval = 100;
  Timer.EventType = TIME_PERIODIC;
  SetTimerEnabled(1);
  const UINT first = Timer.TimerId;
  SetTimerEnabled(1);
  // The second start overwrites TimerId, so the object no longer knows the first timer and cannot
  // stop it.
  EXPECT_NE(Timer.TimerId, first);
  w32x::AdvanceVirtualClock(100);
  // Both timers fall due at 100 ms, giving 2; after the stop the first one alone adds the third
  // event.
  EXPECT_EQ(Events, 2);
  SetTimerEnabled(0);  // stops only the second
  w32x::AdvanceVirtualClock(100);
  EXPECT_EQ(Events, 3);
}

TEST_F(TimerObjectTest, AFailedStartLeavesTimerIdZero) {
  Timer.Interval = 0;  // refused by the system
  SetTimerEnabled(1);
  EXPECT_EQ(Timer.TimerId, 0u);
  w32x::AdvanceVirtualClock(1000);
  EXPECT_EQ(Events, 0);
}

}  // namespace
