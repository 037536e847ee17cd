// SetMenu, GetMenu and DrawMenuBar: the menu bar as part of a window, and the hooks
// through which the menu module draws and tracks it.
#include "kernel/out_of_memory.h"
#include "user/menu_bar.h"

#include "user/window_system.h"

namespace user {
namespace {

// A function-local static is built on first use, so hooks can be installed even from another
// file's static initializer. Until SetMenuBarHooks runs every hook is unset, which is why callers
// test a hook before calling it.
MenuBarHooks& Hooks() {
  static MenuBarHooks hooks;
  return hooks;
}

}  // namespace

void SetMenuBarHooks(const MenuBarHooks& hooks) { Hooks() = hooks; }

BOOL GetMenuBarRect(HWND window, RECT* screen) {
  Window* w = CheckWindow(window);
  // The rectangle is emptied before the window is checked, so every failing call with a non-null
  // pointer leaves zeros behind.
  if (screen) *screen = RECT{};
  if (!w || !HasMenuBar(w) || !screen) return FALSE;
  const NcLayout l = LayoutOf(w);
  if (RectEmpty(l.menu)) return FALSE;
  const POINT o = WindowOrigin(w);
  *screen = OffsetRectBy(l.menu, o.x, o.y);
  return TRUE;
}

void PaintMenuBarInternal(Window* w, HDC windowDc, const NcLayout& layout) {
  const RECT bar = layout.menu;
  if (RectEmpty(bar)) return;
  const MenuBarHooks& hooks = Hooks();
  if (!hooks.paint) {
    RECT r = bar;
    FillRect(windowDc, &r, GetSysColorBrush(COLOR_MENU));
    return;
  }
  // The offset puts the bar's corner at (0, 0) for the hook. The clip is given in logical
  // coordinates, so it must come after the offset; RestoreDC undoes both.
  const int saved = SaveDC(windowDc);
  OffsetViewportOrgEx(windowDc, bar.left, bar.top, nullptr);
  const RECT local{0, 0, Width(bar), Height(bar)};
  IntersectClipRect(windowDc, local.left, local.top, local.right, local.bottom);
  hooks.paint(w->handle, windowDc, local);
  RestoreDC(windowDc, saved);
}

void MenuBarMouseDown(Window* w, POINT screen) {
  const MenuBarHooks& hooks = Hooks();
  if (!hooks.mouse_down || !HasMenuBar(w)) return;
  const NcLayout l = LayoutOf(w);
  const POINT o = WindowOrigin(w);
  // With the window at (100, 50) and the bar at (4, 23) inside it, a press at screen (120, 80)
  // reaches the hook as (16, 7).
  hooks.mouse_down(w->handle, POINT{screen.x - o.x - l.menu.left, screen.y - o.y - l.menu.top});
}

bool MenuBarMnemonic(Window* w, char letter) {
  const MenuBarHooks& hooks = Hooks();
  return hooks.mnemonic && HasMenuBar(w) && hooks.mnemonic(w->handle, letter);
}

void MenuBarKeyboard(Window* w) {
  const MenuBarHooks& hooks = Hooks();
  if (hooks.keyboard && HasMenuBar(w)) hooks.keyboard(w->handle);
}

}  // namespace user

using namespace user;

BOOL SetMenu(HWND hWnd, HMENU hMenu) try {
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop) return FALSE;
  // The id field holds a child's control id and a top-level window's menu, so a child must be
  // refused here or its id would be overwritten.
  if (!IsTop(w)) {
    SetLastError(ERROR_CHILD_WINDOW_MENU);
    return FALSE;
  }
  if (hMenu && Hooks().is_menu && !Hooks().is_menu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The previous menu is only detached, not destroyed: from here on it is the caller's to destroy.
  w->id = reinterpret_cast<LONG_PTR>(hMenu);
  // The frame is recomputed now: the client area shrinks or grows by the bar, and
  // WM_SIZE tells the window.
  SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HMENU GetMenu(HWND hWnd) {
  Window* w = CheckWindow(hWnd);
  if (!w || !IsTop(w)) return nullptr;
  return reinterpret_cast<HMENU>(w->id);
}

BOOL DrawMenuBar(HWND hWnd) try {
  Window* w = CheckWindow(hWnd);
  if (!w || !HasMenuBar(w)) return FALSE;
  // A hidden window has nothing to draw, which counts as success.
  if (!VisibleInTree(w)) return TRUE;
  HDC dc = AcquireDc(w, DcRecord::Kind::Window, nullptr);
  if (!dc) return FALSE;
  PaintMenuBarInternal(w, dc, LayoutOf(w));
  ReleaseDcInternal(dc);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
