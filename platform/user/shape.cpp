// Window regions (SetWindowRgn): the part of its rectangle a window keeps. Outside it
// the window neither draws (its DCs, its children's) nor takes the mouse. The region
// object handed to SetWindowRgn belongs to the system from then on: it is deleted
// when another region replaces it and when the window goes. The window system reads
// the region once, so later calls on the handle (which the platform forbids) change
// nothing.
//
// A top-level window's surface stays rectangular on the host: the region clips what
// the window and its children draw and where the mouse hits, and the host shows the
// surface's pixels outside it as they were.
#include "gdi/region_handle.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {

bool InShape(const Window* w, POINT screen) {
  if (!w->shape) return true;
  const POINT o = WindowOrigin(w);
  return w->shape->Contains(POINT{screen.x - o.x, screen.y - o.y});
}

void SetWindowShape(Window* w, std::unique_ptr<Region> shape, bool redraw) {
  w->shape = std::move(shape);
  RefreshDcs();
  if (!redraw || w->desktop || !VisibleInTree(w)) return;
  // What the old shape hid of the parent and the siblings, or may now hide, is painted
  // again, and the window whole.
  if (!IsTop(w)) InvalidateUncovered(w->parent, w->window, w);
  InvalidateFrame(w);
}

void DropWindowShape(Window* w) {
  w->shape.reset();
  if (w->shape_handle) DeleteObject(w->shape_handle);
  w->shape_handle = nullptr;
}

}  // namespace user

using namespace user;

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  if (w->desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  std::unique_ptr<Region> shape;
  if (hRgn) {
    const gdi::Region* region = gdi::RegionOfHandle(hRgn);
    if (!region) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    shape = std::make_unique<Region>(*region);
  }
  // The old region object goes now; the new one is the window's until it is replaced.
  const HRGN old = w->shape_handle;
  w->shape_handle = hRgn;
  if (old && old != hRgn) DeleteObject(old);
  WindowRef keep(w);
  SetWindowShape(w, std::move(shape), bRedraw != 0);
  // The platform tells the window with a position change that changes nothing else.
  SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bRedraw ? 0 : SWP_NOREDRAW));
  return 1;
}
W32_CATCH_OUT_OF_MEMORY(0)

int GetWindowRgn(HWND hWnd, HRGN hRgn) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return ERROR;
  if (!w->shape) return ERROR;
  if (!gdi::SetRegionOfHandle(hRgn, w->shape->Gdi())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  return w->shape->Type();
}
W32_CATCH_OUT_OF_MEMORY(ERROR)

int GetWindowRgnBox(HWND hWnd, LPRECT lprc) {
  Window* w = CheckWindow(hWnd);
  if (!w || !w->shape) return ERROR;
  if (!lprc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  *lprc = w->shape->Bounds();
  return w->shape->Type();
}
