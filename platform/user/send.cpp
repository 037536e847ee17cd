// Sending and dispatching: SendMessageA, CallWindowProcA, DispatchMessageA.
//
// On the GUI thread a sent message is a direct call of the window procedure. From
// another thread, SendMessageA queues the message for the GUI thread and blocks until
// the GUI thread has run it the next time it looks at its queue (GetMessageA,
// PeekMessageA, WaitMessage), as on the platform; a GUI thread that never looks at its
// queue again leaves the sender waiting.
#include "kernel/exit_gate.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

using namespace user;

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) try {
  if (OnGuiThread()) {
    Window* w = CheckWindow(hWnd);
    return w ? Send(w, msg, wParam, lParam) : 0;
  }
  SharedState& shared = Shared();
  CrossSend send{hWnd, msg, wParam, lParam};
  std::unique_lock lock(shared.mutex);
  if (!hWnd || shared.handles.count(reinterpret_cast<uintptr_t>(hWnd)) == 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  shared.sends.push_back(&send);
  const bool wake = shared.gui_waiting;
  shared.gui_waiting = false;
  if (wake) {
    lock.unlock();
    WakeGui();
    lock.lock();
  }
  shared.send_done.wait(lock, [&] { return send.done; });
  return send.result;
}
W32_CATCH_OUT_OF_MEMORY(0)

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  kernel::ParkIfAnotherThreadExits();
  Window* w = FromHandle(hWnd);
  WindowRef keep(w);
  try {
    return lpPrevWndFunc(hWnd, msg, wParam, lParam);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return kernel::OutOfMemory(FailedResult(msg));
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  Sys();
  if ((lpMsg->message == WM_TIMER || lpMsg->message == kWmSysTimer) && lpMsg->lParam) {
    // Only a procedure that a live timer registered is called: a posted WM_TIMER
    // cannot make the system jump to an arbitrary address.
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    if (TimerProcIsLive(lpMsg->hwnd, lpMsg->wParam, proc)) {
      kernel::ParkIfAnotherThreadExits();
      try {
        proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, GetTickCount());
      } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      } catch (const std::length_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      }
    }
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  Window* w = CheckWindow(lpMsg->hwnd);
  if (!w) return 0;
  return Send(w, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL InSendMessage(void) { return Sys().cross_send_depth > 0; }
