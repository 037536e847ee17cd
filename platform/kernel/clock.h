// The process clock: milliseconds on a monotonic clock or, for tests and the snapshot
// tool, on a virtual clock that moves only when it is told to. GetTickCount,
// timeGetTime, Sleep, the multimedia timer and the headless host's waits all read it,
// so switching to the virtual clock makes every timed part of the stand-in
// deterministic.
//
// Virtual time is moved by w32x::AdvanceVirtualClock (and Sleep). Two kinds of party
// take part: the multimedia timer, whose schedule the clock visits deadline by
// deadline (a VirtualSchedule), and waiters with a timeout, which only need a nudge to
// look at the clock again (ClockListeners).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kernel {

inline constexpr uint64_t kNoDeadline = UINT64_MAX;

// Milliseconds since an arbitrary origin (boot, on the real clock). GetTickCount is
// the low 32 bits, so it wraps every 2^32 ms as on the platform.
uint64_t ClockNow();
bool ClockIsVirtual();

// The steady_clock moment at which the real clock reads `ms`.
std::chrono::steady_clock::time_point RealTimeAt(uint64_t ms);

// One wait on `cv` (with `lock` held) that ends when `cv` is notified or, on the real
// clock, when `deadline` passes. Callers loop and re-check their condition. On the
// virtual clock only a notification ends it: whoever moves virtual time notifies.
inline void WaitForClock(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline) {
  if (deadline == kNoDeadline || ClockIsVirtual()) {
    cv.wait(lock);
  } else {
    cv.wait_until(lock, RealTimeAt(deadline));
  }
}

// Lets `ms` pass on the clock: a real sleep, or an advance of virtual time.
void SleepOnClock(uint32_t ms);

// A waiter with a timeout on the clock. ClockMoved runs on the thread that moved
// virtual time; it wakes the waiter and must not block.
class ClockListener {
 public:
  virtual void ClockMoved() = 0;

 protected:
  ~ClockListener() = default;
};
void AddClockListener(ClockListener* listener);
void RemoveClockListener(ClockListener* listener);

// The multimedia timer's side of the virtual clock.
class VirtualSchedule {
 public:
  // The earliest pending deadline, or kNoDeadline.
  virtual uint64_t NextDeadline() = 0;
  // Virtual time has moved: returns once every event due by ClockNow() has run.
  virtual void RunDue() = 0;
  // True on the thread that runs the events (a callback moving time itself).
  virtual bool OnScheduleThread() = 0;

 protected:
  ~VirtualSchedule() = default;
};
void SetVirtualSchedule(VirtualSchedule* schedule);

}  // namespace kernel
