// The multimedia timer under the virtual clock: schedules, overruns, kills and the
// callback's arguments, all without waiting for real time.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "w32x/clock.h"
#include "win32.h"

namespace {

// Drives multimedia timer events on a clock that moves only when a test advances it, and compares
// the exact virtual ticks at which callbacks finished. Each TimerTest starts the clock at this
// value, so expected ticks can be written as absolute numbers such as 1030. A Recorder passes
// itself as the event's user data; the timer thread logs into it while the test thread is inside
// AdvanceVirtualClock, which is expected to return only once the due callbacks have run. Tests
// that need to do something inside a callback, such as sleep, kill or set events, override OnFire.
constexpr DWORD kStart = 1000;

struct Firing {
  UINT id;
  DWORD tick;
  // Lets a test compare a whole vector of firings, ids and ticks together, in one EXPECT_EQ.
  bool operator==(const Firing&) const = default;
};

// Collects the firings of the events whose user data points at it.
class Recorder {
 public:
  // Runs on the timer's thread. OnFire goes first and without the lock, so the tick stored is the
  // one at which the callback's work ended: a callback started at 1200 that spends 30 is recorded
  // as 1230.
  static void CALLBACK Callback(UINT id, UINT /*msg*/, DWORD_PTR user, DWORD_PTR /*dw1*/, DWORD_PTR /*dw2*/) {
    auto* self = reinterpret_cast<Recorder*>(user);
    self->OnFire(id);
    std::lock_guard lock(self->mutex_);
    self->firings_.push_back({id, GetTickCount()});
  }

  // A refused event returns 0 and is not remembered. The id list is not guarded by the mutex, so
  // call this only while no other thread uses the recorder; a callback may do so while the test
  // thread waits in AdvanceVirtualClock.
  UINT Set(UINT delay, UINT flags) {
    const UINT id = timeSetEvent(delay, 10, Callback, reinterpret_cast<DWORD_PTR>(this), flags);
    if (id) ids_.push_back(id);
    return id;
  }

  std::vector<Firing> Firings() {
    std::lock_guard lock(mutex_);
    return firings_;
  }

  std::vector<DWORD> Ticks() {
    std::vector<DWORD> ticks;
    for (const Firing& f : Firings()) ticks.push_back(f.tick);
    return ticks;
  }

  size_t Count() { return Firings().size(); }

  // Live events still hold this object's address as user data, so they are ended before it goes.
  // Ids that have already fired or been killed merely fail here, and the result is ignored.
  virtual ~Recorder() {
    for (UINT id : ids_) timeKillEvent(id);
  }

 protected:
  virtual void OnFire(UINT /*id*/) {}

 private:
  std::mutex mutex_;
  std::vector<Firing> firings_;
  std::vector<UINT> ids_;
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { w32x::UseVirtualClock(kStart); }
};

// Builds the expected ticks, with last included when a step lands on it: Every(10, 1010, 1050)
// gives five values. The period must not be 0, or the loop would not end.
std::vector<DWORD> Every(DWORD period, DWORD first, DWORD last) {
  std::vector<DWORD> ticks;
  for (DWORD t = first; t <= last; t += period) ticks.push_back(t);
  return ticks;
}

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelayAndIsThenDead) {
  Recorder recorder;
  const UINT id = recorder.Set(250, TIME_ONESHOT);
  ASSERT_NE(id, 0u);

  // Stops at 1249, one tick short of the deadline, so the next single tick must be what fires it.
  w32x::AdvanceVirtualClock(249);
  EXPECT_EQ(recorder.Count(), 0u);
  w32x::AdvanceVirtualClock(1);
  EXPECT_EQ(recorder.Firings(), (std::vector<Firing>{{id, kStart + 250}}));
  w32x::AdvanceVirtualClock(5000);
  EXPECT_EQ(recorder.Count(), 1u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST_F(TimerTest, PeriodicKeepsItsPhaseHoweverTimeIsAdvanced) {
  Recorder recorder;
  ASSERT_NE(recorder.Set(100, TIME_PERIODIC), 0u);
  // Uneven steps, each ending between deadlines: the schedule must not drift.
  for (int i = 0; i < 30; ++i) w32x::AdvanceVirtualClock(37);
  // The 30 steps of 37 add up to 1110, so the clock stands at 2110 and the last firing is at 2100.
  // A schedule restarted from the end of each step would miss these multiples of 100.
  EXPECT_EQ(recorder.Ticks(), Every(100, kStart + 100, kStart + 1110));
  w32x::AdvanceVirtualClock(2000);
  EXPECT_EQ(recorder.Ticks(), Every(100, kStart + 100, kStart + 3110));
}

TEST_F(TimerTest, AdvanceReturnsOnlyAfterTheDueCallbacksHaveRun) {
  // Callbacks that take real time: Advance must wait for each of them.
  class Slow : public Recorder {
    // The sleep uses real time and leaves the virtual clock alone, so the ticks stay on multiples
    // of 10, while an advance that returned early would leave firings out of the list.
    void OnFire(UINT) override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
  } recorder;
  ASSERT_NE(recorder.Set(10, TIME_PERIODIC), 0u);
  w32x::AdvanceVirtualClock(50);
  EXPECT_EQ(recorder.Ticks(), Every(10, kStart + 10, kStart + 50));
}

struct OverrunCase {
  const char* name;
  DWORD work;                // time the second callback takes
  bool bySleep;              // spends it with Sleep rather than AdvanceVirtualClock
  std::vector<DWORD> ticks;  // after kStart + 600
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const OverrunCase& c, std::ostream* os) { *os << c.name; }

class TimerOverrunTest : public TimerTest, public ::testing::WithParamInterface<OverrunCase> {};

TEST_P(TimerOverrunTest, NextRunsAtOnceMissedPeriodsAreDroppedPhaseIsKept) {
  class Busy : public Recorder {
   public:
    DWORD work = 0;
    bool bySleep = false;
    int calls = 0;

   private:
    void OnFire(UINT) override {
      // Only the second call, started at 1200, is slow: the first shows the normal schedule and
      // the later ones show how it recovers.
      if (++calls != 2) return;
      if (bySleep) {
        Sleep(work);
      } else {
        w32x::AdvanceVirtualClock(work);
      }
    }
  } recorder;
  recorder.work = GetParam().work;
  recorder.bySleep = GetParam().bySleep;

  ASSERT_NE(recorder.Set(100, TIME_PERIODIC), 0u);
  w32x::AdvanceVirtualClock(600);
  // Ticks are taken when a callback returns.
  EXPECT_EQ(recorder.Ticks(), GetParam().ticks);
}

// For a work time of 250 the second callback runs from 1200 to 1450. The deadlines 1300 and 1400
// have passed by then, so one callback runs at once, also at 1450, and the next comes at 1500,
// back on the original phase. With 720 the callback ends at 1920, beyond the advance's own target
// of 1600; the overdue call still runs, and the next deadline, 2000, is not reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerOverrunTest,
    ::testing::Values(OverrunCase{"WithinPeriod", 30, false, {1100, 1230, 1300, 1400, 1500, 1600}},
                      OverrunCase{"ExactlyOnePeriod", 100, false, {1100, 1300, 1300, 1400, 1500, 1600}},
                      OverrunCase{"TwoAndAHalfPeriods", 250, false, {1100, 1450, 1450, 1500, 1600}},
                      OverrunCase{"BySleep", 250, true, {1100, 1450, 1450, 1500, 1600}},
                      OverrunCase{"PastTheAdvance", 720, false, {1100, 1920, 1920}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TimerTest, KillStopsFurtherCallbacksAndASecondKillFails) {
  Recorder recorder;
  const UINT id = recorder.Set(100, TIME_PERIODIC);
  w32x::AdvanceVirtualClock(250);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
  w32x::AdvanceVirtualClock(1000);
  EXPECT_EQ(recorder.Count(), 2u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST_F(TimerTest, KillOfIdsThatNeverExistedFails) {
  Recorder recorder;
  const UINT id = recorder.Set(100, TIME_PERIODIC);
  for (UINT bogus : {0u, id + 1, id + 1000, 0xFFFFFFFFu}) EXPECT_EQ(timeKillEvent(bogus), MMSYSERR_INVALPARAM) << bogus;
}

TEST_F(TimerTest, KillFromInsideItsOwnCallbackEndsTheEvent) {
  class SelfKilling : public Recorder {
   public:
    int calls = 0;
    // Starts at a value other than MMSYSERR_NOERROR, so the check below fails if the kill never
    // happened.
    MMRESULT result = 99;

   private:
    void OnFire(UINT id) override {
      // The third firing is still counted, because the recorder logs it after OnFire returns.
      if (++calls == 3) result = timeKillEvent(id);
    }
  } recorder;
  const UINT id = recorder.Set(100, TIME_PERIODIC);
  w32x::AdvanceVirtualClock(1000);
  EXPECT_EQ(recorder.result, MMSYSERR_NOERROR);
  EXPECT_EQ(recorder.Count(), 3u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST_F(TimerTest, KillOfAnEventAlreadyDueKeepsItFromStarting) {
  class Killer : public Recorder {
   public:
    UINT victim = 0;

   private:
    void OnFire(UINT) override {
      if (victim) timeKillEvent(victim);
    }
  } killer;
  Recorder victim;
  // Both fall due at the same moment; the killer was created first and runs first.
  const UINT killerId = killer.Set(100, TIME_ONESHOT);
  // The victim's id exists only after both events are set. That is early enough, as no deadline is
  // reached until the clock is advanced.
  killer.victim = victim.Set(100, TIME_PERIODIC);
  w32x::AdvanceVirtualClock(500);
  EXPECT_EQ(killer.Firings(), (std::vector<Firing>{{killerId, kStart + 100}}));
  EXPECT_EQ(victim.Count(), 0u);
}

TEST_F(TimerTest, EventsRunInDeadlineOrderTiesInCreationOrder) {
  Recorder recorder;
  const UINT a = recorder.Set(30, TIME_PERIODIC);
  const UINT b = recorder.Set(50, TIME_PERIODIC);
  // Both events fall due at 1150, and a comes first there because it was set first.
  w32x::AdvanceVirtualClock(150);
  EXPECT_EQ(
      recorder.Firings(),
      (std::vector<Firing>{{a, 1030}, {b, 1050}, {a, 1060}, {a, 1090}, {b, 1100}, {a, 1120}, {a, 1150}, {b, 1150}}));
}

TEST_F(TimerTest, CallbackGetsItsIdAndUserDataAndZeroes) {
  struct Call {
    UINT id, msg;
    DWORD_PTR user, dw1, dw2;
  };
  // Static, so that the lambda can reach it without a capture and still convert to a plain
  // function pointer. It outlives the test, hence the clear.
  static std::vector<Call> calls;
  calls.clear();
  auto callback = [](UINT id, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2) {
    calls.push_back({id, msg, user, dw1, dw2});
  };
  // Zero, an ordinary value and all bits set: the user data must arrive at full pointer width.
  const DWORD_PTR users[] = {0, 0x00400000, ~DWORD_PTR{0}};
  std::vector<UINT> ids;
  for (DWORD_PTR user : users) ids.push_back(timeSetEvent(10, 0, callback, user, TIME_ONESHOT));
  w32x::AdvanceVirtualClock(10);

  ASSERT_EQ(calls.size(), 3u);
  // Matching by index relies on events with the same deadline running in the order they were set.
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].id, ids[i]);
    EXPECT_EQ(calls[i].msg, 0u);
    EXPECT_EQ(calls[i].user, users[i]);
    EXPECT_EQ(calls[i].dw1, 0u);
    EXPECT_EQ(calls[i].dw2, 0u);
  }
}

TEST_F(TimerTest, EveryCallbackRunsOnOneThreadThatIsNotTheCallers) {
  static std::vector<DWORD> threads;
  threads.clear();
  auto callback = [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { threads.push_back(GetCurrentThreadId()); };
  const UINT a = timeSetEvent(7, 0, callback, 0, TIME_PERIODIC);
  const UINT b = timeSetEvent(11, 0, callback, 0, TIME_PERIODIC);
  w32x::AdvanceVirtualClock(100);
  timeKillEvent(a);
  timeKillEvent(b);

  // In 100 ticks the period of 7 fits 14 times and the period of 11 fits 9 times.
  ASSERT_EQ(threads.size(), 14u + 9u);
  for (DWORD thread : threads) {
    EXPECT_EQ(thread, threads.front());
    EXPECT_NE(thread, GetCurrentThreadId());
  }
}

TEST_F(TimerTest, EventsSetFromACallbackTakePartInTheSameAdvance) {
  class Chain : public Recorder {
    // Each firing sets the next from the current virtual time, so 1010 leads to 1020 and so on up
    // to 1100. The one then set for 1110 is left for the destructor to kill.
    void OnFire(UINT) override { Set(10, TIME_ONESHOT); }
  } recorder;
  recorder.Set(10, TIME_ONESHOT);
  w32x::AdvanceVirtualClock(100);
  EXPECT_EQ(recorder.Ticks(), Every(10, kStart + 10, kStart + 100));
}

struct BadSet {
  const char* name;
  UINT delay;
  bool callback;
  UINT flags;
};

void PrintTo(const BadSet& c, std::ostream* os) { *os << c.name; }

class TimerRejectTest : public TimerTest, public ::testing::WithParamInterface<BadSet> {};

TEST_P(TimerRejectTest, ReturnsZero) {
  const BadSet& c = GetParam();
  auto callback = [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ADD_FAILURE() << "a rejected event fired"; };
  // The unary plus turns the lambda into a function pointer, which shares a type with nullptr in
  // the conditional.
  EXPECT_EQ(timeSetEvent(c.delay, 0, c.callback ? +callback : nullptr, 0, c.flags), 0u);
  // Goes well past the longest delay in the table, 1000001, so an event that was set in spite of
  // the 0 result would fire and report a failure.
  w32x::AdvanceVirtualClock(2000000);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerRejectTest,
                         ::testing::Values(BadSet{"ZeroDelay", 0, true, TIME_PERIODIC},
                                           BadSet{"DelayPastMaximum", 1000001, true, TIME_ONESHOT},
                                           BadSet{"NoCallback", 100, false, TIME_PERIODIC},
                                           BadSet{"EventSet", 100, true, TIME_CALLBACK_EVENT_SET},
                                           BadSet{"EventPulse", 100, true, TIME_CALLBACK_EVENT_PULSE},
                                           BadSet{"UnknownBit", 100, true, TIME_PERIODIC | 0x4}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TimerTest, DelaysAtTheEdgesOfTheRangeAndKillSynchronousAreAccepted) {
  Recorder recorder;
  const UINT shortest = recorder.Set(1, TIME_ONESHOT);
  const UINT longest = recorder.Set(1000000, TIME_ONESHOT);
  const UINT synchronous = recorder.Set(5, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
  ASSERT_NE(shortest, 0u);
  ASSERT_NE(longest, 0u);
  ASSERT_NE(synchronous, 0u);
  w32x::AdvanceVirtualClock(10);
  // Killed before the long advance, which would otherwise add 200000 firings of this event to the
  // list.
  EXPECT_EQ(timeKillEvent(synchronous), MMSYSERR_NOERROR);
  w32x::AdvanceVirtualClock(1000000);
  EXPECT_EQ(
      recorder.Firings(),
      (std::vector<Firing>{
          {shortest, kStart + 1}, {synchronous, kStart + 5}, {synchronous, kStart + 10}, {longest, kStart + 1000000}}));
}

TEST(TimerDevCaps, ReportsTheDelayRangeAndChecksItsArguments) {
  TIMECAPS caps{};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
  // A size one byte short of the structure must be refused, just as the null pointer is.
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO);
}

}  // namespace
