// The surfaces of top-level windows and their host counterparts.
//
// A top-level window's pixels exist from its creation; the host surface that shows them
// is created on the first show, when the program has finished setting the style (a
// window created resizable and then given a fixed frame must not reach the host
// resizable). If the frame style changes later, the host surface is made again.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "user/window_system.h"

namespace user {
namespace {

uint32_t HostFlags(const Window* top) {
  uint32_t flags = 0;
  if (top->frame_style & WS_THICKFRAME) flags |= host::kSurfaceResizable;
  if (top->ex_style & WS_EX_TOPMOST) flags |= host::kSurfaceTopmost;
  if ((top->frame_style & WS_CAPTION) != WS_CAPTION) flags |= host::kSurfaceNoFrame;
  if (NeverActivated(top)) flags |= host::kSurfaceNoFocus;
  return flags;
}

RECT SurfaceRectInWindow(const Window* top) { return LayoutOf(top).surface; }

void CreateHostSurface(Window* top) {
  Surface& s = *top->surface;
  System& sys = Sys();
  const POINT o = SurfaceOrigin(top);
  s.host_flags = HostFlags(top);
  s.host_id = sys.host->CreateSurface(top->text.c_str(), o.x, o.y, s.width, s.height, s.host_flags);
  s.host_shown = false;
  s.host_state = host::SurfaceState::Normal;
  // An owned window (a message box) stays above its owner on the display too.
  const Window* owner = top->owner;
  if (s.host_id && owner && owner->surface && owner->surface->host_id) {
    sys.host->SetSurfaceOwner(s.host_id, owner->surface->host_id);
  }
}

}  // namespace

void AllocateSurface(Window* top) {
  if (!top->surface) top->surface = std::make_unique<Surface>();
}

bool ResizeSurface(Window* top) {
  Surface& s = *top->surface;
  const RECT r = SurfaceRectInWindow(top);
  const int w = Width(r), h = Height(r);
  bool resized = true;
  if (w != s.width || h != s.height) {
    try {
      host::PixelMemory pixels(static_cast<size_t>(w) * static_cast<size_t>(h), Sys().host->SharesPixels());
      // What stays inside keeps its pixels; the window system invalidates the rest.
      // A side of 0 keeps nothing (and has no row to index).
      const int keepW = std::min(w, s.width), keepH = keepW > 0 ? std::min(h, s.height) : 0;
      for (int y = 0; y < keepH; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * w], &s.pixels[static_cast<size_t>(y) * s.width],
                    static_cast<size_t>(keepW) * 4);
      }
      s.pixels = std::move(pixels);
      s.width = w;
      s.height = h;
    } catch (const std::bad_alloc&) {
      // The surface keeps its pixels and size, and drawing stays within them.
      resized = false;
    }
  }
  if (s.host_id && HostFlags(top) != s.host_flags) {
    // The host cannot change a surface's frame: make a new one.
    const bool shown = s.host_shown;
    Sys().host->DestroySurface(s.host_id);
    CreateHostSurface(top);
    if (shown) {
      Sys().host->ShowSurface(s.host_id, true);
      s.host_shown = true;
      SyncHostState(top);
      InvalidateFrame(top);
    }
  }
  RefreshDcs();
  return resized;
}

void ShowHostSurface(Window* top, bool show) {
  Surface* s = top->surface.get();
  if (!s || s->host_shown == show) return;
  if (!s->host_id) {
    if (!show) return;
    CreateHostSurface(top);
  }
  Sys().host->ShowSurface(s->host_id, show);
  s->host_shown = show;
  if (show) SyncHostState(top);
}

void SyncHostState(Window* top) {
  Surface* s = top->surface.get();
  if (!s || !s->host_id || !s->host_shown) return;
  const host::SurfaceState state = top->state == ShowState::Minimized   ? host::SurfaceState::Minimized
                                   : top->state == ShowState::Maximized ? host::SurfaceState::Maximized
                                                                        : host::SurfaceState::Normal;
  if (state == s->host_state) return;
  s->host_state = state;
  Sys().host->SetSurfaceState(s->host_id, state);
}

void MoveHostSurface(Window* top) {
  Surface* s = top->surface.get();
  if (!s || !s->host_id) return;
  const POINT o = SurfaceOrigin(top);
  Sys().host->MoveSurface(s->host_id, o.x, o.y, s->width, s->height);
}

void UpdateHostTitle(Window* top) {
  Surface* s = top->surface.get();
  if (s && s->host_id) Sys().host->SetSurfaceTitle(s->host_id, top->text.c_str());
}

void DestroySurface(Window* top) {
  if (!top->surface) return;
  if (top->surface->host_id) Sys().host->DestroySurface(top->surface->host_id);
  top->surface.reset();
  RefreshDcs();
}

void PresentRect(Window* top, const RECT& surfaceRect) {
  Surface* s = top->surface.get();
  if (!s || !s->host_id || !s->host_shown) return;
  const RECT r = IntersectRects(surfaceRect, RECT{0, 0, s->width, s->height});
  if (RectEmpty(r)) return;
  Sys().host->Present(s->host_id, s->View(), host::Rect{r.left, r.top, r.right, r.bottom});
}

Window* TopLevelFromSurface(host::SurfaceId id) {
  if (!id) return nullptr;
  for (Window* top : Sys().desktop->children) {
    if (top->surface && top->surface->host_id == id) return top;
  }
  return nullptr;
}

Surface* DesktopSurface() {
  System& sys = Sys();
  Window* desktop = sys.desktop;
  if (!desktop->surface) {
    // Made whole before it is kept: a failed allocation leaves no surface whose size
    // its pixels do not have.
    auto surface = std::make_unique<Surface>();
    surface->pixels = host::PixelMemory(static_cast<size_t>(sys.screen_w) * static_cast<size_t>(sys.screen_h), false);
    surface->width = sys.screen_w;
    surface->height = sys.screen_h;
    // The desktop shows its background colour (COLORREF 0x00BBGGRR to 0x00RRGGBB).
    const COLORREF c = GetSysColor(COLOR_DESKTOP);
    surface->pixels.Fill((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    desktop->surface = std::move(surface);
  }
  return desktop->surface.get();
}

}  // namespace user
