// The GUI thread's message queue: posting (from any thread), GetMessageA and
// PeekMessageA, the quit flag and TranslateMessage.
//
// A message is looked for in the platform's order: messages sent from other threads,
// posted messages, the quit flag, input (translated from the host's events as they
// are taken), WM_PAINT for a window that needs painting, and last WM_TIMER. Only when
// nothing is there does the GUI thread wait in the host, with a timeout only up to the
// next timer deadline or caret blink, so an idle program has no wake-ups.
#include <algorithm>

#include "kernel/exit_gate.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// Two zeros mean no filter. For example, min 0x200 with max 0x100 accepts 0x250 and 0x50 but not
// 0x150.
bool InRange(UINT msg, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  if (min <= max) return msg >= min && msg <= max;
  return msg >= min || msg <= max;  // an inverted range selects what lies outside it
}

// Messages whose parameters point into the sender's memory: they can only be sent.
bool CarriesPointer(UINT msg) {
  switch (msg) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCCALCSIZE:
      return true;
    default:
      return false;
  }
}

// threadOnly accepts just messages without a window. A filter window also accepts its descendants'
// messages, and a handle that no longer resolves matches no filter.
bool WindowMatches(HWND hwnd, Window* filter, bool threadOnly) {
  if (threadOnly) return hwnd == nullptr;
  if (!filter) return true;
  Window* w = FromHandle(hwnd);
  return w && (w == filter || IsDescendant(filter, w));
}

// The time and cursor position are those of this call, so a posted message carries the moment of
// posting, not of retrieval.
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return MSG{hwnd, message, wparam, lparam, GetTickCount(), CursorPos()};
}

// Takes the oldest match and leaves the messages it passes over in their order. Messages to
// vanished windows are dropped on the way, even when remove is false.
bool TakePosted(MSG* out, Window* filter, bool threadOnly, UINT min, UINT max, bool remove) {
  SharedState& shared = Shared();
  std::lock_guard lock(shared.mutex);
  for (auto it = shared.posted.begin(); it != shared.posted.end();) {
    if (it->hwnd && shared.handles.count(reinterpret_cast<uintptr_t>(it->hwnd)) == 0) {
      it = shared.posted.erase(it);  // its window is gone
      continue;
    }
    if (InRange(it->message, min, max) && WindowMatches(it->hwnd, filter, threadOnly)) {
      *out = *it;
      if (remove) shared.posted.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

// The quit request is a flag, not a queue entry: repeated requests merge and the last exit code
// wins. The caller asks only after TakePosted finds nothing, and no window or range filter
// applies.
bool TakeQuit(MSG* out, bool remove) {
  SharedState& shared = Shared();
  int code;
  {
    std::lock_guard lock(shared.mutex);
    if (!shared.quit) return false;
    code = shared.quit_code;
    if (remove) shared.quit = false;
  }
  *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0);
  return true;
}

// Takes one send at a time and runs the window procedure without the lock, as the procedure may
// itself post and need the mutex. A send to a vanished window still completes, with result 0, so
// that its sender does not wait forever.
void RunCrossSends() {
  SharedState& shared = Shared();
  for (;;) {
    CrossSend* send;
    {
      std::lock_guard lock(shared.mutex);
      if (shared.sends.empty()) return;
      send = shared.sends.front();
      shared.sends.pop_front();
    }
    LRESULT result = 0;
    if (Window* w = FromHandle(send->hwnd)) {
      System& sys = Sys();
      // A count rather than a flag, since the procedure may fetch messages and so enter
      // RunCrossSends again.
      ++sys.cross_send_depth;
      result = Send(w, send->msg, send->wparam, send->lparam);
      --sys.cross_send_depth;
    }
    {
      std::lock_guard lock(shared.mutex);
      send->result = result;
      send->done = true;
    }
    shared.send_done.notify_all();
  }
}

// Anything for the GUI thread that arrived from other threads and matches the filter.
bool SharedWorkPending(Window* filter, bool threadOnly, UINT min, UINT max) {
  // The caller must hold shared.mutex. Quit, sends and invalidations count whatever the filter,
  // because PeekInternal handles them for every filter.
  SharedState& shared = Shared();
  if (shared.quit || !shared.sends.empty() || !shared.invalidations.empty()) return true;
  return std::any_of(shared.posted.begin(), shared.posted.end(), [&](const MSG& m) {
    return InRange(m.message, min, max) && WindowMatches(m.hwnd, filter, threadOnly);
  });
}

// Returns 0 when there is no character to derive, as for a plain letter key.
char SynthesizedChar(UINT message, WPARAM vk) {
  const System& sys = Sys();
  const bool ctrl = (sys.keys[VK_CONTROL] & 0x80) != 0;
  const bool shift = (sys.keys[VK_SHIFT] & 0x80) != 0;
  switch (vk) {
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 27;
    default:
      break;
  }
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3. On the next line Alt+F gives 'f', or 'F' with Shift.
    if (ctrl && message == WM_KEYDOWN) return static_cast<char>(vk - 'A' + 1);
    if (message == WM_SYSKEYDOWN) return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  }
  if (message == WM_SYSKEYDOWN && vk >= '0' && vk <= '9') return static_cast<char>(vk);
  if (message == WM_SYSKEYDOWN && vk == VK_SPACE) return ' ';
  return 0;
}

}  // namespace

void PostInternal(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  SharedState& shared = Shared();
  const MSG m = MakeMsg(hwnd, msg, wparam, lparam);
  bool wake;
  {
    std::lock_guard lock(shared.mutex);
    shared.posted.push_back(m);
    // The first poster clears gui_waiting, so several posts during one wait cause a single wake.
    // The wake itself comes after the lock is released.
    wake = shared.gui_waiting;
    shared.gui_waiting = false;
  }
  if (wake) WakeGui();
}

void PurgePosted(HWND hwnd) {
  SharedState& shared = Shared();
  std::lock_guard lock(shared.mutex);
  std::erase_if(shared.posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

// Feeds GetMessageTime, GetMessagePos and TranslateMessage. A ch of 0 also clears the character of
// an earlier key press.
void RecordRetrieved(const MSG& msg, char ch) {
  System& sys = Sys();
  sys.last_msg = msg;
  sys.last_key_char = ch;
}

// With wait set, this returns false only if the filter window is destroyed; without it, false also
// means that nothing matched.
bool PeekInternal(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags, bool wait) {
  System& sys = Sys();
  const bool threadOnly = hwnd == reinterpret_cast<HWND>(-1);
  Window* filter = (hwnd && !threadOnly) ? FromHandle(hwnd) : nullptr;
  // Window procedures run inside the loop may destroy the filter window; the reference is held so
  // that its destroyed flag can still be read.
  const WindowRef keepFilter(filter);
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  SharedState& shared = Shared();
  for (;;) {
    // Woken while another thread ends the process: nothing more runs here.
    kernel::ParkIfAnotherThreadExits();
    // Sends and invalidations are handled in every round, before any message is returned. Applying
    // invalidations here also lets the paint search below see them.
    RunCrossSends();
    ApplyPendingInvalidations();
    if (filter && filter->destroyed) return false;  // the filter window went away
    if (TakePosted(msg, filter, threadOnly, min, max, remove)) {
      if (remove) RecordRetrieved(*msg, 0);
      return true;
    }
    if (TakeQuit(msg, remove)) {
      if (remove) RecordRetrieved(*msg, 0);
      return true;
    }
    PumpHostEvents();
    if (TakeInput(msg, filter, threadOnly, min, max, remove)) return true;
    if (!threadOnly && InRange(WM_PAINT, min, max)) {
      // WM_PAINT is made on the spot when a window needs painting; it never sits in the posted
      // queue.
      if (Window* w = FindWindowToPaint(filter)) {
        *msg = MakeMsg(w->handle, WM_PAINT, 0, 0);
        if (remove) RecordRetrieved(*msg, 0);
        return true;
      }
    }
    if (TakeTimer(msg, filter, threadOnly, min, max, remove)) {
      if (remove) RecordRetrieved(*msg, 0);
      return true;
    }
    const DWORD now = GetTickCount();
    CaretTick(now);
    FlushDcs();
    if (!wait) {
      sys.host->Idle();
      return false;
    }

    // A negative value means no deadline: timer -1 and caret 300 wait 300 ms, timer 50 and caret
    // 300 wait 50, and two negatives wait until woken.
    int timeout = TimerWaitMs(now);
    const int caret = CaretWaitMs(now);
    if (caret >= 0 && (timeout < 0 || caret < timeout)) timeout = caret;
    {
      std::lock_guard lock(shared.mutex);
      // Checking again and setting gui_waiting under one lock closes a gap: a post made since
      // TakePosted is either seen here or finds the flag set and wakes the thread. Apart, the two
      // steps could let the thread sleep on a waiting message.
      if (SharedWorkPending(filter, threadOnly, min, max)) continue;
      shared.gui_waiting = true;
    }
    sys.host->Wait(timeout);
    {
      std::lock_guard lock(shared.mutex);
      // After a timeout or a host event no poster has cleared the flag; left set, it would cause
      // needless wakes.
      shared.gui_waiting = false;
    }
  }
}

}  // namespace user

using namespace user;

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) try {
  if (CarriesPointer(msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  SharedState& shared = Shared();
  const MSG m = MakeMsg(hWnd, msg, wParam, lParam);
  bool wake;
  {
    std::lock_guard lock(shared.mutex);
    // A null hWnd is accepted and queues a thread message, the kind the -1 filter selects.
    if (hWnd && shared.handles.count(reinterpret_cast<uintptr_t>(hWnd)) == 0) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    shared.posted.push_back(m);
    wake = shared.gui_waiting;
    shared.gui_waiting = false;
  }
  if (wake) WakeGuiSoon();
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

void PostQuitMessage(int nExitCode) {
  SharedState& shared = Shared();
  bool wake;
  {
    std::lock_guard lock(shared.mutex);
    shared.quit = true;
    shared.quit_code = nExitCode;
    wake = shared.gui_waiting;
    shared.gui_waiting = false;
  }
  if (wake) WakeGuiSoon();
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) try {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !CheckWindow(hWnd)) return -1;
  // As this call waits, false can only mean that the filter window was destroyed, hence the
  // invalid handle error.
  if (!PeekInternal(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE, true)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  return lpMsg->message != WM_QUIT;
}
W32_CATCH_OUT_OF_MEMORY(-1)

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) try {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !CheckWindow(hWnd)) return FALSE;
  return PeekInternal(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, false);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL WaitMessage(void) try {
  MSG msg;
  // The message found is discarded here but, with PM_NOREMOVE, stays available to the next
  // retrieval.
  PeekInternal(&msg, nullptr, 0, 0, PM_NOREMOVE, true);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

// The character comes from the host's report for this key press when there was one;
// control keys and Ctrl/Alt chords, which hosts report no text for, are derived.
BOOL TranslateMessage(const MSG* lpMsg) try {
  if (!lpMsg) return FALSE;
  const UINT m = lpMsg->message;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
  System& sys = Sys();
  const MSG& last = sys.last_msg;
  char ch = 0;
  // The host's character belongs to the last retrieved message, so all these fields must agree; a
  // message kept from earlier or built by the program gets a derived character.
  if (last.hwnd == lpMsg->hwnd && last.message == m && last.wParam == lpMsg->wParam && last.lParam == lpMsg->lParam &&
      last.time == lpMsg->time) {
    ch = sys.last_key_char;
  }
  if (!ch) ch = SynthesizedChar(m, lpMsg->wParam);
  if (ch) {
    // The cast stops sign extension: where char is signed, 0xE9 would otherwise reach wParam as a
    // huge value instead of 233.
    PostInternal(lpMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<unsigned char>(ch), lpMsg->lParam);
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

LONG GetMessageTime(void) { return static_cast<LONG>(Sys().last_msg.time); }

DWORD GetMessagePos(void) {
  const POINT p = Sys().last_msg.pt;
  // x goes in the low word and y in the high one: (10, 20) gives 0x0014000A. Negative coordinates
  // survive only if the caller reads each word as signed.
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
