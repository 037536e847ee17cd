// Scroll-bar functions. For SB_CTL they forward to the scroll-bar control with SBM_*
// messages. For a window's own bars (WS_HSCROLL, WS_VSCROLL) the window system keeps
// the state, shows or hides the bar as the range asks (as the platform does), draws a
// plain bar in the non-client area and tracks clicks on it, sending WM_HSCROLL or
// WM_VSCROLL (lParam 0) to the window.
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

// The press sends its code at once, waits 400 ms for the first repeat, then repeats about every 50
// ms.
constexpr UINT_PTR kRepeatTimer = 0xFFFE;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
// In pixels. Geometry raises a smaller thumb to this length; a track shorter than the thumb gets
// none.
constexpr int kMinThumb = 8;

// Callers check this before using the bar number as an index into the window's scroll states;
// SB_BOTH is refused too.
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
DWORD BarStyle(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Where the parts of a bar lie along its length (window coordinates).
struct BarGeometry {
  RECT rect{};
  bool vertical = false;
  int start = 0;  // first pixel along the bar
  int arrow = 0;  // length of each arrow
  int track_start = 0, track_len = 0;
  int thumb_start = 0, thumb_len = 0;  // thumb_len 0: no thumb
  // When false, the arrows are drawn inactive and PartAt ignores presses.
  bool enabled = false;
};

// A page covering the whole range leaves nothing to scroll: over 0..99 a page of 99 can still move
// by one, a page of 100 cannot.
bool Scrollable(const ScrollBarState& s) {
  return s.max > s.min && (s.page == 0 || s.page <= static_cast<UINT>(s.max - s.min));
}

// The last position still shows a full page: 0..99 with a page of 10 ends at 90. A page of 0 or 1
// leaves max itself reachable.
int MaxPos(const ScrollBarState& s) {
  const int page = s.page > 0 ? static_cast<int>(s.page) - 1 : 0;
  return std::max(s.min, s.max - page);
}

// Painting, hit testing and dragging all take their positions from here, so they agree on where
// the parts lie. Both early returns leave thumb_len at 0.
BarGeometry Geometry(const Window* w, int bar, const NcLayout& l) {
  BarGeometry g;
  g.vertical = bar == SB_VERT;
  g.rect = g.vertical ? l.vscroll : l.hscroll;
  const ScrollBarState& s = w->scroll[bar];
  const int len = g.vertical ? Height(g.rect) : Width(g.rect);
  g.start = g.vertical ? g.rect.top : g.rect.left;
  // On a bar too short for two full arrows, each takes half and the track shrinks to 0 or 1 pixel.
  g.arrow = std::min(kScrollBarSize, len / 2);
  g.track_start = g.start + g.arrow;
  g.track_len = std::max(0, len - 2 * g.arrow);
  g.enabled = Scrollable(s);
  if (!g.enabled) return g;
  const int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
  // The thumb takes the page's share of the track: 100 pixels, range 0..99 and page 10 give 10
  // pixels. Without a page it has a fixed length. The 64-bit product cannot overflow for large
  // ranges.
  int thumb = s.page > 0 ? static_cast<int>(g.track_len * static_cast<int64_t>(s.page) / range) : kScrollBarSize;
  thumb = std::max(thumb, kMinThumb);
  // The bar stays enabled here, so its arrows still work although the track has no thumb to drag.
  if (thumb > g.track_len) return g;
  const int64_t span = static_cast<int64_t>(MaxPos(s)) - s.min;
  // During a drag the thumb is drawn at the tracked position, while pos keeps the value the
  // program last set.
  const int pos = s.tracking ? s.track : s.pos;
  // Scales the position to the pixels the thumb can travel: with 90 free pixels and positions
  // 0..90, position 45 lies 45 pixels into the track. A span of 0 would divide by zero.
  const int offset =
      span > 0 ? static_cast<int>((g.track_len - thumb) * (static_cast<int64_t>(pos) - s.min) / span) : 0;
  g.thumb_start = g.track_start + offset;
  g.thumb_len = thumb;
  return g;
}

RECT Along(const BarGeometry& g, int from, int len) {
  if (g.vertical) return RECT{g.rect.left, from, g.rect.right, from + len};
  return RECT{from, g.rect.top, from + len, g.rect.bottom};
}

void PaintBar(const Window* w, int bar, HDC dc, const NcLayout& l) {
  const BarGeometry g = Geometry(w, bar, l);
  if (RectEmpty(g.rect)) return;
  const UINT inactive = g.enabled ? 0 : DFCS_INACTIVE;
  RECT first = Along(g, g.start, g.arrow);
  RECT last = Along(g, g.track_start + g.track_len, g.arrow);
  DrawFrameControl(dc, &first, DFC_SCROLL, (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &last, DFC_SCROLL, (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  RECT track = Along(g, g.track_start, g.track_len);
  if (!RectEmpty(track)) FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (g.thumb_len > 0) {
    RECT thumb = Along(g, g.thumb_start, g.thumb_len);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

// Paints nothing itself: it marks the non-client area as due, and the drawing follows with the
// window's next paint.
void Redraw(Window* w) {
  if (!VisibleInTree(w) || !HasNonClientPaint(w)) return;
  w->ncpaint = true;
  UpdateNeedsPaint(w);
}

// Shared by the three setters. Range and page are stored before the position is clamped, because
// MaxPos depends on both; the result is the position after clamping.
int SetInfo(Window* w, int bar, const SCROLLINFO& si, BOOL redraw) {
  ScrollBarState& s = w->scroll[bar];
  if (si.fMask & SIF_RANGE) {
    s.min = si.nMin;
    // A reversed range collapses to the single position nMin, which cannot be scrolled.
    s.max = std::max(si.nMin, si.nMax);
  }
  if (si.fMask & SIF_PAGE) s.page = si.nPage;
  const int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
  if (s.page > range) s.page = static_cast<UINT>(range);
  if (si.fMask & SIF_POS) s.pos = si.nPos;
  // Runs even without SIF_POS, so shrinking the range or growing the page can move the position:
  // over 0..99 with page 10, 95 becomes 90.
  s.pos = std::clamp(s.pos, s.min, MaxPos(s));

  // A call that sets just the position, as SetScrollPos makes, neither shows nor hides the bar.
  if (si.fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar shows while there is something to scroll, or stays, disabled, when asked.
    const bool show = Scrollable(s) || (si.fMask & SIF_DISABLENOSCROLL);
    const DWORD bit = BarStyle(bar);
    if (show != ((w->style & bit) != 0)) {
      if (show) w->style |= bit;
      else w->style &= ~bit;
      // The style bit must already be changed, since the frame is laid out again from it. This
      // happens even when redraw is FALSE.
      SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return s.pos;
    }
  }
  if (redraw) Redraw(w);
  return s.pos;
}

// The scroll code for a press at `p` (window coordinates); -1 for the thumb, -2 for
// nothing.
int PartAt(const BarGeometry& g, POINT p) {
  if (!RectContains(g.rect, p) || !g.enabled) return -2;
  const int at = g.vertical ? p.y : p.x;
  if (at < g.track_start) return SB_LINEUP;
  if (at >= g.track_start + g.track_len) return SB_LINEDOWN;
  // Must precede the thumb comparisons: without a thumb, thumb_start is 0 too, and the track would
  // read as a page-down area.
  if (g.thumb_len == 0) return -2;
  if (at < g.thumb_start) return SB_PAGEUP;
  if (at >= g.thumb_start + g.thumb_len) return SB_PAGEDOWN;
  return -1;
}

}  // namespace

void PaintWindowScrollBars(Window* w, HDC windowDc, const NcLayout& layout) {
  PaintBar(w, SB_VERT, windowDc, layout);
  PaintBar(w, SB_HORZ, windowDc, layout);
  if (!RectEmpty(layout.grip)) {
    RECT grip = layout.grip;
    FillRect(windowDc, &grip, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// A modal loop while the button is held, as the platform runs one: arrows and the
// page areas repeat, the thumb follows the pointer with SB_THUMBTRACK and ends with
// SB_THUMBPOSITION; SB_ENDSCROLL closes every press.
void TrackWindowScrollBar(Window* w, int hit, POINT screen) {
  const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  const UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  WindowRef keep(w);
  const POINT o = WindowOrigin(w);
  const BarGeometry g = Geometry(w, bar, LayoutOf(w));
  const int part = PartAt(g, POINT{screen.x - o.x, screen.y - o.y});
  if (part == -2) return;
  // Distance from the thumb's leading edge to the pointer, kept through the drag so that the thumb
  // does not jump under the pointer at the first move.
  const int grab = (bar == SB_VERT ? screen.y - o.y : screen.x - o.x) - g.thumb_start;

  SetCapture(w->handle);
  // This reference lives inside the window, which a sent message may destroy; hence the
  // keep.alive() checks before it is used again.
  ScrollBarState& s = w->scroll[bar];
  if (part >= 0) {
    Send(w, msg, static_cast<WPARAM>(part), 0);
    if (keep.alive()) SetSystemTimer(w->handle, kRepeatTimer, kFirstRepeatMs);
  } else {
    s.tracking = true;
    s.track = s.pos;
  }
  MSG m;
  // Losing the capture ends the tracking as a button release does, and the closing messages below
  // are still sent.
  while (keep.alive() && Sys().capture == w) {
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      // The quit message was taken by this inner loop, so it is posted again, with its exit code,
      // for the program's own loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (!keep.alive()) break;
    if (m.hwnd == w->handle && m.message == WM_LBUTTONUP) break;
    if (m.hwnd == w->handle && m.message == WM_MOUSEMOVE && part == -1) {
      const NcLayout l = LayoutOf(w);
      // Measured again on each move, because the window's handler may have changed the range, page
      // or size.
      const BarGeometry now = Geometry(w, bar, l);
      const POINT wo = WindowOrigin(w);
      const POINT c = ClientOrigin(w);
      // Mouse messages carry client coordinates; adding the client origin and subtracting the
      // window origin gives the window coordinates BarGeometry uses.
      const int at = (bar == SB_VERT ? GET_Y_LPARAM(m.lParam) + c.y - wo.y : GET_X_LPARAM(m.lParam) + c.x - wo.x);
      const int room = now.track_len - now.thumb_len;
      const int64_t span = static_cast<int64_t>(MaxPos(s)) - s.min;
      int pos = s.min;
      // The reverse of the scaling in Geometry: 30 pixels into 90 free ones, with a span of 180,
      // gives min + 60. Beyond either end the clamp holds the thumb there.
      if (room > 0)
        pos = s.min + static_cast<int>(std::clamp<int64_t>((at - grab - now.track_start) * span / room, 0, span));
      if (pos != s.track) {
        // Stored before the message goes out, so a handler can read the full value through
        // SIF_TRACKPOS. The message has room for just 16 bits: 70000 arrives as 4464.
        s.track = pos;
        Redraw(w);
        Send(w, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
      }
      continue;
    }
    if (m.message == kWmSysTimer && m.hwnd == w->handle && m.wParam == kRepeatTimer) {
      const POINT p = CursorPos();
      const POINT wo = WindowOrigin(w);
      // Repeats pause while the pointer is off the pressed part, including when the thumb has
      // reached it in a page area. The timer keeps running, so they resume on return.
      if (PartAt(Geometry(w, bar, LayoutOf(w)), POINT{p.x - wo.x, p.y - wo.y}) == part) {
        Send(w, msg, static_cast<WPARAM>(part), 0);
      }
      if (keep.alive()) SetSystemTimer(w->handle, kRepeatTimer, kRepeatMs);
      continue;
    }
    // Input belongs to the tracking while it lasts; everything else goes on as usual.
    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
        (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  if (!keep.alive()) return;
  KillSystemTimer(w->handle, kRepeatTimer);
  if (Sys().capture == w) ReleaseCapture();
  if (part == -1) {
    // From here Geometry uses pos again. The redraw waits until after the message, so the thumb
    // appears wherever the handler put it, or back at the old position.
    s.tracking = false;
    Send(w, msg, MAKEWPARAM(SB_THUMBPOSITION, s.track), 0);
    if (!keep.alive()) return;
    Redraw(w);
  }
  Send(w, msg, SB_ENDSCROLL, 0);
}

}  // namespace user

using namespace user;

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) try {
  if (nBar == SB_CTL)
    return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi)));
  Window* w = CheckWindow(hwnd);
  if (!w) return 0;
  // Two sizes are accepted: the full structure and the older one without the trailing nTrackPos.
  if (!ValidBar(nBar) || !lpsi ||
      (lpsi->cbSize != sizeof(SCROLLINFO) && lpsi->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SetInfo(w, nBar, *lpsi, redraw);
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (nBar == SB_CTL)
    return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
  Window* w = CheckWindow(hwnd);
  if (!w) return FALSE;
  if (!ValidBar(nBar) || !lpsi ||
      (lpsi->cbSize != sizeof(SCROLLINFO) && lpsi->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ScrollBarState& s = w->scroll[nBar];
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = s.min;
    lpsi->nMax = s.max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s.page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = s.pos;
  // The shorter structure ends before nTrackPos, so writing it there would overrun the caller's
  // memory.
  if ((lpsi->fMask & SIF_TRACKPOS) && lpsi->cbSize == sizeof(SCROLLINFO))
    lpsi->nTrackPos = s.tracking ? s.track : s.pos;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) try {
  if (nBar == SB_CTL) return static_cast<int>(SendMessageA(hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  if (!ValidBar(nBar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Read before SetInfo overwrites it. A result of 0 can also mean failure.
  const int old = w->scroll[nBar].pos;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
  SetInfo(w, nBar, si, bRedraw);
  return old;
}
W32_CATCH_OUT_OF_MEMORY(0)

int GetScrollPos(HWND hWnd, int nBar) {
  if (nBar == SB_CTL) return static_cast<int>(SendMessageA(hWnd, SBM_GETPOS, 0, 0));
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  if (!ValidBar(nBar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return w->scroll[nBar].pos;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) try {
  if (nBar == SB_CTL) {
    SendMessageA(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
    return TRUE;
  }
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  // The difference is taken in 64 bits: -2000000000 to 2000000000 spans 4000000000 and is refused,
  // which keeps max - min within an int.
  if (!ValidBar(nBar) || static_cast<int64_t>(nMaxPos) - nMinPos > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The old page is kept but trimmed: a page of 50 over a new range 0..9 becomes 10, the position
  // becomes 0 and the bar is hidden.
  SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetInfo(w, nBar, si, bRedraw);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  // Checked ahead of the SB_CTL branch, so a control is not sent null pointers either.
  if (!lpMinPos || !lpMaxPos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (nBar == SB_CTL) {
    SendMessageA(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
    return TRUE;
  }
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  if (!ValidBar(nBar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpMinPos = w->scroll[nBar].min;
  *lpMaxPos = w->scroll[nBar].max;
  return TRUE;
}
