// GetTickCount and Sleep, and the real and virtual clocks under them.
#include "kernel/clock.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "kernel/wake_batch.h"
#include "w32x/clock.h"
#include "win32/kernel.h"

namespace kernel {
namespace {

struct VirtualClock {
  std::atomic<bool> active{false};
  std::atomic<uint64_t> now{0};
  std::atomic<VirtualSchedule*> schedule{nullptr};
  std::mutex advancing;  // one advance at a time, so steps never interleave
  std::mutex listenersMutex;
  std::vector<ClockListener*> listeners;
};

// Never destroyed: other threads may read the clock while the process exits.
VirtualClock& Virtual() {
  static VirtualClock* clock = new VirtualClock;
  return *clock;
}

uint64_t RealNow() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Virtual time only moves forward, whoever moves it.
void MoveForward(VirtualClock& clock, uint64_t to) {
  uint64_t seen = clock.now.load();
  while (seen < to && !clock.now.compare_exchange_weak(seen, to)) {
  }
}

void NotifyListeners(VirtualClock& clock) {
  std::lock_guard lock(clock.listenersMutex);
  for (ClockListener* listener : clock.listeners) listener->ClockMoved();
}

}  // namespace

uint64_t ClockNow() {
  VirtualClock& clock = Virtual();
  return clock.active.load() ? clock.now.load() : RealNow();
}

bool ClockIsVirtual() { return Virtual().active.load(); }

std::chrono::steady_clock::time_point RealTimeAt(uint64_t ms) {
  return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms));
}

void SleepOnClock(uint32_t ms) {
  if (ClockIsVirtual()) {
    w32x::AdvanceVirtualClock(ms);
  } else if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void AddClockListener(ClockListener* listener) {
  VirtualClock& clock = Virtual();
  std::lock_guard lock(clock.listenersMutex);
  clock.listeners.push_back(listener);
}

void RemoveClockListener(ClockListener* listener) {
  VirtualClock& clock = Virtual();
  std::lock_guard lock(clock.listenersMutex);
  std::erase(clock.listeners, listener);
}

void SetVirtualSchedule(VirtualSchedule* schedule) { Virtual().schedule.store(schedule); }

}  // namespace kernel

namespace w32x {

void UseVirtualClock(uint32_t startTickMs) {
  kernel::VirtualClock& clock = kernel::Virtual();
  clock.now.store(startTickMs);
  clock.active.store(true);
  // Anything already waiting on the real clock must start waiting on this one.
  kernel::NotifyListeners(clock);
  if (kernel::VirtualSchedule* schedule = clock.schedule.load()) schedule->RunDue();
}

void AdvanceVirtualClock(uint32_t ms) {
  kernel::VirtualClock& clock = kernel::Virtual();
  if (!clock.active.load()) {
    std::fprintf(stderr, "AdvanceVirtualClock called without UseVirtualClock\n");
    std::abort();
  }
  kernel::VirtualSchedule* schedule = clock.schedule.load();
  if (schedule && schedule->OnScheduleThread()) {
    // A callback using up time: the timer thread catches up when it returns.
    kernel::MoveForward(clock, clock.now.load() + ms);
    kernel::NotifyListeners(clock);
    return;
  }

  std::lock_guard serial(clock.advancing);
  const uint64_t target = clock.now.load() + ms;
  // Visit every deadline on the way, so each callback sees its own time and the
  // events that it creates or kills take part in the same advance.
  for (;;) {
    schedule = clock.schedule.load();
    const uint64_t next = schedule ? schedule->NextDeadline() : kernel::kNoDeadline;
    if (next > target) break;
    kernel::MoveForward(clock, next);
    kernel::NotifyListeners(clock);
    schedule->RunDue();
  }
  kernel::MoveForward(clock, target);
  kernel::NotifyListeners(clock);
}

}  // namespace w32x

DWORD GetTickCount(void) { return static_cast<DWORD>(kernel::ClockNow()); }

void Sleep(DWORD dwMilliseconds) {
  // A timer callback that sleeps lets the GUI thread see what it asked for first.
  kernel::SendHeldWakes();
  if (dwMilliseconds == INFINITE) {
    for (;;) pause();
  }
  kernel::SleepOnClock(dwMilliseconds);
}
