// The window system's state: the system object, the handle table, window lifetimes
// and the coordinate helpers of the window tree.
#include "gdi/surface_dc.h"
#include "kernel/exit_gate.h"
#include "kernel/out_of_memory.h"
#include "kernel/wake_batch.h"
#include "user/system_classes.h"
#include "user/window_system.h"
#include "w32x/check.h"

namespace user {
namespace {

System* g_system = nullptr;

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

SharedState& Shared() {
  // Never destroyed: other threads may post while the process exits.
  static SharedState* shared = new SharedState;
  return *shared;
}

bool OnGuiThread() { return Shared().gui_thread.load() == std::this_thread::get_id(); }

POINT CursorPos() {
  const int64_t packed = Shared().cursor.load(std::memory_order_relaxed);
  return POINT{static_cast<LONG>(static_cast<int32_t>(packed & 0xFFFFFFFF)), static_cast<LONG>(packed >> 32)};
}

void SetCursorPosInternal(POINT p) {
  const int64_t packed = (static_cast<int64_t>(p.y) << 32) | static_cast<uint32_t>(p.x);
  Shared().cursor.store(packed, std::memory_order_relaxed);
}

void WakeGui() {
  if (host::Host* h = Shared().host.load()) h->Wake();
}

void WakeGuiSoon() { kernel::WakeOrHold(&WakeGui); }

System& Sys() {
  if (g_system) {
    // The window system belongs to the thread that first used it; its state has no lock.
    VELDRAW_CHECK(OnGuiThread());
    return *g_system;
  }
  auto* sys = new System;
  g_system = sys;
  SharedState& shared = Shared();
  shared.gui_thread.store(std::this_thread::get_id());
  sys->host = &host::CurrentHost();
  int w = 0, h = 0;
  sys->host->ScreenSize(&w, &h);
  if (w > 0 && h > 0) {
    sys->screen_w = w;
    sys->screen_h = h;
  }
  gdi::SetDisplaySize(sys->screen_w, sys->screen_h);

  // The desktop: the parent of every top-level window, covering the screen.
  static WndClass desktopClass;
  desktopClass.name = "#32769";
  desktopClass.proc = DesktopProc;
  auto* desktop = new Window;
  desktop->desktop = true;
  desktop->cls = &desktopClass;
  desktop->proc = DesktopProc;
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  desktop->window = desktop->client = desktop->normal = RECT{0, 0, sys->screen_w, sys->screen_h};
  desktop->created = true;
  AllocateHandle(desktop);
  sys->desktop = desktop;
  gdi::SetDisplayPixelsHook([] { return DesktopSurface()->View(); });

  // Published last: from now on other threads may wake us.
  shared.host.store(sys->host);
  RegisterSystemClasses();
  return *sys;
}

WindowRef::~WindowRef() {
  if (w_ && --w_->refs == 0 && w_->destroyed) delete w_;
}

Window* FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  SharedState& shared = Shared();
  const auto it = shared.handles.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == shared.handles.end() ? nullptr : it->second;
}

Window* CheckWindow(HWND hwnd) {
  Sys();
  Window* w = FromHandle(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Handle values are never reused, so a stale handle stays invalid; they stay below
// 2^32 because the program keeps handles in 32-bit fields.
HWND AllocateHandle(Window* w) {
  System& sys = *g_system;
  const uintptr_t value = 0x00010000u + (static_cast<uintptr_t>(++sys.next_handle) << 1);
  // Past this, handles would no longer fit the program's 32-bit fields.
  VELDRAW_CHECK(value < 0xFFFFFFF0u);
  w->handle = reinterpret_cast<HWND>(value);
  SharedState& shared = Shared();
  std::lock_guard lock(shared.mutex);
  const bool fresh = shared.handles.emplace(value, w).second;
  VELDRAW_CHECK(fresh);
  return w->handle;
}

void ReleaseHandle(Window* w) {
  SharedState& shared = Shared();
  std::lock_guard lock(shared.mutex);
  shared.handles.erase(reinterpret_cast<uintptr_t>(w->handle));
}

LRESULT FailedResult(UINT msg) { return msg == WM_CREATE ? -1 : 0; }

LRESULT Send(Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!w || w->destroyed || !w->proc) return 0;
  kernel::ParkIfAnotherThreadExits();
  WindowRef keep(w);
  try {
    return w->proc(w->handle, msg, wparam, lparam);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // The procedure ran out of memory: the message fails, and nothing thrown reaches
  // the code that sent or dispatched it.
  return kernel::OutOfMemory(FailedResult(msg));
}

Window* TopLevelOf(Window* w) {
  while (w && !w->desktop && !IsTop(w)) w = w->parent;
  return w;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

bool VisibleInTree(const Window* w) {
  for (const Window* p = w; p && !p->desktop; p = p->parent) {
    if (!(p->style & WS_VISIBLE)) return false;
  }
  return w != nullptr;
}

bool EnabledForInput(const Window* w) {
  for (const Window* p = w; p && !p->desktop; p = p->parent) {
    if (p->style & WS_DISABLED) return false;
  }
  return w != nullptr;
}

POINT ClientOrigin(const Window* w) {
  if (!w || w->desktop) return POINT{0, 0};
  const POINT p = ClientOrigin(w->parent);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

POINT WindowOrigin(const Window* w) {
  if (!w || w->desktop) return POINT{0, 0};
  const POINT p = ClientOrigin(w->parent);
  return POINT{p.x + w->window.left, p.y + w->window.top};
}

POINT SurfaceOrigin(const Window* top) {
  if (top->desktop) return POINT{0, 0};
  const POINT o = WindowOrigin(top);
  const NcLayout layout = LayoutOf(top);
  return POINT{o.x + layout.surface.left, o.y + layout.surface.top};
}

RECT ClientRectIn(const Window* w) { return RECT{0, 0, Width(w->client), Height(w->client)}; }

void LinkChild(Window* parent, Window* child, bool atBottom) {
  child->parent = parent;
  auto& list = parent->children;
  if (atBottom) {
    // Topmost windows keep their own band above the others.
    if (child->ex_style & WS_EX_TOPMOST) {
      auto it = list.begin();
      while (it != list.end() && ((*it)->ex_style & WS_EX_TOPMOST)) ++it;
      list.insert(it, child);
    } else {
      list.push_back(child);
    }
    return;
  }
  auto it = list.begin();
  if (!(child->ex_style & WS_EX_TOPMOST) && parent->desktop) {
    while (it != list.end() && ((*it)->ex_style & WS_EX_TOPMOST)) ++it;
  }
  list.insert(it, child);
}

void UnlinkChild(Window* child) {
  if (!child->parent) return;
  std::erase(child->parent->children, child);
}

}  // namespace user
