// SetTimer and KillTimer. Deadlines are on GetTickCount, so they follow the virtual
// clock in tests. A timer that is due makes WM_TIMER when the queue holds nothing
// else; taking the message schedules the next one a period later (late timers do not
// catch up, as on the platform). The window system's own timers (scroll-bar repeat)
// come as WM_SYSTIMER and never mix with the program's ids.
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

#define USER_TIMER_MINIMUM 0x0000000A
// The top of the range is the largest int32_t, so a new deadline is never further ahead than Until
// can measure.
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

namespace user {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  // A GetTickCount value that may wrap past zero, so compare it through Until and not with a plain
  // less-than.
  DWORD deadline;
  bool system;
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

// Milliseconds left, zero or negative once due. The unsigned subtraction survives the tick wrap:
// deadline 5 at now 0xFFFFFFFB gives 10.
int32_t Until(DWORD deadline, DWORD now) { return static_cast<int32_t>(deadline - now); }

UINT_PTR Install(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool system) {
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto& timers = Timers();
  const DWORD now = GetTickCount();
  if (!hwnd) {
    // Without a window, the caller's id counts only if it names an existing thread timer of the
    // same kind, which is then replaced below.
    const bool exists = id && std::any_of(timers.begin(), timers.end(),
                                          [&](const Timer& t) { return !t.hwnd && t.id == id && t.system == system; });
    if (!exists) {
      // A new thread timer gets an id of its own.
      static UINT_PTR next = 1;
      // Ids run from 1 to 0x7FFF and start over, skipping those that thread timers of either kind
      // still hold.
      do {
        id = next++;
        if (next > 0x7FFF) next = 1;
      } while (std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
  }
  // Window, id and kind together are the key: setting a timer again restarts it in place and adds
  // no duplicate.
  for (Timer& t : timers) {
    if (t.hwnd == hwnd && t.id == id && t.system == system) {
      t.elapse = elapse;
      t.proc = proc;
      t.deadline = now + elapse;
      // A window timer with id 0 is stored as 0 but reported as 1, because 0 means failure to the
      // caller of SetTimer.
      return (hwnd && !id) ? 1 : id;
    }
  }
  timers.push_back(Timer{hwnd, id, elapse, proc, now + elapse, system});
  return (hwnd && !id) ? 1 : id;
}

bool Remove(HWND hwnd, UINT_PTR id, bool system) {
  auto& timers = Timers();
  const auto it = std::find_if(timers.begin(), timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.system == system; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

}  // namespace

bool TakeTimer(MSG* out, Window* filter, bool threadOnly, UINT min, UINT max, bool remove) {
  auto& timers = Timers();
  if (timers.empty()) return false;
  const DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : timers) {
    if (Until(t.deadline, now) > 0) continue;
    const UINT msg = t.system ? kWmSysTimer : WM_TIMER;
    // Two zeros mean no message filter; min above max accepts the range that wraps around.
    if (!(min == 0 && max == 0) && !(min <= max ? (msg >= min && msg <= max) : (msg >= min || msg <= max))) {
      continue;
    }
    if (threadOnly && t.hwnd) continue;
    // A window filter also takes its descendants' timers and drops thread timers, whose null
    // handle finds no window.
    if (filter) {
      Window* w = FromHandle(t.hwnd);
      if (!w || (w != filter && !IsDescendant(filter, w))) continue;
    }
    // The most overdue timer wins; on a tie, the one earlier in the list.
    if (!best || Until(t.deadline, best->deadline) < 0) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, best->system ? kWmSysTimer : WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now,
             CursorPos()};
  // Counted from now, not from the old deadline: period 100, due at 1000, taken at 1350, next due
  // at 1450. When only peeked at, the timer stays due.
  if (remove) best->deadline = now + best->elapse;
  return true;
}

// Returns -1 when there are no timers and 0 when one is already due.
int TimerWaitMs(DWORD now) {
  int wait = -1;
  for (const Timer& t : Timers()) {
    const int until = std::max(0, static_cast<int>(Until(t.deadline, now)));
    if (wait < 0 || until < wait) wait = until;
  }
  return wait;
}

bool TimerProcIsLive(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  const auto& timers = Timers();
  return std::any_of(timers.begin(), timers.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void KillWindowTimers(HWND hwnd) {
  std::erase_if(Timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
}

UINT_PTR SetSystemTimer(HWND hwnd, UINT_PTR id, UINT elapse) { return Install(hwnd, id, elapse, nullptr, true); }

void KillSystemTimer(HWND hwnd, UINT_PTR id) { Remove(hwnd, id, true); }

}  // namespace user

using namespace user;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) try {
  if (hWnd && !CheckWindow(hWnd)) return 0;
  Sys();
  return Install(hWnd, nIDEvent, uElapse, lpTimerFunc, false);
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  Sys();
  if (hWnd && !FromHandle(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The exact id is tried first; then 1 may stand for the window timer stored under 0, as Install
  // reported it.
  if (!Remove(hWnd, uIDEvent, false) && !(hWnd && uIDEvent == 1 && Remove(hWnd, 0, false))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
