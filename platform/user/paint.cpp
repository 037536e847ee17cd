// Update regions and painting: InvalidateRect and its relatives, BeginPaint/EndPaint,
// UpdateWindow and the search for the next window to paint.
//
// Each window keeps its update region in client coordinates, with flags for a pending
// erase, a pending non-client paint and an internal paint. Invalidating a parent
// without WS_CLIPCHILDREN reaches the children under the area; invalidating a child
// never reaches its parent. Windows are painted parent first, then children in
// Z-order, top first, so a lower sibling paints over a higher one where they overlap.
// A hidden window has nothing to paint: it is invalidated whole when it shows.
#include <cstring>
#include <optional>

#include "gdi/region_handle.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// `area` in w's client coordinates, clipped to the client area here.
void InvalidateArea(Window* w, const Region& area, bool erase, Children children) {
  Region inClient = area;
  inClient.Intersect(ClientRectIn(w));
  if (!inClient.Empty()) {
    w->update.Add(inClient);
    if (erase) w->erase = true;
  }
  UpdateNeedsPaint(w);
  if (children == Children::None || (children == Children::Default && (w->style & WS_CLIPCHILDREN))) return;
  for (Window* child : w->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    Region hit = area;
    hit.Intersect(child->window);
    if (hit.Empty()) continue;
    if (HasNonClientPaint(child)) {
      // Whatever reaches past the child's client area reaches its frame.
      Region frame = hit;
      frame.Subtract(child->client);
      if (!frame.Empty()) child->ncpaint = true;
    }
    hit.Offset(-child->client.left, -child->client.top);
    InvalidateArea(child, hit, erase, children);
  }
}

void InvalidateArea(Window* w, const RECT& area, bool erase, Children children) {
  InvalidateArea(w, Region(area), erase, children);
}

void InvalidateAll(bool erase) {
  for (Window* top : Sys().desktop->children) {
    if (!VisibleInTree(top)) continue;
    if (HasNonClientPaint(top)) top->ncpaint = true;
    InvalidateArea(top, ClientRectIn(top), erase, Children::All);
  }
}

// WM_NCPAINT and WM_ERASEBKGND now, without WM_PAINT (RDW_ERASENOW, GetUpdateRect).
void EraseNow(Window* w) {
  WindowRef keep(w);
  if (w->ncpaint) {
    w->ncpaint = false;
    UpdateNeedsPaint(w);
    Send(w, WM_NCPAINT, 1, 0);
    if (!keep.alive()) return;
  }
  if (w->erase && !w->update.Empty()) {
    w->erase = false;
    Region area = w->update;
    HDC dc = AcquireDc(w, DcRecord::Kind::Paint, &area);
    if (dc) {
      Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDcInternal(dc);
    }
  }
}

// `area` in w's client coordinates; null: the whole client area.
void ApplyRedraw(Window* w, const Region* area, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    const Children children = (flags & RDW_ALLCHILDREN)  ? Children::All
                              : (flags & RDW_NOCHILDREN) ? Children::None
                                                         : Children::Default;
    if (VisibleInTree(w)) {
      InvalidateArea(w, area ? *area : Region(ClientRectIn(w)), (flags & RDW_ERASE) != 0, children);
      if ((flags & RDW_FRAME) && HasNonClientPaint(w)) w->ncpaint = true;
      UpdateNeedsPaint(w);
    }
  }
  // An internal paint asks for WM_PAINT without an update region.
  if ((flags & RDW_INTERNALPAINT) && VisibleInTree(w)) {
    w->internal_paint = true;
    UpdateNeedsPaint(w);
  }
  if (flags & RDW_VALIDATE) {
    Validate(w, area);
    if (flags & RDW_NOFRAME) w->ncpaint = false;
    if (flags & RDW_NOERASE) w->erase = false;
    if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    UpdateNeedsPaint(w);
    if (!(flags & RDW_NOCHILDREN) && ((flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN))) {
      for (Window* child : w->children) {
        Region inChild;
        if (area) {
          inChild = *area;
          inChild.Offset(-child->client.left, -child->client.top);
        }
        ApplyRedraw(child, area ? &inChild : nullptr, flags & ~RDW_INVALIDATE);
      }
    }
  }
}

Window* FindInTree(Window* w) {
  if (w->counted_for_paint && VisibleInTree(w)) return w;
  for (Window* child : w->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    if (Window* found = FindInTree(child)) return found;
  }
  return nullptr;
}

}  // namespace

void UpdateNeedsPaint(Window* w) {
  const bool needs = !w->destroyed && (!w->update.Empty() || w->internal_paint || w->ncpaint);
  if (needs != w->counted_for_paint) {
    w->counted_for_paint = needs;
    Sys().windows_to_paint += needs ? 1 : -1;
  }
}

void Invalidate(Window* w, const RECT* clientRect, bool erase, Children children) {
  if (w->desktop || !VisibleInTree(w)) return;
  InvalidateArea(w, clientRect ? *clientRect : ClientRectIn(w), erase, children);
}

// The children of `w` under `area` (w's client coordinates), with their frames where
// the area reaches them, and their children without WS_CLIPCHILDREN in between.
void InvalidateChildrenUnder(Window* w, const RECT& area) {
  for (Window* child : w->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    const RECT hit = IntersectRects(area, child->window);
    if (RectEmpty(hit)) continue;
    if (HasNonClientPaint(child)) {
      const RECT inner = IntersectRects(hit, child->client);
      if (inner.left != hit.left || inner.top != hit.top || inner.right != hit.right || inner.bottom != hit.bottom) {
        child->ncpaint = true;
      }
    }
    InvalidateArea(child, OffsetRectBy(hit, -child->client.left, -child->client.top), true, Children::Default);
  }
}

void InvalidateFrame(Window* w) {
  if (w->desktop || !VisibleInTree(w)) return;
  InvalidateArea(w, ClientRectIn(w), true, Children::None);
  if (HasNonClientPaint(w)) w->ncpaint = true;
  UpdateNeedsPaint(w);
  for (Window* child : w->children) InvalidateFrame(child);
}

void InvalidateUncovered(Window* parent, const RECT& rectInClient, const Window* except) {
  if (parent->desktop || !VisibleInTree(parent)) return;
  const RECT r = IntersectRects(rectInClient, ClientRectIn(parent));
  if (RectEmpty(r)) return;
  parent->update.Add(r);
  parent->erase = true;
  UpdateNeedsPaint(parent);
  for (Window* child : parent->children) {
    if (child == except || !(child->style & WS_VISIBLE)) continue;
    const RECT hit = IntersectRects(r, child->window);
    if (RectEmpty(hit)) continue;
    if (HasNonClientPaint(child)) child->ncpaint = true;
    InvalidateArea(child, OffsetRectBy(hit, -child->client.left, -child->client.top), true, Children::All);
  }
}

void Validate(Window* w, const RECT* clientRect) {
  if (!clientRect) return Validate(w, static_cast<const Region*>(nullptr));
  const Region area(*clientRect);
  Validate(w, &area);
}

void Validate(Window* w, const Region* clientArea) {
  if (clientArea) {
    w->update.Subtract(*clientArea);
  } else {
    w->update.Clear();
    w->internal_paint = false;
  }
  if (w->update.Empty()) w->erase = false;
  UpdateNeedsPaint(w);
}

void ForgetPaint(Window* w) {
  w->update.Clear();
  w->erase = w->ncpaint = w->internal_paint = false;
  UpdateNeedsPaint(w);
}

void ForgetPaintTree(Window* w) {
  ForgetPaint(w);
  for (Window* child : w->children) ForgetPaintTree(child);
}

Window* FindWindowToPaint(Window* within) {
  if (Sys().windows_to_paint == 0) return nullptr;
  if (within) return VisibleInTree(within) ? FindInTree(within) : nullptr;
  for (Window* top : Sys().desktop->children) {
    if (!(top->style & WS_VISIBLE)) continue;
    if (Window* found = FindInTree(top)) return found;
  }
  return nullptr;
}

void PaintNow(Window* w, bool children) {
  if (!VisibleInTree(w)) return;
  WindowRef keep(w);
  if (w->counted_for_paint) {
    Send(w, WM_PAINT, 0, 0);
    if (!keep.alive()) return;
  }
  if (!children || Sys().windows_to_paint == 0) return;
  std::vector<Window*> list = w->children;
  std::vector<std::unique_ptr<WindowRef>> refs;
  for (Window* child : list) refs.push_back(std::make_unique<WindowRef>(child));
  for (Window* child : list) {
    if (!child->destroyed && child->parent == w) PaintNow(child, true);
  }
}

void ApplyPendingInvalidations() {
  std::vector<PendingInvalidate> pending;
  {
    SharedState& shared = Shared();
    std::lock_guard lock(shared.mutex);
    if (shared.invalidations.empty()) return;
    pending.swap(shared.invalidations);
  }
  for (const PendingInvalidate& p : pending) {
    if (!p.hwnd) {
      InvalidateAll(p.erase);
      continue;
    }
    if (Window* w = FromHandle(p.hwnd)) Invalidate(w, p.whole ? nullptr : &p.rect, p.erase, Children::Default);
  }
}

}  // namespace user

using namespace user;

// Thread-safe: from another thread the request is queued for the GUI thread, which
// applies it the next time it looks at its queue.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) try {
  if (!OnGuiThread()) {
    SharedState& shared = Shared();
    bool wake = false;
    {
      std::lock_guard lock(shared.mutex);
      if (hWnd && shared.handles.count(reinterpret_cast<uintptr_t>(hWnd)) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      shared.invalidations.push_back(PendingInvalidate{hWnd, lpRect ? *lpRect : RECT{}, !lpRect, bErase != 0});
      wake = shared.gui_waiting;
      shared.gui_waiting = false;
    }
    if (wake) WakeGuiSoon();
    return TRUE;
  }
  Sys();
  if (!hWnd) {
    // The platform repaints every window for a null window.
    InvalidateAll(bErase != 0);
    return TRUE;
  }
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  Invalidate(w, lpRect, bErase != 0, Children::Default);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) try {
  Sys();
  if (!hWnd) {
    // As documented: a null window invalidates and repaints everything.
    InvalidateAll(true);
    return TRUE;
  }
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  Validate(w, lpRect);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  const RECT bounds = IntersectRects(w->update.Bounds(), ClientRectIn(w));
  if (lpRect) *lpRect = bounds;
  if (RectEmpty(bounds)) return FALSE;
  if (bErase && w->erase) {
    w->erase = false;
    Region area = w->update;
    if (HDC dc = AcquireDc(w, DcRecord::Kind::Paint, &area)) {
      Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDcInternal(dc);
    }
  }
  return TRUE;
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  const gdi::Region* region = hRgn ? gdi::RegionOfHandle(hRgn) : nullptr;
  if (hRgn && !region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (w->desktop || !VisibleInTree(w)) return TRUE;
  InvalidateArea(w, region ? Region(*region) : Region(ClientRectIn(w)), bErase != 0, Children::Default);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!hRgn) {
    Validate(w, static_cast<const Region*>(nullptr));
    return TRUE;
  }
  const gdi::Region* region = gdi::RegionOfHandle(hRgn);
  if (!region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const Region area(*region);
  Validate(w, &area);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

// With bErase, a pending erase of the window's background happens now, and the frames
// of its children that wait for WM_NCPAINT are drawn.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return ERROR;
  Region area = w->update;
  area.Intersect(ClientRectIn(w));
  if (!gdi::SetRegionOfHandle(hRgn, area.Gdi())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  if (bErase && !area.Empty()) {
    WindowRef keep(w);
    if (w->erase) {
      w->erase = false;
      if (HDC dc = AcquireDc(w, DcRecord::Kind::Paint, &area)) {
        Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDcInternal(dc);
      }
    }
    std::vector<Window*> children = keep.alive() ? w->children : std::vector<Window*>{};
    std::vector<std::unique_ptr<WindowRef>> refs;
    for (Window* child : children) refs.push_back(std::make_unique<WindowRef>(child));
    for (Window* child : children) {
      if (child->destroyed || !child->ncpaint || !VisibleInTree(child)) continue;
      child->ncpaint = false;
      UpdateNeedsPaint(child);
      Send(child, WM_NCPAINT, 1, 0);
    }
  }
  return area.Type();
}
W32_CATCH_OUT_OF_MEMORY(ERROR)

// The region, when given, stands for the rectangle, which is then ignored.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) try {
  System& sys = Sys();
  std::optional<Region> area;
  if (hrgnUpdate) {
    const gdi::Region* region = gdi::RegionOfHandle(hrgnUpdate);
    if (!region) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    area.emplace(*region);
  } else if (lprcUpdate) {
    area.emplace(*lprcUpdate);
  }
  std::vector<Window*> targets;
  if (!hWnd) {
    for (Window* top : sys.desktop->children) targets.push_back(top);
  } else {
    Window* w = CheckWindow(hWnd);
    if (!w) return FALSE;
    if (w->desktop) {
      for (Window* top : sys.desktop->children) targets.push_back(top);
    } else {
      targets.push_back(w);
    }
  }
  std::vector<std::unique_ptr<WindowRef>> refs;
  for (Window* w : targets) refs.push_back(std::make_unique<WindowRef>(w));
  for (Window* w : targets) {
    if (w->destroyed) continue;
    ApplyRedraw(w, area ? &*area : nullptr, flags);
    if (flags & RDW_UPDATENOW) {
      PaintNow(w, !(flags & RDW_NOCHILDREN));
    } else if (flags & RDW_ERASENOW) {
      EraseNow(w);
    }
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL UpdateWindow(HWND hWnd) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  PaintNow(w, true);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return nullptr;
  if (!lpPaint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowRef keep(w);
  CaretHideForPaint(w);
  if (w->ncpaint) {
    w->ncpaint = false;
    UpdateNeedsPaint(w);
    Send(w, WM_NCPAINT, 1, 0);
    if (!keep.alive()) return nullptr;
  }
  Region area = w->update;
  area.Intersect(ClientRectIn(w));
  const bool erase = w->erase;
  // What this paint may cover of the children is theirs to paint again afterwards, even
  // where they were valid: a child painted earlier (moved in WM_SIZE and updated at
  // once) would otherwise stay hidden under the parent's paint.
  if (!(w->style & WS_CLIPCHILDREN)) {
    for (const RECT& r : area.Rects()) InvalidateChildrenUnder(w, r);
  }
  w->update.Clear();
  w->erase = false;
  w->internal_paint = false;
  UpdateNeedsPaint(w);

  HDC dc = AcquireDc(w, DcRecord::Kind::Paint, &area);
  std::memset(lpPaint, 0, sizeof(*lpPaint));
  lpPaint->hdc = dc;
  lpPaint->rcPaint = area.Bounds();
  if (dc && erase) {
    // fErase tells the program that the background is still to be erased.
    lpPaint->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  return dc;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  Window* w = CheckWindow(hWnd);
  if (!w || !lpPaint) return FALSE;
  if (lpPaint->hdc) ReleaseDcInternal(lpPaint->hdc);
  CaretShowAfterPaint(w);
  return TRUE;
}
