// Window geometry: SetWindowPos and its users (MoveWindow, ShowWindow, maximizing),
// the rectangle queries and the mapping between coordinate systems.
//
// A change is announced with WM_WINDOWPOSCHANGING (which may edit it), the frame is
// recomputed with WM_NCCALCSIZE when the size changes or SWP_FRAMECHANGED asks, and
// WM_WINDOWPOSCHANGED reports what happened; its default sends WM_MOVE and WM_SIZE
// for what really changed. Then what the change uncovered is repainted.
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// Moves `w` within its siblings' Z-order. Returns whether its place changed.
bool Restack(Window* w, HWND after) {
  // The window is taken out of the list and put back at its new place; the result compares the
  // index before and after. A null `after` equals HWND_TOP, so it asks for the front.
  Window* parent = w->parent;
  auto& list = parent->children;
  const auto oldIndex = std::find(list.begin(), list.end(), w) - list.begin();
  const bool top = parent->desktop;
  // The topmost bit is set or cleared before relinking, and the request then continues as a plain
  // HWND_TOP. For a child neither value does anything.
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    if (!top) return false;
    if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
    else w->ex_style &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  std::erase(list, w);
  if (after == HWND_TOP) {
    LinkChild(parent, w, /*at_bottom=*/false);
  } else if (after == HWND_BOTTOM) {
    LinkChild(parent, w, /*at_bottom=*/true);
  } else {
    Window* sibling = FromHandle(after);
    auto it = sibling ? std::find(list.begin(), list.end(), sibling) : list.end();
    if (it == list.end()) {
      // The list is one shorter here, so the old index is exactly the gap: B taken from A, B, C
      // leaves A, C, and inserting at 1 restores the order. Naming the window itself as `after`
      // ends here too, since it was just erased.
      list.insert(list.begin() + oldIndex, w);  // not a sibling: the order stays
      return false;
    }
    // Moving A behind C in A, B, C gives B, C, A: index 0 became 2, so the place changed.
    list.insert(it + 1, w);
  }
  return (std::find(list.begin(), list.end(), w) - list.begin()) != oldIndex;
}

// The part of the client area that a size change exposed, and whether the class asks
// for all of it to be repainted.
void InvalidateAfterResize(Window* w, const RECT& oldClient) {
  const int oldW = Width(oldClient), oldH = Height(oldClient);
  const int newW = Width(w->client), newH = Height(w->client);
  const UINT cs = w->cls ? w->cls->style : 0;
  if (((cs & CS_HREDRAW) && oldW != newW) || ((cs & CS_VREDRAW) && oldH != newH)) {
    InvalidateFrame(w);
    return;
  }
  // Growing from 100x50 to 120x80 invalidates (100, 0)-(120, 80) here and (0, 50)-(100, 80) below.
  // The min() in the second strip keeps the new corner from being covered twice, and keeps the
  // strip within the client area when the width shrank.
  if (newW > oldW) {
    const RECT strip{oldW, 0, newW, newH};
    Invalidate(w, &strip, true, Children::Default);
  }
  if (newH > oldH) {
    const RECT strip{0, oldH, std::min(oldW, newW), newH};
    Invalidate(w, &strip, true, Children::Default);
  }
  // The frame follows the window's edges, so it is repainted even when the client area only shrank
  // and no strip was added.
  if (HasNonClientPaint(w)) {
    w->ncpaint = true;
    UpdateNeedsPaint(w);
  }
}

}  // namespace

void GetMinMax(Window* w, MINMAXINFO* info) {
  System& sys = Sys();
  // Only the frame thickness is read from this layout; the 1000 by 1000 size merely gives it
  // something to lay out.
  const NcLayout l = ComputeLayout(w->style, w->ex_style, false, IsTop(w), 1000, 1000);
  const int frame = l.frame;
  // A top-level window maximizes over the work area, a child over its parent's client
  // area.
  RECT area = WorkArea();
  if (!IsTop(w)) area = RECT{0, 0, Width(w->parent->client), Height(w->parent->client)};
  *info = MINMAXINFO{};
  info->ptReserved = POINT{Width(w->window), Height(w->window)};
  // A maximized window is larger than its area by one frame on each side, so the frame falls
  // outside. An 800x600 area at (0, 0) with a frame of 4 gives 808x608 at (-4, -4).
  info->ptMaxSize = POINT{Width(area) + 2 * frame, Height(area) + 2 * frame};
  info->ptMaxPosition = POINT{area.left - frame, area.top - frame};
  info->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info->ptMaxTrackSize = POINT{sys.screen_w + 12, sys.screen_h + 12};
  // Sent last, so that the window procedure sees the defaults and can overwrite any of them. The
  // procedure may also destroy the window, so a caller needs its own WindowRef to go on using it.
  Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
}

// Each message may run code that destroys the window, hence the checks of `keep`. FALSE means it
// went before WM_WINDOWPOSCHANGED; if it goes during that message the change was already made and
// the result is TRUE.
BOOL SetWindowPosInternal(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WindowRef keep(w);
  const bool fromHost = (flags & kSwpFromHost) != 0;
  // Kept in `fromHost` and removed from the flags, so the window procedure does not see this bit
  // in WINDOWPOS.
  flags &= ~kSwpFromHost;
  const DWORD oldStyle = w->style;
  // Showing a visible window or hiding a hidden one is dropped, so that the steps tied to these
  // flags do not run for nothing.
  if ((flags & SWP_SHOWWINDOW) && (oldStyle & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !(oldStyle & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
  // The current values replace the ignored arguments, so WM_WINDOWPOSCHANGING reports the real
  // rectangle instead of the zeros many callers pass.
  if (flags & SWP_NOSIZE) {
    cx = Width(w->window);
    cy = Height(w->window);
  }
  if (flags & SWP_NOMOVE) {
    x = w->window.left;
    y = w->window.top;
  }

  WINDOWPOS pos{w->handle, after, BoundPosition(x), BoundPosition(y), BoundExtent(cx), BoundExtent(cy), flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!keep.alive()) return FALSE;
  }
  // The procedure may have edited any field. The handle is put back, the flags and the insertion
  // point are taken over, SWP_NOSIZE and SWP_NOMOVE win over numbers left in the structure, and
  // the rest is bounded again before it is added up into a rectangle.
  pos.hwnd = w->handle;
  flags = pos.flags;
  after = pos.hwndInsertAfter;
  if (flags & SWP_NOSIZE) {
    pos.cx = Width(w->window);
    pos.cy = Height(w->window);
  }
  if (flags & SWP_NOMOVE) {
    pos.x = w->window.left;
    pos.y = w->window.top;
  }
  pos.x = BoundPosition(pos.x);
  pos.y = BoundPosition(pos.y);
  pos.cx = BoundExtent(pos.cx);
  pos.cy = BoundExtent(pos.cy);

  const RECT oldWindow = w->window;
  const RECT oldClient = w->client;
  const RECT newWindow{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  const bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
  const bool sized = Width(newWindow) != Width(oldWindow) || Height(newWindow) != Height(oldWindow);
  // The flags now tell what really changes: a move to the present position is reported as
  // SWP_NOMOVE.
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;

  // Without WM_NCCALCSIZE the client area just travels with the window: a move from (10, 10) to
  // (30, 15) shifts it by (20, 5).
  RECT newClient = OffsetRectBy(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
  if (sized || frameChanged) {
    // The frame's styles and menu bar are recorded only here, before WM_NCCALCSIZE, so that the
    // new client area is worked out for the frame now in force.
    w->frame_style = w->style;
    w->frame_ex_style = w->ex_style;
    w->frame_menu = HasMenuBar(w);
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = newWindow;
    params.rgrc[1] = oldWindow;
    params.rgrc[2] = oldClient;
    params.lppos = &pos;
    Send(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!keep.alive()) return FALSE;
    // The first rectangle goes in as the new window rectangle and comes back as the client
    // rectangle. The message's return value is not used.
    newClient = BoundRect(params.rgrc[0]);
  }
  // The client area is compared on its own because it can change while the window's size stays, as
  // when SetMenu adds a bar.
  if (Width(newClient) == Width(oldClient) && Height(newClient) == Height(oldClient)) flags |= kSwpNoClientSize;
  if (newClient.left == oldClient.left && newClient.top == oldClient.top) flags |= kSwpNoClientMove;

  // Whether the window showed before and shows after, for what must be repainted.
  const bool parentVisible = IsTop(w) || VisibleInTree(w->parent);
  // The style from entry is used, since the messages above may have changed the present one.
  const bool visibleBefore = parentVisible && (oldStyle & WS_VISIBLE);

  // The geometry is committed only now. During WM_WINDOWPOSCHANGING and WM_NCCALCSIZE the
  // rectangle queries still answer with the old values.
  w->window = newWindow;
  w->client = newClient;
  const bool restacked = !(flags & SWP_NOZORDER) && Restack(w, after);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  const bool visibleAfter = parentVisible && (w->style & WS_VISIBLE);

  if (IsTop(w)) {
    // A surface that cannot grow for lack of memory keeps its size, and what lies
    // outside it is not drawn; the next change of size tries again.
    if (sized || frameChanged) ResizeSurface(w);
    // The window manager restores a surface before it takes the normal rectangle, and
    // minimizes or maximizes it after it took the rectangle of that state.
    const bool restoring = (flags & kSwpStateChanged) && w->state == ShowState::Normal;
    if (restoring) SyncHostState(w);
    // A change that came from the host is not sent back to it as another move.
    if (!fromHost && (moved || sized || frameChanged)) MoveHostSurface(w);
    ShowHostSurface(w, (w->style & WS_VISIBLE) != 0);
    if (flags & kSwpStateChanged) SyncHostState(w);
    // The host surface is raised only when the window ended up first among its siblings; a place
    // further down is not passed on here.
    if (restacked && visibleAfter && w->parent->children.front() == w && w->surface && w->surface->host_id &&
        w->state != ShowState::Minimized) {
      Sys().host->RaiseSurface(w->surface->host_id);
    }
  }
  RefreshDcs();

  if (!(flags & SWP_NOREDRAW) && (visibleBefore || visibleAfter)) {
    const bool shown = visibleAfter && !visibleBefore;
    // This concerns children only, as they share their parent's drawing area. A child moved from
    // (10, 10)-(60, 40) to (30, 10)-(80, 40) uncovers (10, 10)-(30, 40); a hidden one uncovers its
    // whole old rectangle.
    if (!IsTop(w) && visibleBefore && (moved || sized || !visibleAfter)) {
      // Whatever the old rectangle showed of the parent and the siblings comes back.
      Region uncovered(oldWindow);
      if (visibleAfter) uncovered.Subtract(newWindow);
      for (const RECT& r : uncovered.Rects()) InvalidateUncovered(w->parent, r, w);
    }
    if (visibleAfter) {
      // A moved child is drawn anew at its new place, while a top-level window has a surface of
      // its own and needs no repaint for a move alone.
      if (shown || frameChanged || restacked || (!IsTop(w) && moved)) {
        InvalidateFrame(w);
      } else if (sized) {
        InvalidateAfterResize(w, oldClient);
      }
    }
  }

  // A hidden tree must not keep pending paint, nor hold on to focus, activation or capture.
  if (flags & SWP_HIDEWINDOW) {
    ForgetPaintTree(w);
    WindowLeaving(w);
  }
  if (!keep.alive()) return FALSE;

  // The window procedure could reach `pos` through params.lppos during WM_NCCALCSIZE, so the
  // fields are filled again with what was really applied.
  pos.flags = flags;
  pos.x = newWindow.left;
  pos.y = newWindow.top;
  pos.cx = Width(newWindow);
  pos.cy = Height(newWindow);
  Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (!keep.alive()) return TRUE;

  // Activation comes last, when the window already has its final place and visibility and has been
  // told of them.
  if (!(flags & SWP_NOACTIVATE) && IsTop(w) && visibleAfter && !(w->style & WS_DISABLED)) {
    Activate(w, WA_ACTIVE);
  }
  return TRUE;
}

void ChangeState(Window* w, ShowState state) {
  if (w->state == state) return;
  // The rectangle is saved only when leaving the normal state. Going from normal to maximized to
  // minimized therefore keeps the original one, and it is the default target below when the window
  // returns to normal.
  if (w->state == ShowState::Normal) w->normal = w->window;
  RECT r = w->normal;
  DWORD style = w->style & ~(WS_MAXIMIZE | WS_MINIMIZE);
  if (state == ShowState::Maximized) {
    MINMAXINFO mmi{};
    w->state = ShowState::Maximized;  // WM_GETMINMAXINFO already sees the new state
    GetMinMax(w, &mmi);
    r = BoundedRect(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y);
    style |= WS_MAXIMIZE;
  } else if (state == ShowState::Minimized) {
    // Minimized windows park off the screen, as on the platform.
    r = RECT{-32000, -32000, -32000 + 160, -32000 + 24};
    style |= WS_MINIMIZE;
  }
  // Must be computed before the state is overwritten. Minimizing a maximized window sets it, so a
  // later SW_RESTORE maximizes again; each other change of state clears it.
  w->restore_maximized = state == ShowState::Minimized && w->state == ShowState::Maximized;
  w->state = state;
  w->style = style;
  // The state and style are already set, so the messages sent from here on see the new ones.
  // SWP_FRAMECHANGED makes the frame follow the style bits even if the size happens to be equal.
  SetWindowPosInternal(w, nullptr, r.left, r.top, Width(r), Height(r),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | kSwpStateChanged);
}

// Returns whether the window was visible before, not whether the call succeeded; an unknown
// command gives FALSE with an error set.
BOOL ShowWindowInternal(Window* w, int cmd) {
  WindowRef keep(w);
  const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  // SW_SHOW and SW_SHOWNA leave this alone, so a minimized or maximized window is shown as it is.
  ShowState target = w->state;
  bool activate = IsTop(w);
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(w, WM_SHOWWINDOW, FALSE, 0);
      if (!keep.alive()) return wasVisible;
      SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return wasVisible;
    case SW_RESTORE:
      target = (w->state == ShowState::Minimized && w->restore_maximized) ? ShowState::Maximized : ShowState::Normal;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      target = ShowState::Normal;
      break;
    case SW_SHOWNOACTIVATE:
      target = ShowState::Normal;
      activate = false;
      break;
    case SW_SHOW:
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_SHOWMAXIMIZED:
      target = ShowState::Maximized;
      break;
    case SW_SHOWMINIMIZED:
      target = ShowState::Minimized;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      target = ShowState::Minimized;
      activate = false;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (!wasVisible) {
    Send(w, WM_SHOWWINDOW, TRUE, 0);
    if (!keep.alive()) return wasVisible;
  }
  // The state changes while a hidden window is still hidden, so it first appears with its final
  // rectangle.
  if (target != w->state) {
    ChangeState(w, target);
    if (!keep.alive()) return wasVisible;
  }
  if (!wasVisible) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
  } else if (activate && !(w->style & WS_DISABLED)) {
    // An already visible window gets no show request that could activate it, so it is done
    // directly.
    Activate(w, WA_ACTIVE);
  }
  // A minimized window does not stay active, not even after SW_SHOWMINIMIZED has just activated it
  // above.
  if (keep.alive() && target == ShowState::Minimized && Sys().active == w) WindowLeaving(w);
  return wasVisible;
}

}  // namespace user

using namespace user;

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (w->desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // These two bits are for internal callers; ChangeState, for one, sets kSwpStateChanged only
  // along with a new state.
  return SetWindowPosInternal(w, hWndInsertAfter, x, y, cx, cy, uFlags & ~(kSwpFromHost | kSwpStateChanged));
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (w->desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WindowRef keep(w);
  const BOOL ok = SetWindowPosInternal(w, nullptr, x, y, nWidth, nHeight,
                                       SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
  // Repainting happens before the call returns instead of waiting for a later WM_PAINT. With
  // bRepaint FALSE nothing is even invalidated.
  if (ok && bRepaint && keep.alive()) PaintNow(w, true);
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL ShowWindow(HWND hWnd, int nCmdShow) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (w->desktop) return TRUE;
  return ShowWindowInternal(w, nCmdShow);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL BringWindowToTop(HWND hWnd) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (w->desktop) return TRUE;
  WindowRef keep(w);
  // SWP_NOACTIVATE is left out on purpose: a visible, enabled top-level window is activated by
  // this call. A child cannot be, so its top-level window is activated below instead.
  SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (keep.alive() && !IsTop(w)) {
    Window* top = TopLevelOf(w);
    if (VisibleInTree(top) && !(top->style & WS_DISABLED)) Activate(top, WA_ACTIVE);
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // w->window is in the parent's coordinates, so only its width and height are used, and the
  // origin supplies the screen position.
  const POINT o = WindowOrigin(w);
  *lpRect = RECT{o.x, o.y, o.x + Width(w->window), o.y + Height(w->window)};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpRect = ClientRectIn(w);
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Window* w = CheckWindow(hWnd);
  if (!w || !lpPoint) return FALSE;
  const POINT o = ClientOrigin(w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Window* w = CheckWindow(hWnd);
  if (!w || !lpPoint) return FALSE;
  const POINT o = ClientOrigin(w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  System& sys = Sys();
  Window* from = hWndFrom ? CheckWindow(hWndFrom) : sys.desktop;
  Window* to = hWndTo ? CheckWindow(hWndTo) : sys.desktop;
  if (!from || !to) return 0;
  const POINT a = ClientOrigin(from), b = ClientOrigin(to);
  // With client origins (100, 80) and (30, 50) the offset is (70, 30), so the point (5, 5) becomes
  // (75, 35). The result packs 70 into the low word and 30 into the high word.
  const int dx = a.x - b.x, dy = a.y - b.y;
  if (lpPoints) {
    for (UINT i = 0; i < cPoints; ++i) {
      lpPoints[i].x += dx;
      lpPoints[i].y += dy;
    }
  }
  // An offset of (0, 0) also returns 0, so the cleared error code is what tells that success from
  // a failure.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(dx, dy);
}

HWND WindowFromPoint(POINT point) {
  System& sys = Sys();
  std::vector<Window*> tops = sys.desktop->children;
  for (Window* top : tops) {
    // The list runs topmost first, so the first window that yields a hit wins. Hidden, disabled
    // and minimized windows let the point through to those below.
    if (!(top->style & WS_VISIBLE) || (top->style & WS_DISABLED) || top->state == ShowState::Minimized) continue;
    const POINT o = WindowOrigin(top);
    if (!RectContains(RECT{o.x, o.y, o.x + Width(top->window), o.y + Height(top->window)}, point)) continue;
    int hit = HTNOWHERE;
    if (Window* found = HitTestTree(top, point, &hit)) return found->handle;
  }
  return nullptr;
}

// The point is in the parent's client coordinates, the same as each child's window rectangle. Only
// direct children are tested, hidden and disabled ones included. A point outside the client area
// gives null, and one on no child gives the parent itself.
HWND ChildWindowFromPoint(HWND hWndParent, POINT point) {
  Window* parent = CheckWindow(hWndParent);
  if (!parent) return nullptr;
  if (!RectContains(ClientRectIn(parent), point)) return nullptr;
  for (Window* child : parent->children) {
    if (RectContains(child->window, point)) return child->handle;
  }
  return parent->handle;
}
