// Windows: creation with the platform's message sequence, destruction, and the
// queries of the window tree (parents, owners, siblings in Z-order, child ids).
//
// Z-order lists run topmost first. A new child goes to the bottom of its siblings, so
// the first child created stays on top (as a dialog's controls stand in template
// order); a new top-level window goes to the top.
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/menu_model.h"
#include "user/window_system.h"

namespace user {
namespace {

// Choice: windows created with CW_USEDEFAULT cascade from (26, 26) in steps of the
// caption height plus the frame, wrapping after eight, and take three quarters of the
// screen.
POINT DefaultPosition() {
  static int next = 0;
  const int step = kCaptionHeight + kSizingFrameWidth + 3;
  const int n = next++ % 8;
  return POINT{step * (n + 1), step * (n + 1)};
}

void FreeWindow(Window* w);

void SendDestroy(Window* w) {
  Send(w, WM_DESTROY, 0, 0);
  std::vector<Window*> children = w->children;
  for (Window* child : children) {
    WindowRef keep(child);
    if (!child->destroyed && !child->destroying) {
      child->destroying = true;
      SendDestroy(child);
    }
  }
}

void FreeWindow(Window* w) {
  WindowRef keep(w);
  while (!w->children.empty()) {
    Window* child = w->children.front();
    child->destroying = true;
    FreeWindow(child);
  }
  Send(w, WM_NCDESTROY, 0, 0);
  // Children created while the window went away go with it.
  while (!w->children.empty()) FreeWindow(w->children.front());
  // The menu of a window that is not a child goes with it, unless SetMenu took it off
  // first; a menu destroyed already is left alone.
  if (!(w->style & WS_CHILD) && w->id) {
    const HMENU menu = reinterpret_cast<HMENU>(w->id);
    w->id = 0;
    if (menus::FindMenu(menu)) DestroyMenu(menu);
  }

  // Focus, activation and capture left the tree before WM_DESTROY; nothing is sent now.
  System& sys = Sys();
  if (sys.focus == w) sys.focus = nullptr;
  if (sys.active == w) sys.active = nullptr;
  if (sys.capture == w) sys.capture = nullptr;
  KillWindowTimers(w->handle);
  CaretWindowGone(w);
  ReleaseWindowDcs(w);
  PurgePosted(w->handle);
  DropInputFor(w);
  ForgetPaint(w);
  DropWindowShape(w);
  for (Window* other : sys.desktop->children) {
    if (other->owner == w) other->owner = nullptr;
  }
  if (sys.click_hwnd == w->handle) sys.click_hwnd = nullptr;
  UnlinkChild(w);
  ReleaseHandle(w);
  if (w->surface) DestroySurface(w);
  if (w->cls) --w->cls->windows;
  w->destroyed = true;
}

}  // namespace

void NotifyParents(Window* child, WORD event, const POINT* screen) {
  WindowRef keep(child);
  const WORD id = static_cast<WORD>(child->id);
  const HWND hwnd = child->handle;
  for (Window* w = child; w && !IsTop(w) && !w->desktop && !(w->ex_style & WS_EX_NOPARENTNOTIFY);) {
    WindowRef parent(w->parent);
    if (!parent.alive() || parent->desktop) break;
    LPARAM lparam = reinterpret_cast<LPARAM>(hwnd);
    WPARAM wparam = MAKEWPARAM(event, id);
    if (screen) {
      const POINT o = ClientOrigin(parent.get());
      lparam = MAKELPARAM(screen->x - o.x, screen->y - o.y);
      wparam = MAKEWPARAM(event, 0);
    }
    Send(parent.get(), WM_PARENTNOTIFY, wparam, lparam);
    w = parent.alive() ? parent.get() : nullptr;
  }
}

void DestroyWindowInternal(Window* w) {
  if (w->destroying || w->destroyed) return;
  WindowRef keep(w);
  w->destroying = true;
  if (w->created && !IsTop(w)) NotifyParents(w, WM_DESTROY, nullptr);
  if (w->style & WS_VISIBLE) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Owned windows go first.
  std::vector<Window*> owned;
  for (Window* other : Sys().desktop->children) {
    if (other->owner == w) owned.push_back(other);
  }
  for (Window* o : owned) {
    WindowRef ref(o);
    if (!o->destroyed) DestroyWindowInternal(o);
  }
  WindowLeaving(w);
  if (w->created) SendDestroy(w);
  DestroySystemMenu(w);
  FreeWindow(w);
}

namespace {

// CreateWindowExA once the window is registered and linked: its size, the creation
// messages and the first show. `cs` holds the request with the position and size
// worked out so far.
HWND FinishCreation(Window* w, const WindowRef& keep, bool top, CREATESTRUCTA cs) {
  const HWND hwnd = w->handle;
  const DWORD style = static_cast<DWORD>(cs.style);
  if (top && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
    MINMAXINFO mmi{};
    GetMinMax(w, &mmi);
    cs.cx = std::clamp(cs.cx, static_cast<int>(mmi.ptMinTrackSize.x),
                       std::max(static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(mmi.ptMaxTrackSize.x)));
    cs.cy = std::clamp(cs.cy, static_cast<int>(mmi.ptMinTrackSize.y),
                       std::max(static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(mmi.ptMaxTrackSize.y)));
    if (!keep.alive()) return nullptr;
  }
  cs.cx = BoundExtent(cs.cx);
  cs.cy = BoundExtent(cs.cy);
  w->window = w->client = w->normal = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  w->frame_style = w->style;
  w->frame_ex_style = w->ex_style;
  w->frame_menu = HasMenuBar(w);
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // Refused: the window goes with WM_NCDESTROY only.
    if (keep.alive()) DestroyWindowInternal(w);
    if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY) SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!keep.alive()) return nullptr;
  w->created = true;

  RECT r = w->window;
  Send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (!keep.alive()) return nullptr;
  w->client = BoundRect(r);
  if (top && !ResizeSurface(w)) {
    // No memory for the window's pixels: the window goes as after a refused WM_CREATE.
    if (keep.alive()) DestroyWindowInternal(w);
    return kernel::OutOfMemory(nullptr);
  }

  if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (keep.alive()) DestroyWindowInternal(w);
    return nullptr;
  }
  if (!keep.alive()) return nullptr;

  Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->client), Height(w->client)));
  if (!keep.alive()) return nullptr;
  Send(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
  if (!keep.alive()) return nullptr;

  if (!top) {
    NotifyParents(w, WM_CREATE, nullptr);
    if (!keep.alive()) return nullptr;
  }

  if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    ChangeState(w, (style & WS_MINIMIZE) ? ShowState::Minimized : ShowState::Maximized);
    if (!keep.alive()) return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindowInternal(w, SW_SHOW);
  return keep.alive() ? hwnd : nullptr;
}

}  // namespace
}  // namespace user

using namespace user;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) try {
  System& sys = Sys();
  WndClass* cls = FindClass(lpClassName, hInstance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parent = sys.desktop;
  Window* owner = nullptr;
  if (dwStyle & WS_CHILD) {
    if (!hWndParent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    parent = CheckWindow(hWndParent);
    if (!parent) return nullptr;
  } else if (hWndParent) {
    Window* o = CheckWindow(hWndParent);
    if (!o) return nullptr;
    if (!o->desktop) owner = TopLevelOf(o);
  }
  const bool top = parent->desktop;

  if (top) {
    // Overlapped windows always have a caption and clip their siblings.
    if (!(dwStyle & WS_POPUP)) dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
    if ((dwStyle & (WS_THICKFRAME | WS_DLGFRAME)) || (dwExStyle & WS_EX_DLGMODALFRAME)) {
      dwExStyle |= WS_EX_WINDOWEDGE;
    }
    if (x == CW_USEDEFAULT) {
      if (dwStyle & WS_POPUP) {
        x = y = 0;
      } else {
        const POINT p = DefaultPosition();
        x = p.x;
        y = p.y;
      }
    }
    if (nWidth == CW_USEDEFAULT) {
      if (dwStyle & WS_POPUP) {
        nWidth = nHeight = 0;
      } else {
        nWidth = sys.screen_w * 3 / 4;
        nHeight = sys.screen_h * 3 / 4;
      }
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
  }
  x = BoundPosition(x);
  y = BoundPosition(y);
  nWidth = BoundExtent(nWidth);
  nHeight = BoundExtent(nHeight);

  // Everything the window needs is allocated before it is registered, so that memory
  // running out there leaves nothing behind.
  auto made = std::make_unique<Window>();
  Window* w = made.get();
  w->cls = cls;
  w->proc = cls->proc;
  w->style = dwStyle & ~WS_VISIBLE;
  w->ex_style = dwExStyle;
  w->instance = hInstance;
  w->id = reinterpret_cast<LONG_PTR>(hMenu);
  w->owner = owner;
  w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
  if (top) AllocateSurface(w);
  parent->children.reserve(parent->children.size() + 1);
  AllocateHandle(w);
  made.release();
  ++cls->windows;
  LinkChild(parent, w, /*at_bottom=*/!top);
  WindowRef keep(w);
  // A window that is not a child and is given no menu gets its class's menu, loaded
  // afresh for it; it is destroyed again when the window cannot be made.
  HMENU classMenu = nullptr;
  if (!(dwStyle & WS_CHILD) && !hMenu && cls->menu_name) {
    classMenu = LoadMenuA(cls->instance, cls->menu_name);
    hMenu = classMenu;
    w->id = reinterpret_cast<LONG_PTR>(hMenu);
  }
  try {
    const HWND created =
        FinishCreation(w, keep, top,
                       CREATESTRUCTA{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, y, x,
                                     static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle});
    if (!created && classMenu) DestroyMenu(classMenu);
    return created;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Memory ran out half way: the window goes, and the call fails.
  try {
    if (keep.alive()) DestroyWindowInternal(w);
  } catch (const std::bad_alloc&) {
    // Too little memory even to take the window down: it stays, hidden and disabled,
    // and goes with its parent or at the program's end.
    w->style = (w->style & ~WS_VISIBLE) | WS_DISABLED;
  }
  if (classMenu) {
    if (keep.alive()) w->id = 0;
    DestroyMenu(classMenu);
  }
  return kernel::OutOfMemory(nullptr);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL DestroyWindow(HWND hWnd) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (w->desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DestroyWindowInternal(w);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL IsWindow(HWND hWnd) {
  if (!OnGuiThread()) {
    SharedState& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.handles.count(reinterpret_cast<uintptr_t>(hWnd)) != 0;
  }
  return FromHandle(hWnd) != nullptr;
}

BOOL IsWindowVisible(HWND hWnd) {
  Window* w = FromHandle(hWnd);
  return w && VisibleInTree(w);
}

BOOL IsWindowEnabled(HWND hWnd) {
  Window* w = CheckWindow(hWnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  Window* parent = FromHandle(hWndParent);
  Window* w = FromHandle(hWnd);
  if (!parent || !w) return FALSE;
  for (Window* p = w; p && !IsTop(p) && !p->desktop; p = p->parent) {
    if (p->parent == parent) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hWnd) {
  Window* w = FromHandle(hWnd);
  return w && w->state == ShowState::Minimized;
}

// Choice: a window is zoomed only when ShowWindow (or creation with WS_MAXIMIZE) has
// maximized it; the WS_MAXIMIZE bit written with SetWindowLongA alone does not count.
BOOL IsZoomed(HWND hWnd) {
  Window* w = FromHandle(hWnd);
  return w && w->state == ShowState::Maximized;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  WindowRef keep(w);
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (bEnable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    Send(w, WM_CANCELMODE, 0, 0);
    if (!keep.alive()) return wasDisabled;
    w->style |= WS_DISABLED;
    System& sys = Sys();
    if (sys.focus && (sys.focus == w || IsDescendant(w, sys.focus))) SetFocusInternal(nullptr);
    if (sys.capture && (sys.capture == w || IsDescendant(w, sys.capture))) ReleaseCapture();
    if (keep.alive()) Send(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HWND GetParent(HWND hWnd) {
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop) return nullptr;
  if (!IsTop(w)) return w->parent->handle;
  return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) try {
  Window* w = CheckWindow(hWndChild);
  if (!w) return nullptr;
  System& sys = Sys();
  Window* parent = hWndNewParent ? CheckWindow(hWndNewParent) : sys.desktop;
  if (!parent) return nullptr;
  if (w->desktop || parent == w || IsDescendant(w, parent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Window* old = w->parent;
  const HWND oldHandle = old->handle;
  if (old == parent) return oldHandle;
  WindowRef keep(w);
  const bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!keep.alive()) return nullptr;
  }
  WindowLeaving(w);
  ForgetPaintTree(w);
  // The rectangles keep their numbers, now in the new parent's coordinates.
  UnlinkChild(w);
  LinkChild(parent, w, /*at_bottom=*/false);
  if (parent->desktop && !w->surface) {
    AllocateSurface(w);
    ResizeSurface(w);
  } else if (!parent->desktop && w->surface) {
    DestroySurface(w);
  }
  RefreshDcs();
  if (visible) {
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return oldHandle;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HWND GetWindow(HWND hWnd, UINT uCmd) {
  Window* w = CheckWindow(hWnd);
  if (!w) return nullptr;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (uCmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  if (!w->parent) return nullptr;
  const auto& list = w->parent->children;
  const auto it = std::find(list.begin(), list.end(), w);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return list.front()->handle;
    case GW_HWNDLAST:
      return list.back()->handle;
    case GW_HWNDNEXT:
      return (it + 1) != list.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV:
      return it != list.begin() ? (*(it - 1))->handle : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND hWnd) {
  Window* w = hWnd ? CheckWindow(hWnd) : Sys().desktop;
  if (!w || w->children.empty()) return nullptr;
  return w->children.front()->handle;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Window* w = CheckWindow(hDlg);
  if (!w) return nullptr;
  for (Window* child : w->children) {
    if (static_cast<int>(child->id) == nIDDlgItem) return child->handle;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  Window* w = CheckWindow(hWnd);
  return w ? static_cast<int>(w->id) : 0;
}

HWND GetDesktopWindow(void) { return Sys().desktop->handle; }

namespace {

// Each child, then its own descendants, in Z-order; windows destroyed by the callback
// on the way are skipped.
bool EnumTree(Window* parent, WNDENUMPROC proc, LPARAM lparam) {
  std::vector<HWND> handles;
  for (Window* child : parent->children) handles.push_back(child->handle);
  for (HWND h : handles) {
    Window* child = FromHandle(h);
    if (!child) continue;
    if (!proc(h, lparam)) return false;
    child = FromHandle(h);
    if (child && !EnumTree(child, proc, lparam)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) try {
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  System& sys = Sys();
  if (!hWndParent) {
    // The top-level windows only, as EnumWindows does.
    std::vector<HWND> handles;
    for (Window* top : sys.desktop->children) handles.push_back(top->handle);
    for (HWND h : handles) {
      if (FromHandle(h) && !lpEnumFunc(h, lParam)) break;
    }
    return TRUE;
  }
  Window* w = CheckWindow(hWndParent);
  if (!w) return FALSE;
  EnumTree(w, lpEnumFunc, lParam);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
