// Scrolling the pixels of a window or a DC: ScrollWindowEx, ScrollWindow, ScrollDC.
//
// The bits inside the scroll rectangle (and the clip rectangle) move by (dx, dy) and
// land only inside the clip rectangle, which is the scroll rectangle when none is
// given. What the move leaves without valid bits is the update region it reports:
// the strip it uncovered, and every place whose source was hidden (under a sibling,
// a WS_CLIPCHILDREN child, outside the surface) or itself still to be painted. The
// window's pending update region inside the scrolled area moves with the bits.
#include "gdi/region_handle.h"
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// What of w's client area its client DC can draw, in client coordinates.
Region VisibleClient(Window* w) {
  Region visible = VisibleRegion(w, false);
  if (visible.Empty()) return visible;
  const POINT so = SurfaceOrigin(TopLevelOf(w));
  const POINT co = ClientOrigin(w);
  visible.Offset(so.x - co.x, so.y - co.y);
  return visible;
}

void MoveChildren(Window* w, int dx, int dy, const RECT& scroll, bool all) {
  std::vector<Window*> list = w->children;
  std::vector<std::unique_ptr<WindowRef>> refs;
  for (Window* child : list) refs.push_back(std::make_unique<WindowRef>(child));
  for (Window* child : list) {
    if (child->destroyed || child->parent != w) continue;
    if (!all && RectEmpty(IntersectRects(child->window, scroll))) continue;
    SetWindowPosInternal(child, nullptr, child->window.left + dx, child->window.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!child->destroyed) InvalidateFrame(child);
  }
}

}  // namespace
}  // namespace user

using namespace user;

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return ERROR;
  if (hrgnUpdate && !gdi::RegionOfHandle(hrgnUpdate)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  dx = BoundPosition(dx);
  dy = BoundPosition(dy);
  const RECT client = ClientRectIn(w);
  const RECT scroll = prcScroll ? IntersectRects(*prcScroll, client) : client;
  const RECT clip = prcClip ? IntersectRects(*prcClip, client) : scroll;
  const RECT src = IntersectRects(scroll, clip);
  const RECT dst = IntersectRects(OffsetRectBy(src, dx, dy), clip);

  Region uncovered;
  if (!w->desktop && VisibleInTree(w)) {
    const Region visible = VisibleClient(w);
    // Valid bits: visible at the source and not waiting for a paint; they count only
    // where the destination is visible too.
    Region valid = visible;
    valid.Intersect(src);
    valid.Subtract(w->update);
    valid.Offset(dx, dy);
    valid.Intersect(dst);
    valid.Intersect(visible);

    CaretHideForPaint(w);
    if (!RectEmpty(dst) && (dx || dy)) {
      if (HDC dc = AcquireDc(w, DcRecord::Kind::Client, nullptr)) {
        BitBlt(dc, dst.left, dst.top, Width(dst), Height(dst), dc, dst.left - dx, dst.top - dy, SRCCOPY);
        ReleaseDcInternal(dc);
      }
    }
    CaretShowAfterPaint(w);
    // Without WS_CLIPCHILDREN the bits landed on the children too.
    if (!(w->style & WS_CLIPCHILDREN) && !RectEmpty(dst) && (dx || dy)) InvalidateChildrenUnder(w, dst);

    uncovered.Add(src);
    uncovered.Add(dst);
    uncovered.Subtract(valid);

    // The pending update region inside the scrolled area moves with its bits.
    Region moved = w->update;
    moved.Intersect(src);
    if (!moved.Empty()) {
      w->update.Subtract(src);
      moved.Offset(dx, dy);
      moved.Intersect(clip);
      w->update.Add(moved);
      UpdateNeedsPaint(w);
    }
  }

  if (flags & SW_SCROLLCHILDREN) {
    WindowRef keep(w);
    MoveChildren(w, dx, dy, scroll, prcScroll == nullptr);
    if (!keep.alive()) return ERROR;
  }
  if (flags & SW_INVALIDATE) {
    for (const RECT& r : uncovered.Rects()) Invalidate(w, &r, (flags & SW_ERASE) != 0, Children::Default);
  }
  if (prcUpdate) *prcUpdate = uncovered.Bounds();
  if (hrgnUpdate) gdi::SetRegionOfHandle(hrgnUpdate, uncovered.Gdi());
  return uncovered.Type();
}
W32_CATCH_OUT_OF_MEMORY(ERROR)

// The children move only when the whole client area scrolls.
BOOL ScrollWindow(HWND hWnd, int xAmount, int yAmount, const RECT* lpRect, const RECT* lpClipRect) {
  const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hWnd, xAmount, yAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}

// In the DC's logical coordinates; without a scroll rectangle, what the DC can draw.
BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate) try {
  if (hrgnUpdate && !gdi::RegionOfHandle(hrgnUpdate)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RECT box{};
  if (GetClipBox(hDC, &box) == ERROR) return FALSE;
  dx = BoundPosition(dx);
  dy = BoundPosition(dy);
  // Bounded first, so that moving them cannot overflow.
  const RECT scroll = BoundRect(lprcScroll ? *lprcScroll : box);
  const RECT clip = IntersectRects(lprcClip ? BoundRect(*lprcClip) : scroll, BoundRect(box));
  const RECT src = IntersectRects(scroll, clip);
  const RECT dst = IntersectRects(OffsetRectBy(src, dx, dy), clip);
  if (!RectEmpty(dst) && (dx || dy) &&
      !BitBlt(hDC, dst.left, dst.top, Width(dst), Height(dst), hDC, dst.left - dx, dst.top - dy, SRCCOPY)) {
    return FALSE;
  }
  Region uncovered(src);
  uncovered.Subtract(dst);
  if (lprcUpdate) *lprcUpdate = uncovered.Bounds();
  if (hrgnUpdate) gdi::SetRegionOfHandle(hrgnUpdate, uncovered.Gdi());
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
