// GetWindowPlacement and SetWindowPlacement: the normal rectangle a window returns to,
// where it sits minimized or maximized, and its show state.
//
// Top-level windows report in workspace coordinates (the work area's corner at 0, 0),
// tool windows and children in screen and parent client coordinates. A position that
// does not apply to the window's state now is (-1, -1).
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

POINT WorkspaceOffset(const Window* w) {
  if (!IsTop(w) || (w->ex_style & WS_EX_TOOLWINDOW)) return POINT{0, 0};
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return POINT{work.left, work.top};
}

}  // namespace
}  // namespace user

using namespace user;

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT off = WorkspaceOffset(w);
  const RECT normal = w->state == ShowState::Normal ? w->window : w->normal;
  lpwndpl->flags = w->state == ShowState::Minimized && w->restore_maximized ? WPF_RESTORETOMAXIMIZED : 0;
  lpwndpl->showCmd = w->state == ShowState::Maximized   ? SW_SHOWMAXIMIZED
                     : w->state == ShowState::Minimized ? SW_SHOWMINIMIZED
                                                        : SW_SHOWNORMAL;
  const POINT none{-1, -1};
  lpwndpl->ptMinPosition = w->state == ShowState::Minimized ? POINT{w->window.left, w->window.top} : none;
  lpwndpl->ptMaxPosition = w->state == ShowState::Maximized ? POINT{w->window.left, w->window.top} : none;
  lpwndpl->rcNormalPosition = OffsetRectBy(normal, -off.x, -off.y);
  return TRUE;
}

// The normal rectangle is taken first, so that the show command restores to it.
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (w->desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const int cmd = static_cast<int>(lpwndpl->showCmd);
  if (cmd < SW_HIDE || cmd > SW_SHOWDEFAULT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowRef keep(w);
  const POINT off = WorkspaceOffset(w);
  const RECT r = BoundRect(OffsetRectBy(lpwndpl->rcNormalPosition, off.x, off.y));
  if (w->state == ShowState::Normal) {
    SetWindowPosInternal(w, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!keep.alive()) return FALSE;
  }
  w->normal = RECT{r.left, r.top, r.left + std::max(0, Width(r)), r.top + std::max(0, Height(r))};
  if (lpwndpl->flags & WPF_RESTORETOMAXIMIZED) w->restore_maximized = true;
  ShowWindowInternal(w, cmd);
  if (keep.alive() && w->state == ShowState::Minimized && (lpwndpl->flags & WPF_RESTORETOMAXIMIZED)) {
    w->restore_maximized = true;
  }
  return keep.alive() ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
