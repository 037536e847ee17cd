// A tick that outlasts its period, in the running draw test. Every fifth call of the
// timer's handler takes 250 ms of virtual time before it runs the program's tick: the
// timer thread runs the next call as soon as it returns, drops the periods it missed
// and keeps the schedule's phase. Virtual time is moved by a thread of its own, so the
// GUI thread paints while the timer thread ticks; the ball painter checks every pair
// of sets it is about to draw against the tick's rules and never finds one that a
// finished tick could not have left.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "app/program.h"
#include "app/scripted_run.h"
#include "w32x/clock.h"
#include "w32x/headless.h"

namespace {

constexpr uint32_t kStart = 2500;  // the start-up tick count; the timer starts then
constexpr uint32_t kPeriod = drawtest::TickPeriodMs;
constexpr uint32_t kSlowWork = 250;
constexpr int kSlowEvery = 5;

// The timer thread's record of its calls: the virtual time at which each one started.
// An advance returns only when the calls that fell due have returned, so the clock's
// thread reads it between advances without a lock.
std::vector<DWORD> g_entries;

void SlowTick() {
  g_entries.push_back(GetTickCount());
  if (g_entries.size() % kSlowEvery == 2) w32x::AdvanceVirtualClock(kSlowWork);
  Tick();
}

// The entry times the timer's rules give for a run that ends at `until`. A call starts
// at its deadline; when the call before it returned later, the latest deadline that
// passed meanwhile runs at once, the others are dropped, and the schedule goes on from
// that deadline. A call that catches up runs even when its return came after `until`.
std::vector<DWORD> ExpectedEntries(DWORD until) {
  std::vector<DWORD> entries;
  DWORD next = kStart + kPeriod;  // the next deadline
  DWORD finish = kStart;          // when the call before returned
  for (;;) {
    DWORD served = next;
    DWORD entry = next;
    if (finish > next) {
      served = next + (finish - next) / kPeriod * kPeriod;
      entry = finish;
    } else if (next > until) {
      break;
    }
    entries.push_back(entry);
    finish = entry + (entries.size() % kSlowEvery == 2 ? kSlowWork : 0);
    next = served + kPeriod;
  }
  return entries;
}

struct BallSnapshot {
  int32_t painted[3];  // x, y, radius
  int32_t pending[3];
  int32_t margin;
};

// Whether `b.pending` is what one finished tick makes of `b.painted` (or nothing
// happened since the last paint): the radius is the raw one (margin - 1) limited to 4
// to 20, and the raw one is at most 2 from the painted radius; the centre lies within
// the margin of the field, and at most 16 from the painted centre plus what a grown
// margin pushes it (4 at most).
bool FromOneTick(const BallSnapshot& b) {
  if (std::equal(b.painted, b.painted + 3, b.pending)) return true;
  const int32_t raw = b.margin - 1;
  if (std::clamp(raw, MinBallRadius, MaxBallRadius) != b.pending[2] || std::abs(raw - b.painted[2]) > 2) return false;
  const int32_t bounds[2] = {FieldWidth, FieldHeight};
  for (int axis = 0; axis < 2; ++axis) {
    const int32_t v = b.pending[axis];
    if (v > bounds[axis] - b.margin || (v < b.margin && bounds[axis] - b.margin >= b.margin)) return false;
    if (std::abs(v - b.painted[axis]) > 16 + 4) return false;
  }
  return true;
}

std::mutex g_paintMutex;
std::condition_variable g_painted;
int g_paints = 0;         // ball paints so far
int g_freshPaints = 0;    // of them, those that drew a new tick
bool g_halfTick = false;  // a paint found sets no finished tick leaves
BallSnapshot g_bad{};

// Whether the pending set is the painted one: the last tick's set was painted, or it
// left the ball where it was.
bool BallPainted() {
  const std::lock_guard<std::mutex> lock(BallLock);
  return PrevBallX == BallX && PrevBallY == BallY && PrevBallRadius == BallRadius;
}

void CheckedPaintBall() {
  BallSnapshot b{};
  {
    const std::lock_guard<std::mutex> lock(BallLock);
    b = {{PrevBallX, PrevBallY, PrevBallRadius}, {BallX, BallY, BallRadius}, BallMargin};
  }
  const int32_t offset = std::atomic_ref<int32_t>(Banner.SourceX).load(std::memory_order_relaxed);
  // Only this thread's paints change the painted set, so the one before the paint is
  // b.painted; a tick may still replace the pending set before the painter takes it.
  PaintBall();
  int32_t drawn[3];
  {
    const std::lock_guard<std::mutex> lock(BallLock);
    drawn[0] = PrevBallX;
    drawn[1] = PrevBallY;
    drawn[2] = PrevBallRadius;
  }
  {
    const std::lock_guard<std::mutex> lock(g_paintMutex);
    if (!FromOneTick(b) || offset < 0 || offset > LastBannerOffset) {
      if (!g_halfTick) g_bad = b;
      g_halfTick = true;
    }
    g_freshPaints += !std::equal(b.painted, b.painted + 3, drawn);
    ++g_paints;
  }
  g_painted.notify_all();
}

// Moves virtual time in uneven steps. After every other step that ran a tick it waits
// until the ball's pending set is painted, so that some ticks are painted one by one
// while others come as the GUI thread paints, or pile up unpainted. (A paint that
// merely follows the step may be one an earlier tick asked for and read the sets
// before this step's tick.)
void RunClock(uint32_t until) {
  const uint32_t steps[] = {100, 37, 250, 63, 100, 500, 13, 87, 300, 50};
  for (size_t i = 0; GetTickCount() < until; ++i) {
    const size_t calls = g_entries.size();
    w32x::AdvanceVirtualClock(std::min(steps[i % std::size(steps)], until - GetTickCount()));
    // A tick invalidated the ball's canvas: a paint will come and take its set.
    if (i % 2 == 0 && g_entries.size() > calls) {
      std::unique_lock<std::mutex> lock(g_paintMutex);
      g_painted.wait(lock, BallPainted);
    }
  }
  PostMessageA(MainForm.Handle, WM_CLOSE, 0, 0);
}

TEST(TimerOverrun, NextTickRunsAtOnceMissedPeriodsAreDroppedAndThePainterSeesOnlyWholeTicks) {
  constexpr uint32_t kRunMs = 30000;
  std::thread clock;
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    // The box is up and the timer not started yet: its handler and the ball's painter
    // can still be replaced without racing the timer thread.
    Timer.OnTimer = SlowTick;
    Canvas2.OnPaint = CheckedPaintBall;
    ASSERT_TRUE(drawtest::DismissProbeBox());
  });
  steps.push_back([&clock] {
    ASSERT_EQ(GetTickCount(), kStart);
    // From here on the GUI thread only waits for what the other threads send it.
    w32x::InstallHeadlessHost().SetIdleHandler({});
    clock = std::thread(RunClock, kStart + kRunMs);
  });
  EXPECT_EQ(drawtest::RunScripted(kStart, std::move(steps)), 0);
  ASSERT_TRUE(clock.joinable());
  clock.join();

  EXPECT_EQ(g_entries, ExpectedEntries(kStart + kRunMs));
  EXPECT_EQ(Banner.SourceX, static_cast<int32_t>(g_entries.size() % (LastBannerOffset + 1)));

  const std::lock_guard<std::mutex> lock(g_paintMutex);
  EXPECT_FALSE(g_halfTick) << "painted (" << g_bad.painted[0] << ", " << g_bad.painted[1] << ", r " << g_bad.painted[2]
                           << "), pending (" << g_bad.pending[0] << ", " << g_bad.pending[1] << ", r "
                           << g_bad.pending[2] << "), margin " << g_bad.margin;
  EXPECT_GT(g_freshPaints, 10) << "of " << g_paints << " paints";
}

}  // namespace
