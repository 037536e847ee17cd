// Our own extension, not Win32: the lifetime of a control's state, shared by every
// control of the stand-in (the standard controls of the user library and the common
// controls) and open to any window class written on the public calls alone.
//
// A control keeps its state in an object whose pointer sits in the first bytes of the
// window's extra bytes. Any call that sends a message or runs a callback may end in
// code that destroys the control, its parent answering a notification, say, while the
// control is still inside one of its own messages. The state therefore outlives
// WM_NCDESTROY until the outermost message of that window returns: the window
// procedure counts the messages running on it, marks it dead at WM_NCDESTROY and
// frees it when the count drops to zero. Code that goes on after such a call asks
// Alive() before it touches the state again.
#pragma once

#include <new>

#include "win32/kernel.h"
#include "win32/user.h"

namespace w32x {

// The extra window bytes a control class registers for its state pointer.
inline constexpr int kControlStateBytes = sizeof(LONG_PTR);

class ControlState {
 public:
  explicit ControlState(HWND window) : window_(window) {}
  ControlState(const ControlState&) = delete;
  ControlState& operator=(const ControlState&) = delete;

  HWND window() const { return window_; }
  // False once the window has been destroyed; the object itself stays valid until
  // every message running on it has returned.
  bool Alive() const { return !dead_; }

  // Keeps the state from being freed while code outside the window's own messages
  // runs on it (a child's procedure that calls into its parent control's state).
  // The window procedure holds one for each message.
  class Hold {
   public:
    explicit Hold(ControlState& state) : state_(state) { ++state_.busy_; }
    ~Hold() {
      if (--state_.busy_ == 0 && state_.dead_) delete &state_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ControlState& state_;
  };

  // The state of a window of a class that keeps one, null before WM_NCCREATE and
  // after WM_NCDESTROY.
  template <typename State>
  static State* Of(HWND window) {
    return static_cast<State*>(reinterpret_cast<ControlState*>(GetWindowLongPtrA(window, 0)));
  }

 protected:
  virtual ~ControlState() = default;

 private:
  template <typename State, typename Make>
  friend LRESULT RunControl(HWND, UINT, WPARAM, LPARAM, Make&&);

  HWND window_;
  int busy_ = 0;
  bool dead_ = false;
};

// The body of a control's window procedure. At WM_NCCREATE `make` (given the creation
// data) allocates the state, null failing the creation; from then on every message,
// WM_NCCREATE and WM_NCDESTROY included, goes to State::Handle, which answers it or
// passes it to DefWindowProcA. Messages before the state exists and after it is gone
// go to DefWindowProcA.
template <typename State, typename Make>
LRESULT RunControl(HWND window, UINT message, WPARAM wparam, LPARAM lparam, Make&& make) {
  State* state = ControlState::Of<State>(window);
  if (!state) {
    if (message != WM_NCCREATE) return DefWindowProcA(window, message, wparam, lparam);
    // A state that cannot be made, for want of memory for it or for what its
    // constructor allocates, fails the creation with that error.
    try {
      state = make(reinterpret_cast<const CREATESTRUCTA*>(lparam));
    } catch (const std::bad_alloc&) {
      state = nullptr;
    }
    if (!state) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(static_cast<ControlState*>(state)));
  }
  ControlState::Hold hold(*state);
  const LRESULT result = state->Handle(message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, 0, 0);
    state->dead_ = true;
  }
  return result;
}

// The window procedure of a control whose state is made from its window alone.
template <typename State>
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return RunControl<State>(window, message, wparam, lparam,
                           [window](const CREATESTRUCTA*) { return new (std::nothrow) State(window); });
}

}  // namespace w32x
