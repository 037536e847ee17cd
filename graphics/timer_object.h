// Multimedia timer objects: a handler run at a fixed period, or once, on the timer's
// own thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/handler.h"
#include "win32.h"

// The fields are the arguments of timeSetEvent plus the handler. Writing Enabled
// (SetTimerEnabled) starts or stops the timer; the other fields are plain stores that
// take effect at the next start. Callback must be TimerEntry<&this object>.
struct TimerObject {
  int32_t Enabled = 0;
  uint32_t Interval = 0;     // ms: the period, or the delay of a single event
  uint32_t EventType = 0;    // TIME_ONESHOT (0) or TIME_PERIODIC (1)
  uint32_t Resolution = 50;  // ms
  uint32_t TimerId = 0;      // what the last start returned; a stop keeps it
  DWORD_PTR UserData = 0;    // the user data of the latest event (AppInstance)
  Handler OnTimer = nullptr;
  LPTIMECALLBACK Callback = nullptr;
};

// On the TimerObject of CurrentObject: stores the value in Enabled; non-zero starts a
// new system timer, timeSetEvent(Interval, Resolution, Callback, AppInstance,
// EventType), whose id becomes TimerId; 0 kills the timer TimerId names. Each start
// makes a new timer: one still running is no longer reachable through the object.
void SetTimerEnabled(int32_t enabled);

// The multimedia timer's callback for the timer object T, bound at compile time. It
// keeps the user data and runs T's OnTimer, on the timer's thread and outside the
// window procedure: EventContext is not written. UserData is stored whole, since the
// GUI thread may read it. OnTimer is set before the start, which hands it to the
// timer's thread.
template <TimerObject* T>
void TimerEntry(UINT /*timerId*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR /*reserved1*/, DWORD_PTR /*reserved2*/) {
  std::atomic_ref<DWORD_PTR>(T->UserData).store(user, std::memory_order_relaxed);
  if (const Handler onTimer = T->OnTimer) onTimer();
}
