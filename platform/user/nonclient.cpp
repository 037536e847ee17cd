// The non-client area: its layout from the styles, the default WM_NCCALCSIZE and
// WM_NCHITTEST, and WM_NCPAINT of what the window system draws itself.
//
// From the outside in: the frame (sizing 4, fixed 3 or border 1), the caption, the menu
// bar, the client edge, the scroll bars, then the client area. For top-level windows
// with a caption the host's window manager draws the frame and the caption; everything
// inside them lives in the window's surface and is painted here. A top-level window
// without a caption (a popup) gets no frame from the host: its surface is the whole
// window, frame included. Child windows get all of it painted here, in their parent's
// surface.
#include <algorithm>
#include <cstdint>

#include "user/window_system.h"

namespace user {
namespace {

int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return kSizingFrameWidth;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return kFixedFrameWidth;
  if (style & WS_BORDER) return kBorderWidth;
  return 0;
}

RECT Normalized(RECT r) {
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// A band of `size` taken from the top of `r`, shortened where `r` is too small.
RECT TakeTop(RECT& r, int size) {
  RECT band{r.left, r.top, r.right, std::min(r.top + size, std::max(r.top, r.bottom))};
  r.top = band.bottom;
  return Normalized(band);
}

}  // namespace

NcLayout ComputeLayout(DWORD style, DWORD exStyle, bool menu, bool top, int width, int height) {
  NcLayout l;
  RECT r{0, 0, std::max(width, 0), std::max(height, 0)};
  l.surface = r;
  l.frame = FrameWidth(style, exStyle);
  r = Normalized(RECT{r.left + l.frame, r.top + l.frame, r.right - l.frame, r.bottom - l.frame});
  if ((style & WS_CAPTION) == WS_CAPTION) {
    l.caption = TakeTop(r, kCaptionHeight);
    if (top) l.surface = r;
  }
  if (menu && top) l.menu = TakeTop(r, kMenuHeight);
  l.edge = ((exStyle & WS_EX_CLIENTEDGE) ? kEdgeWidth : 0) + ((exStyle & WS_EX_STATICEDGE) ? kBorderWidth : 0);
  r = Normalized(RECT{r.left + l.edge, r.top + l.edge, r.right - l.edge, r.bottom - l.edge});
  if (style & WS_VSCROLL) {
    l.vscroll = Normalized(RECT{std::max(r.left, r.right - kScrollBarSize), r.top, r.right, r.bottom});
    r.right = l.vscroll.left;
  }
  if (style & WS_HSCROLL) {
    l.hscroll = Normalized(RECT{r.left, std::max(r.top, r.bottom - kScrollBarSize), r.right, r.bottom});
    r.bottom = l.hscroll.top;
    if (style & WS_VSCROLL) {
      l.grip = RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
      l.vscroll.bottom = l.hscroll.top;
    }
  }
  l.client = Normalized(r);
  return l;
}

bool HasMenuBar(const Window* w) { return IsTop(w) && w->id != 0; }

NcLayout LayoutOf(const Window* w) {
  return ComputeLayout(w->frame_style, w->frame_ex_style, w->frame_menu, IsTop(w), Width(w->window), Height(w->window));
}

bool HasNonClientPaint(const Window* w) {
  if (w->desktop) return false;
  const RECT client = OffsetRectBy(w->client, -w->window.left, -w->window.top);
  const RECT outer = LayoutOf(w).surface;
  return client.left != outer.left || client.top != outer.top || client.right != outer.right ||
         client.bottom != outer.bottom;
}

LRESULT DefNcCalcSize(Window* w, WPARAM wparam, LPARAM lparam) {
  RECT* r = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0] : reinterpret_cast<RECT*>(lparam);
  if (!r) return 0;
  if (w->state == ShowState::Minimized && IsTop(w)) {
    *r = RECT{r->left, r->top, r->left, r->top};
    return 0;
  }
  // The rectangle may come from anywhere (a program sends the message too).
  const RECT window = BoundRect(*r);
  const NcLayout l = ComputeLayout(w->style, w->ex_style, HasMenuBar(w), IsTop(w), Width(window), Height(window));
  *r = OffsetRectBy(l.client, window.left, window.top);
  return 0;
}

LRESULT DefNcHitTest(Window* w, POINT screen) {
  const POINT o = WindowOrigin(w);
  const POINT p{screen.x - o.x, screen.y - o.y};
  if (!RectContains(RECT{0, 0, Width(w->window), Height(w->window)}, p)) return HTNOWHERE;
  if (RectContains(OffsetRectBy(w->client, -w->window.left, -w->window.top), p)) return HTCLIENT;
  const NcLayout l = LayoutOf(w);
  if (RectContains(l.vscroll, p)) return HTVSCROLL;
  if (RectContains(l.hscroll, p)) return HTHSCROLL;
  if (RectContains(l.grip, p)) return HTNOWHERE;
  if (RectContains(l.menu, p)) return HTMENU;
  if (RectContains(l.caption, p)) {
    if ((w->style & WS_SYSMENU) && p.x >= l.caption.right - Height(l.caption)) return HTCLOSE;
    return HTCAPTION;
  }
  return HTBORDER;
}

int HitTestWindow(Window* w, POINT screen) {
  return static_cast<int>(Send(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

void DefNcPaint(Window* w) {
  if (!VisibleInTree(w) || !HasNonClientPaint(w)) return;
  HDC dc = AcquireDc(w, DcRecord::Kind::Window, nullptr);
  if (!dc) return;
  const NcLayout l = LayoutOf(w);
  const RECT client = OffsetRectBy(w->client, -w->window.left, -w->window.top);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);

  RECT r{0, 0, Width(w->window), Height(w->window)};
  const bool hostFrame = IsTop(w) && !RectEmpty(l.caption);
  if (!hostFrame) {
    // The frame of a child: a raised edge with the face inside for sizing and fixed
    // frames, a black line for a plain border.
    if (l.frame >= kFixedFrameWidth) {
      RECT edge = r;
      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
      RECT inner{r.left + l.frame, r.top + l.frame, r.right - l.frame, r.bottom - l.frame};
      HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
      RECT bands[4] = {{edge.left, edge.top, edge.right, inner.top},
                       {edge.left, inner.bottom, edge.right, edge.bottom},
                       {edge.left, inner.top, inner.left, inner.bottom},
                       {inner.right, inner.top, edge.right, inner.bottom}};
      for (RECT& band : bands) {
        if (!RectEmpty(band)) FillRect(dc, &band, face);
      }
    } else if (l.frame == kBorderWidth) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!RectEmpty(l.caption)) {
      RECT cap = l.caption;
      FillRect(dc, &cap, GetSysColorBrush(COLOR_ACTIVECAPTION));
      if (!w->text.empty()) {
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT text = cap;
        text.left += 2;
        DrawTextA(dc, w->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
      }
    }
  }
  if (!RectEmpty(l.menu)) PaintMenuBarInternal(w, dc, l);
  if (l.edge > 0) {
    const RECT inside{r.left + l.frame, RectEmpty(l.caption) ? r.top + l.frame : l.caption.bottom, r.right - l.frame,
                      r.bottom - l.frame};
    RECT edge{inside.left, RectEmpty(l.menu) ? inside.top : l.menu.bottom, inside.right, inside.bottom};
    if (w->frame_ex_style & WS_EX_CLIENTEDGE) DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->frame_ex_style & WS_EX_STATICEDGE) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  if (!RectEmpty(l.vscroll) || !RectEmpty(l.hscroll)) PaintWindowScrollBars(w, dc, l);
  ReleaseDcInternal(dc);
}

}  // namespace user

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The layout of a large window gives the thickness of each side; scroll bars are not
  // part of the adjustment, as on the platform.
  const DWORD style = dwStyle & ~(WS_VSCROLL | WS_HSCROLL);
  const bool top = !(dwStyle & WS_CHILD);
  const user::NcLayout l = user::ComputeLayout(style, dwExStyle, bMenu && top, top, 4096, 4096);
  // Saturating: a rectangle at the ends of the range stays at them.
  const auto grow = [](LONG v, int by) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
  };
  lpRect->left = grow(lpRect->left, -l.client.left);
  lpRect->top = grow(lpRect->top, -l.client.top);
  lpRect->right = grow(lpRect->right, 4096 - l.client.right);
  lpRect->bottom = grow(lpRect->bottom, 4096 - l.client.bottom);
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
