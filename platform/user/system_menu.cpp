// The system menu: GetSystemMenu's per-window copy, the menu that Alt+Space opens, and
// the keyboard move and size of SC_MOVE and SC_SIZE.
//
// A window without a copy of its own shows the default items; GetSystemMenu(FALSE)
// gives it a copy that the program may change, GetSystemMenu(TRUE) throws the copy
// away. Before the menu opens, its standard items are enabled as the window's state
// and styles allow (Restore only when minimized or maximized, Size only with a sizing
// frame, and so on).
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// Keyboard move and size go by this many pixels a press.
constexpr int kKeyStep = 8;

HMENU BuildSystemMenu() {
  HMENU m = CreatePopupMenu();
  if (!m) return nullptr;
  const struct {
    UINT id;
    const char* text;
  } items[] = {{SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},          {SC_MINIMIZE, "Mi&nimize"},
               {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},       {SC_CLOSE, "&Close\tAlt+F4"}};
  for (const auto& item : items) {
    const bool ok =
        item.text ? AppendMenuA(m, MF_STRING, item.id, item.text) : AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    if (!ok) {
      DestroyMenu(m);
      return nullptr;
    }
  }
  return m;
}

void EnableItems(const Window* w, HMENU m) {
  const bool normal = w->state == ShowState::Normal;
  const auto set = [m](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, !normal);
  set(SC_MOVE, normal);
  set(SC_SIZE, normal && (w->style & WS_THICKFRAME));
  set(SC_MINIMIZE, w->state != ShowState::Minimized && (w->style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, w->state != ShowState::Maximized && (w->style & WS_MAXIMIZEBOX));
  set(SC_CLOSE, !(w->cls && (w->cls->style & CS_NOCLOSE)));
}

// Arrow keys move the window (or its right and bottom edges) until Enter keeps the
// change or Escape takes it back; other messages are dispatched meanwhile.
void KeyboardMoveOrSize(Window* w, bool size) {
  WindowRef keep(w);
  const RECT start = w->window;
  RECT r = start;
  MINMAXINFO mmi{};
  if (size) GetMinMax(w, &mmi);
  Send(w, WM_ENTERSIZEMOVE, 0, 0);
  bool done = false;
  while (!done && keep.alive()) {
    MSG msg;
    if (!PeekInternal(&msg, nullptr, 0, 0, PM_REMOVE, true)) break;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) {
      if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP && msg.message != WM_CHAR) DispatchMessageA(&msg);
      continue;
    }
    int dx = 0, dy = 0;
    switch (msg.wParam) {
      case VK_LEFT:
        dx = -kKeyStep;
        break;
      case VK_RIGHT:
        dx = kKeyStep;
        break;
      case VK_UP:
        dy = -kKeyStep;
        break;
      case VK_DOWN:
        dy = kKeyStep;
        break;
      case VK_RETURN:
        done = true;
        continue;
      case VK_ESCAPE:
        r = start;
        done = true;
        break;
      default:
        continue;
    }
    if (size) {
      r.right = std::max(r.left + static_cast<int>(mmi.ptMinTrackSize.x), r.right + dx);
      r.bottom = std::max(r.top + static_cast<int>(mmi.ptMinTrackSize.y), r.bottom + dy);
    } else if (!done) {
      r = OffsetRectBy(r, dx, dy);
    }
    SetWindowPosInternal(w, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (keep.alive()) Send(w, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

void OpenSystemMenu(Window* w) {
  WindowRef keep(w);
  HMENU own = w->system_menu;
  HMENU m = own ? own : BuildSystemMenu();
  if (!m) return;
  EnableItems(w, m);
  // Below the caption, at the window's left edge.
  const NcLayout layout = LayoutOf(w);
  const POINT o = WindowOrigin(w);
  const BOOL cmd = TrackPopupMenu(m, TPM_RETURNCMD | TPM_LEFTALIGN, o.x + layout.frame, o.y + layout.caption.bottom, 0,
                                  w->handle, nullptr);
  if (!own) DestroyMenu(m);
  if (cmd > 0 && keep.alive()) Send(w, WM_SYSCOMMAND, static_cast<WPARAM>(cmd), 0);
}

void MoveOrSizeByKeyboard(Window* w, bool size) {
  if (w->state != ShowState::Normal || (size && !(w->style & WS_THICKFRAME))) return;
  KeyboardMoveOrSize(w, size);
}

void DestroySystemMenu(Window* w) {
  if (!w->system_menu) return;
  DestroyMenu(w->system_menu);
  w->system_menu = nullptr;
}

}  // namespace user

using namespace user;

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return nullptr;
  if (bRevert) {
    DestroySystemMenu(w);
    return nullptr;
  }
  if (!w->system_menu) w->system_menu = BuildSystemMenu();
  return w->system_menu;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
