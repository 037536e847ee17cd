// Window DCs: GetDC, GetWindowDC, ReleaseDC and the DCs of BeginPaint, all drawing on
// the surface of the window's top-level window.
//
// A client DC has its viewport origin at the client area's corner and is clipped to
// the client area and every ancestor's client area. Siblings are cut out only with
// WS_CLIPSIBLINGS (on the window or an ancestor), children only with WS_CLIPCHILDREN.
// A hidden window's DC draws nothing. The window system keeps every DC it handed out
// and re-aims them when windows move or surfaces are reallocated; what a DC drew is
// shown to the host when the DC is released (or, for DCs kept longer, before the GUI
// thread waits).
#include <algorithm>

#include "gdi/surface_dc.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

RECT ScreenWindowRect(const Window* w) {
  const POINT o = WindowOrigin(w);
  return RECT{o.x, o.y, o.x + Width(w->window), o.y + Height(w->window)};
}

RECT ScreenClientRect(const Window* w) {
  const POINT o = ClientOrigin(w);
  return RECT{o.x, o.y, o.x + Width(w->client), o.y + Height(w->client)};
}

// What the window covers in surface coordinates: its shape, or its rectangle.
Region AreaInSurface(const Window* w, POINT surfaceOrigin) {
  const POINT o = WindowOrigin(w);
  if (!w->shape) return Region(OffsetRectBy(ScreenWindowRect(w), -surfaceOrigin.x, -surfaceOrigin.y));
  Region area = *w->shape;
  area.Offset(o.x - surfaceOrigin.x, o.y - surfaceOrigin.y);
  return area;
}

Surface* SurfaceOf(Window* w) {
  if (w->desktop) return DesktopSurface();
  Window* top = TopLevelOf(w);
  return top ? top->surface.get() : nullptr;
}

POINT OriginInSurface(Window* w, DcRecord::Kind kind) {
  if (w->desktop) return POINT{0, 0};
  const POINT so = SurfaceOrigin(TopLevelOf(w));
  const POINT o = kind == DcRecord::Kind::Window ? WindowOrigin(w) : ClientOrigin(w);
  return POINT{o.x - so.x, o.y - so.y};
}

Region ClipFor(Window* w, const DcRecord& record) {
  Region clip = VisibleRegion(w, record.kind == DcRecord::Kind::Window);
  if (record.kind == DcRecord::Kind::Paint) {
    Region area = record.paint;
    const POINT o = OriginInSurface(w, DcRecord::Kind::Client);
    area.Offset(o.x, o.y);
    clip.Intersect(area);
  }
  return clip;
}

// The screen position of the surface a window draws on (GetDCOrgEx).
POINT SurfaceOnScreen(Window* w) { return w->desktop ? POINT{0, 0} : SurfaceOrigin(TopLevelOf(w)); }

void Aim(DcRecord& record) {
  Surface* s = SurfaceOf(record.window);
  const host::PixelView view = s ? s->View() : host::PixelView{};
  const Region clip = s ? ClipFor(record.window, record) : Region{};
  const auto& rects = clip.Rects();
  gdi::SetSurfaceDCGeometry(record.hdc, view, OriginInSurface(record.window, record.kind), rects.data(),
                            static_cast<int>(rects.size()));
  gdi::SetSurfaceDCScreenOrigin(record.hdc, SurfaceOnScreen(record.window));
}

void Present(DcRecord& record) {
  RECT dirty[gdi::kMaxDirtyRects];
  const int count = gdi::TakeDirtyRects(record.hdc, dirty);
  if (count == 0 || record.window->desktop) return;
  Window* top = TopLevelOf(record.window);
  for (int i = 0; top && i < count; ++i) PresentRect(top, dirty[i]);
}

DcRecord* FindRecord(HDC hdc) {
  for (DcRecord& r : Sys().dcs) {
    if (r.hdc == hdc) return &r;
  }
  return nullptr;
}

}  // namespace

Region VisibleRegion(Window* w, bool wholeWindow) {
  if (w->desktop) {
    // The desktop's pixels keep their size when the screen changes (display_change.cpp).
    const System& sys = Sys();
    const Surface* pixels = DesktopSurface();
    return Region(RECT{0, 0, std::min(sys.screen_w, pixels->width), std::min(sys.screen_h, pixels->height)});
  }
  Window* top = TopLevelOf(w);
  if (!top || !top->surface || !VisibleInTree(w) || top->state == ShowState::Minimized) return Region{};
  const POINT so = SurfaceOrigin(top);
  RECT area = wholeWindow ? ScreenWindowRect(w) : ScreenClientRect(w);
  for (const Window* p = w->parent; p && !p->desktop; p = p->parent) area = IntersectRects(area, ScreenClientRect(p));
  area = IntersectRects(area, RECT{so.x, so.y, so.x + top->surface->width, so.y + top->surface->height});
  Region clip(OffsetRectBy(area, -so.x, -so.y));
  if (clip.Empty()) return clip;

  // The shapes of the window and its ancestors clip it.
  for (const Window* c = w; c && !c->desktop; c = c->parent) {
    if (c->shape) clip.Intersect(AreaInSurface(c, so));
  }
  for (const Window* c = w; c && !IsTop(c) && !c->desktop; c = c->parent) {
    if (!(c->style & WS_CLIPSIBLINGS)) continue;
    for (const Window* s : c->parent->children) {
      if (s == c) break;
      if (s->style & WS_VISIBLE) clip.Subtract(AreaInSurface(s, so));
    }
  }
  if (w->style & WS_CLIPCHILDREN) {
    for (const Window* child : w->children) {
      if (child->style & WS_VISIBLE) clip.Subtract(AreaInSurface(child, so));
    }
  }
  return clip;
}

HDC AcquireDc(Window* w, DcRecord::Kind kind, const Region* paint) {
  System& sys = Sys();
  Surface* s = SurfaceOf(w);
  if (!s) return nullptr;
  const bool own = (w->cls && (w->cls->style & CS_OWNDC)) && kind != DcRecord::Kind::Window;
  if (own && w->own_dc) {
    // The window's own DC keeps its drawing state; only its geometry follows.
    DcRecord* record = FindRecord(w->own_dc);
    record->kind = kind;
    record->paint = paint ? *paint : Region{};
    Aim(*record);
    return w->own_dc;
  }
  DcRecord record;
  record.window = w;
  record.kind = kind;
  record.own = own;
  if (paint) record.paint = *paint;
  const Region clip = ClipFor(w, record);
  const auto& rects = clip.Rects();
  record.hdc = gdi::CreateSurfaceDC(s->View(), OriginInSurface(w, kind), rects.data(), static_cast<int>(rects.size()));
  if (!record.hdc) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  gdi::SetSurfaceDCScreenOrigin(record.hdc, SurfaceOnScreen(w));
  if (own) w->own_dc = record.hdc;
  sys.dcs.push_back(std::move(record));
  return sys.dcs.back().hdc;
}

bool ReleaseDcInternal(HDC hdc) {
  System& sys = Sys();
  for (auto it = sys.dcs.begin(); it != sys.dcs.end(); ++it) {
    if (it->hdc != hdc) continue;
    Present(*it);
    if (it->own) {
      it->kind = DcRecord::Kind::Client;
      it->paint.Clear();
      Aim(*it);
      return true;
    }
    gdi::DeleteSurfaceDC(hdc);
    sys.dcs.erase(it);
    return true;
  }
  return false;
}

void RefreshDcs() {
  for (DcRecord& record : Sys().dcs) Aim(record);
}

void FlushDcs() {
  for (DcRecord& record : Sys().dcs) Present(record);
}

void ReleaseWindowDcs(Window* w) {
  System& sys = Sys();
  std::erase_if(sys.dcs, [&](DcRecord& record) {
    if (record.window != w) return false;
    Present(record);
    gdi::DeleteSurfaceDC(record.hdc);
    return true;
  });
  w->own_dc = nullptr;
}

}  // namespace user

using namespace user;

HDC GetDC(HWND hWnd) try {
  Window* w = hWnd ? CheckWindow(hWnd) : Sys().desktop;
  if (!w) return nullptr;
  return AcquireDc(w, DcRecord::Kind::Client, nullptr);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HDC GetWindowDC(HWND hWnd) try {
  Window* w = hWnd ? CheckWindow(hWnd) : Sys().desktop;
  if (!w) return nullptr;
  return AcquireDc(w, DcRecord::Kind::Window, nullptr);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

int ReleaseDC(HWND /*hWnd*/, HDC hDC) {
  Sys();
  if (!hDC || !ReleaseDcInternal(hDC)) {
    SetLastError(ERROR_DC_NOT_FOUND);
    return 0;
  }
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  Sys();
  for (const DcRecord& r : Sys().dcs) {
    if (r.hdc == hDC) return r.window->handle;
  }
  return nullptr;
}
