// Focus, activation and capture.
//
// One top-level window is active; the focus window, if any, lies in its tree. A change
// of activation sends WM_NCACTIVATE and WM_ACTIVATE to the window losing it, then to
// the window gaining it, whose WM_ACTIVATE default takes the focus. A change of focus
// sends WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one. Windows that
// are disabled or minimized (or lie under such a window) cannot take the focus.
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

bool CanActivate(const Window* w) {
  return w && !w->destroying && !w->destroyed && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

bool CanFocus(const Window* w) {
  for (const Window* p = w; p && !p->desktop; p = p->parent) {
    if (p->style & (WS_MINIMIZE | WS_DISABLED)) return false;
  }
  return true;
}

void Deactivate(Window* old, Window* next) {
  WindowRef keep(old);
  Send(old, WM_NCACTIVATE, FALSE, 0);
  if (keep.alive()) {
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->state == ShowState::Minimized),
         reinterpret_cast<LPARAM>(next ? next->handle : nullptr));
  }
}

// Another window takes over the activation that `leaving` gives up: its owner, else the
// topmost other window that can be active.
void ActivateOther(Window* leaving) {
  System& sys = Sys();
  Window* next = nullptr;
  if (CanActivate(leaving->owner) && leaving->owner->state != ShowState::Minimized) next = leaving->owner;
  for (Window* top : sys.desktop->children) {
    if (next) break;
    if (top != leaving && CanActivate(top) && top->state != ShowState::Minimized) next = top;
  }
  if (next) {
    Activate(next, WA_ACTIVE);
    return;
  }
  sys.active = nullptr;
  Deactivate(leaving, nullptr);
  SetFocusInternal(nullptr);
}

}  // namespace

bool NeverActivated(const Window* top) {
  const DWORD helper = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  return (top->style & WS_POPUP) && (top->ex_style & helper) == helper && (top->style & WS_CAPTION) != WS_CAPTION;
}

void Activate(Window* w, int how) {
  System& sys = Sys();
  Window* top = TopLevelOf(w);
  if (!top || top->desktop || sys.active == top || top->destroying) return;
  WindowRef keep(top);
  Window* old = sys.active;
  sys.active = top;
  if (old) {
    Deactivate(old, top);
    if (!keep.alive() || sys.active != top) return;
  }
  Send(top, WM_NCACTIVATE, TRUE, 0);
  if (!keep.alive()) return;
  Send(top, WM_ACTIVATE, MAKEWPARAM(how, top->state == ShowState::Minimized),
       reinterpret_cast<LPARAM>(old ? old->handle : nullptr));
  if (!keep.alive() || sys.active != top) return;
  // The display's keyboard focus follows the activation.
  // A minimized window keeps its icon: raising it would restore it on the display.
  if (top->surface && top->surface->host_id && top->surface->host_shown && top->state != ShowState::Minimized) {
    sys.host->FocusSurface(top->surface->host_id);
  }
  // The focus belongs in the active window's tree.
  if (sys.focus != top && !IsDescendant(top, sys.focus) && top->state != ShowState::Minimized) {
    SetFocusInternal(top);
  }
}

void DeactivateApp() {
  System& sys = Sys();
  Window* old = sys.active;
  if (!old) return;
  sys.active = nullptr;
  Deactivate(old, nullptr);
  SetFocusInternal(nullptr);
}

void WindowLeaving(Window* w) {
  System& sys = Sys();
  WindowRef keep(w);
  if (sys.capture && (sys.capture == w || IsDescendant(w, sys.capture))) ReleaseCapture();
  if (sys.focus && (sys.focus == w || IsDescendant(w, sys.focus))) {
    SetFocusInternal(IsTop(w) ? nullptr : w->parent);
  }
  if (IsTop(w) && sys.active == w) ActivateOther(w);
}

HWND SetFocusInternal(Window* w) {
  System& sys = Sys();
  Window* old = sys.focus;
  const HWND previous = old ? old->handle : nullptr;
  if (w == old) return previous;
  WindowRef keep(w);
  if (w) {
    Window* top = TopLevelOf(w);
    if (top != sys.active) {
      Activate(top, WA_ACTIVE);
      if (!keep.alive()) return previous;
    }
    old = sys.focus;
    if (old == w) return previous;
  }
  WindowRef oldRef(old);
  sys.focus = w;
  if (old) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w ? w->handle : nullptr), 0);
  // A WM_KILLFOCUS handler may have moved the focus on.
  if (w && keep.alive() && sys.focus == w) {
    Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->handle : nullptr), 0);
  }
  return previous;
}

}  // namespace user

using namespace user;

HWND SetFocus(HWND hWnd) try {
  if (!hWnd) return SetFocusInternal(nullptr);
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop || !CanFocus(w)) return nullptr;
  const HWND previous = SetFocusInternal(w);
  // The platform reports failure as NULL; a window that had no focus before cannot tell.
  return previous;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HWND GetFocus(void) {
  Window* w = Sys().focus;
  return w ? w->handle : nullptr;
}

HWND GetActiveWindow(void) {
  Window* w = Sys().active;
  return w ? w->handle : nullptr;
}

HWND SetActiveWindow(HWND hWnd) try {
  System& sys = Sys();
  const HWND previous = sys.active ? sys.active->handle : nullptr;
  if (!hWnd) {
    DeactivateApp();
    return previous;
  }
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop) return nullptr;
  Window* top = TopLevelOf(w);
  if (!CanActivate(top)) return nullptr;
  Activate(top, WA_ACTIVE);
  return previous;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HWND GetForegroundWindow(void) { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hWnd) try {
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop) return FALSE;
  Window* top = TopLevelOf(w);
  if (!CanActivate(top)) return FALSE;
  WindowRef keep(top);
  Activate(top, WA_ACTIVE);
  if (keep.alive() && top->surface && top->surface->host_id && top->state != ShowState::Minimized) {
    Sys().host->RaiseSurface(top->surface->host_id);
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HWND GetCapture(void) {
  Window* w = Sys().capture;
  return w ? w->handle : nullptr;
}

HWND SetCapture(HWND hWnd) try {
  System& sys = Sys();
  Window* w = CheckWindow(hWnd);
  Window* old = sys.capture;
  const HWND previous = old ? old->handle : nullptr;
  if (!w || w->desktop) return nullptr;
  if (old == w) return previous;
  sys.capture = w;
  if (old) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(w->handle));
  return previous;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL ReleaseCapture(void) try {
  System& sys = Sys();
  Window* old = sys.capture;
  if (!old) return TRUE;
  sys.capture = nullptr;
  Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

// Choice: the beep is silent (no system sounds ship with the stand-in), and succeeds
// as it does on a machine whose sound scheme has none.
BOOL MessageBeep(UINT /*uType*/) { return TRUE; }
