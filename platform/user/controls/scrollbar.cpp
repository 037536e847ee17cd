// The "SCROLLBAR" class: a horizontal (SBS_HORZ) or vertical (SBS_VERT) bar with two
// arrows, the page areas between them and a thumb.
//
// The bar only reports what the user does; the position is the parent's to set. A
// press on an arrow or a page area sends SB_LINE* or SB_PAGE* at once and again while
// the button is held over the same part (auto-repeat through a timer); dragging the
// thumb sends SB_THUMBTRACK with each new position and, on release, SB_THUMBPOSITION
// with the final one; every press ends with SB_ENDSCROLL. The thumb follows the
// pointer only while it is dragged: afterwards it shows the position that SBM_SETPOS
// last gave, so a parent that does not take the new position sees the thumb go back.
// WM_HSCROLL or WM_VSCROLL goes to the parent, the position in the high word and the
// bar in lParam. With the focus, the arrow keys, Page Up/Down, Home and End act too.
//
// Choices where the platform leaves room: the first repeat comes 250 ms after the
// press, the next ones every 50 ms; a thumb dragged more than three bar widths away
// across the bar goes back to where the drag began; the thumb is at least 8 pixels
// long; a range given with its maximum below its minimum is taken as an empty one.
#include <algorithm>

#include "user/controls/controls.h"
#include "user/controls/std_controls.h"

namespace user::controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 250;
constexpr UINT kRepeatMs = 50;
constexpr int kMinThumb = 8;
constexpr int kSnapBackWidths = 3;

enum class Part : uint8_t { None, ArrowUp, PageUp, Thumb, PageDown, ArrowDown };

class ScrollBar final : public w32x::ControlState {
 public:
  ScrollBar(HWND window, DWORD style) : ControlState(window), vertical_(style & SBS_VERT) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void EndTracking();

 private:
  // The bar along its own axis: where the arrows end and how long the track is.
  struct Metrics {
    int length = 0;     // along the bar
    int thickness = 0;  // across it
    int arrow = 0;
    int track = 0;     // between the arrows
    int thumb = 0;     // 0: no thumb
    int thumb_at = 0;  // where the thumb starts
  };
  Metrics Measure(int shownPos) const;
  int MaxPos() const { return std::max(min_, max_ - std::max(0, static_cast<int>(page_) - 1)); }
  int Clamp(int pos) const { return std::clamp(pos, min_, MaxPos()); }
  int Along(POINT p) const { return vertical_ ? p.y : p.x; }
  int Across(POINT p) const { return vertical_ ? p.x : p.y; }
  RECT PartRect(const Metrics& m, int from, int to) const;
  Part HitTest(POINT p) const;
  int ShownPos() const { return tracking_thumb_ ? track_pos_ : pos_; }
  void Redraw() { InvalidateRect(window(), nullptr, FALSE); }

  bool Send(int code, int pos = 0);
  bool Act(Part part);
  void OnButtonDown(POINT p);
  void OnMouseMove(POINT p);
  void OnButtonUp();
  void OnKey(UINT vk, bool down);
  void UpdateCaret();

  LRESULT SetScrollInfoMsg(const SCROLLINFO* info, bool redraw);
  LRESULT GetScrollInfoMsg(SCROLLINFO* info) const;
  LRESULT SetPos(int pos, bool redraw);
  LRESULT SetRange(int min, int max, bool redraw);

  void Paint();

  bool vertical_;
  // A new scroll bar control has an empty range, unlike a window's own scroll bars.
  int min_ = 0;
  int max_ = 0;
  UINT page_ = 0;
  int pos_ = 0;
  int track_pos_ = 0;
  UINT disabled_arrows_ = ESB_ENABLE_BOTH;
  Part pressed_ = Part::None;
  bool over_pressed_ = false;  // the pointer is over the pressed part
  bool tracking_thumb_ = false;
  int drag_offset_ = 0;  // where in the thumb the pointer took it
  int drag_start_pos_ = 0;
  bool focused_ = false;
};

// ---------------------------------------------------------------------------
// Geometry

ScrollBar::Metrics ScrollBar::Measure(int shownPos) const {
  RECT client;
  GetClientRect(window(), &client);
  Metrics m;
  m.length = vertical_ ? client.bottom : client.right;
  m.thickness = vertical_ ? client.right : client.bottom;
  m.arrow = std::min(m.thickness, m.length / 2);
  m.track = std::max(0, m.length - 2 * m.arrow);
  const bool disabled = StyleOf(window()) & WS_DISABLED;
  const long range = static_cast<long>(max_) - min_ + 1;
  if (disabled || max_ <= min_ || (page_ > 0 && static_cast<long>(page_) >= range)) return m;
  int thumb = m.thickness;
  if (page_ > 0) thumb = static_cast<int>(static_cast<long long>(m.track) * page_ / range);
  thumb = std::max(thumb, kMinThumb);
  if (thumb > m.track) return m;
  m.thumb = thumb;
  const long span = static_cast<long>(MaxPos()) - min_;
  const long travel = m.track - thumb;
  m.thumb_at = m.arrow + (span > 0 ? static_cast<int>(travel * (Clamp(shownPos) - min_) / span) : 0);
  return m;
}

RECT ScrollBar::PartRect(const Metrics& m, int from, int to) const {
  return vertical_ ? RECT{0, from, m.thickness, to} : RECT{from, 0, to, m.thickness};
}

Part ScrollBar::HitTest(POINT p) const {
  const Metrics m = Measure(ShownPos());
  const int c = Along(p);
  if (Across(p) < 0 || Across(p) >= m.thickness || c < 0 || c >= m.length) return Part::None;
  if (c < m.arrow) return Part::ArrowUp;
  if (c >= m.length - m.arrow) return Part::ArrowDown;
  if (m.thumb == 0) return Part::None;
  if (c < m.thumb_at) return Part::PageUp;
  if (c >= m.thumb_at + m.thumb) return Part::PageDown;
  return Part::Thumb;
}

// ---------------------------------------------------------------------------
// Notifications and the mouse

bool ScrollBar::Send(int code, int pos) {
  const HWND parent = GetParent(window());
  if (!parent) return true;
  SendMessageA(parent, vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(window()));
  return Alive();
}

bool ScrollBar::Act(Part part) {
  switch (part) {
    case Part::ArrowUp:
      return (disabled_arrows_ & ESB_DISABLE_LTUP) ? true : Send(SB_LINEUP);
    case Part::ArrowDown:
      return (disabled_arrows_ & ESB_DISABLE_RTDN) ? true : Send(SB_LINEDOWN);
    case Part::PageUp:
      return Send(SB_PAGEUP);
    case Part::PageDown:
      return Send(SB_PAGEDOWN);
    default:
      return true;
  }
}

void ScrollBar::OnButtonDown(POINT p) {
  const Part part = HitTest(p);
  if (part == Part::None) return;
  if ((StyleOf(window()) & WS_TABSTOP) && GetFocus() != window()) {
    SetFocus(window());
    if (!Alive()) return;
  }
  pressed_ = part;
  over_pressed_ = true;
  // Taking the capture tells the window that had it, which may destroy us.
  SetCapture(window());
  if (!Alive()) return;
  if (part == Part::Thumb) {
    const Metrics m = Measure(pos_);
    tracking_thumb_ = true;
    track_pos_ = drag_start_pos_ = pos_;
    drag_offset_ = Along(p) - m.thumb_at;
    Redraw();
    return;
  }
  Redraw();
  if (!Act(part)) return;
  SetTimer(window(), kRepeatTimer, kFirstRepeatMs, nullptr);
}

void ScrollBar::OnMouseMove(POINT p) {
  if (pressed_ == Part::None) return;
  if (!tracking_thumb_) {
    const bool over = HitTest(p) == pressed_;
    if (over != over_pressed_) {
      over_pressed_ = over;
      Redraw();
    }
    return;
  }
  const Metrics m = Measure(drag_start_pos_);
  int pos = drag_start_pos_;
  const int away = std::max(-Across(p), Across(p) - m.thickness);
  if (away <= kSnapBackWidths * m.thickness && m.thumb > 0) {
    const int travel = m.track - m.thumb;
    const int at = std::clamp(Along(p) - drag_offset_ - m.arrow, 0, travel);
    const long span = static_cast<long>(MaxPos()) - min_;
    pos = travel > 0 ? min_ + static_cast<int>((static_cast<long long>(at) * span + travel / 2) / travel) : min_;
  }
  if (pos == track_pos_) return;
  track_pos_ = pos;
  Redraw();
  UpdateCaret();
  Send(SB_THUMBTRACK, pos);
}

void ScrollBar::OnButtonUp() {
  if (pressed_ == Part::None) return;
  const bool thumb = tracking_thumb_;
  const int finalPos = track_pos_;
  EndTracking();
  if (thumb && !Send(SB_THUMBPOSITION, finalPos)) return;
  Send(SB_ENDSCROLL);
}

void ScrollBar::EndTracking() {
  if (pressed_ == Part::None) return;
  pressed_ = Part::None;
  tracking_thumb_ = false;
  KillTimer(window(), kRepeatTimer);
  if (GetCapture() == window()) ReleaseCapture();
  Redraw();
  UpdateCaret();
}

void ScrollBar::OnKey(UINT vk, bool down) {
  int code;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    default:
      return;
  }
  Send(down ? code : SB_ENDSCROLL);
}

// A focused bar shows a blinking thumb: the caret covers it.
void ScrollBar::UpdateCaret() {
  if (!focused_) return;
  const Metrics m = Measure(ShownPos());
  const RECT r = m.thumb ? PartRect(m, m.thumb_at, m.thumb_at + m.thumb) : RECT{};
  DestroyCaret();
  if (r.right - r.left <= 2 || r.bottom - r.top <= 2) return;
  CreateCaret(window(), nullptr, r.right - r.left - 2, r.bottom - r.top - 2);
  SetCaretPos(r.left + 1, r.top + 1);
  ShowCaret(window());
}

// ---------------------------------------------------------------------------
// Range and position

LRESULT ScrollBar::SetPos(int pos, bool redraw) {
  const int previous = pos_;
  pos_ = Clamp(pos);
  if (redraw) {
    Redraw();
    UpdateCaret();
  }
  return previous;
}

LRESULT ScrollBar::SetRange(int min, int max, bool redraw) {
  const int previous = pos_;
  min_ = min;
  max_ = std::max(min, max);
  pos_ = Clamp(pos_);
  if (redraw) {
    Redraw();
    UpdateCaret();
  }
  return pos_ != previous ? previous : 0;
}

LRESULT ScrollBar::SetScrollInfoMsg(const SCROLLINFO* info, bool redraw) {
  if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != offsetof(SCROLLINFO, nTrackPos))) return pos_;
  if (info->fMask & SIF_RANGE) {
    min_ = info->nMin;
    max_ = std::max(info->nMin, info->nMax);
  }
  const UINT range = static_cast<UINT>(static_cast<long>(max_) - min_ + 1);
  if (info->fMask & SIF_PAGE) page_ = std::min(info->nPage, range);
  page_ = std::min(page_, range);
  if (info->fMask & SIF_POS) pos_ = info->nPos;
  pos_ = Clamp(pos_);
  if (redraw) {
    Redraw();
    UpdateCaret();
  }
  return pos_;
}

LRESULT ScrollBar::GetScrollInfoMsg(SCROLLINFO* info) const {
  if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != offsetof(SCROLLINFO, nTrackPos))) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = min_;
    info->nMax = max_;
  }
  if (info->fMask & SIF_PAGE) info->nPage = page_;
  if (info->fMask & SIF_POS) info->nPos = pos_;
  if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO)) info->nTrackPos = ShownPos();
  return TRUE;
}

// ---------------------------------------------------------------------------
// Painting

void ScrollBar::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window(), &ps);
  if (!dc) return;
  const Metrics m = Measure(ShownPos());
  const bool disabled = StyleOf(window()) & WS_DISABLED;
  const auto pushed = [this](Part part) { return pressed_ == part && over_pressed_; };

  RECT up = PartRect(m, 0, m.arrow);
  RECT down = PartRect(m, m.length - m.arrow, m.length);
  const UINT upKind = vertical_ ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
  const UINT downKind = vertical_ ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  const bool upOff = disabled || (disabled_arrows_ & ESB_DISABLE_LTUP);
  const bool downOff = disabled || (disabled_arrows_ & ESB_DISABLE_RTDN);
  DrawFrameControl(dc, &up, DFC_SCROLL,
                   upKind | (upOff ? DFCS_INACTIVE : 0) | (pushed(Part::ArrowUp) ? DFCS_PUSHED : 0));
  DrawFrameControl(dc, &down, DFC_SCROLL,
                   downKind | (downOff ? DFCS_INACTIVE : 0) | (pushed(Part::ArrowDown) ? DFCS_PUSHED : 0));

  const HBRUSH track = FieldColors(window(), dc, WM_CTLCOLORSCROLLBAR);
  // The parent may destroy the scroll bar while it answers; the paint DC goes
  // with the window.
  if (!Alive()) return;
  const int trackEnd = m.arrow + m.track;
  if (m.thumb == 0) {
    const RECT r = PartRect(m, m.arrow, trackEnd);
    FillRect(dc, &r, track);
  } else {
    const RECT before = PartRect(m, m.arrow, m.thumb_at);
    const RECT after = PartRect(m, m.thumb_at + m.thumb, trackEnd);
    FillRect(dc, &before, track);
    FillRect(dc, &after, track);
    // A page area held down shows inverted.
    if (pushed(Part::PageUp)) InvertRect(dc, &before);
    if (pushed(Part::PageDown)) InvertRect(dc, &after);
    RECT thumb = PartRect(m, m.thumb_at, m.thumb_at + m.thumb);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  EndPaint(window(), &ps);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT ScrollBar::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_NCDESTROY:
      EndTracking();
      return DefWindowProcA(window(), message, wparam, lparam);
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SIZE:
    case WM_ENABLE:
      Redraw();
      UpdateCaret();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(p);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(p);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != window() && pressed_ != Part::None) {
        pressed_ = Part::None;
        tracking_thumb_ = false;
        KillTimer(window(), kRepeatTimer);
        Redraw();
        Send(SB_ENDSCROLL);
      }
      return 0;
    case WM_TIMER:
      if (wparam != kRepeatTimer) return 0;
      if (pressed_ == Part::None || tracking_thumb_) {
        KillTimer(window(), kRepeatTimer);
        return 0;
      }
      SetTimer(window(), kRepeatTimer, kRepeatMs, nullptr);
      {
        // Repeat only while the pointer stays on the part that was pressed.
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(window(), &cursor);
        over_pressed_ = HitTest(cursor) == pressed_;
        if (over_pressed_) Act(pressed_);
      }
      return 0;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wparam), true);
      return 0;
    case WM_KEYUP:
      OnKey(static_cast<UINT>(wparam), false);
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      UpdateCaret();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case SBM_SETPOS:
      return SetPos(static_cast<int>(static_cast<int32_t>(wparam)), lparam != 0);
    case SBM_GETPOS:
      return pos_;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      return SetRange(static_cast<int>(static_cast<int32_t>(wparam)), static_cast<int>(static_cast<int32_t>(lparam)),
                      message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
      if (auto* out = reinterpret_cast<int*>(wparam)) *out = min_;
      if (auto* out = reinterpret_cast<int*>(lparam)) *out = max_;
      return 0;
    case SBM_SETSCROLLINFO:
      return SetScrollInfoMsg(reinterpret_cast<const SCROLLINFO*>(lparam), wparam != 0);
    case SBM_GETSCROLLINFO:
      return GetScrollInfoMsg(reinterpret_cast<SCROLLINFO*>(lparam));
    case SBM_ENABLE_ARROWS: {
      // FALSE when the arrows already are as asked.
      const UINT disabled = static_cast<UINT>(wparam) & ESB_DISABLE_BOTH;
      if (disabled == disabled_arrows_) return FALSE;
      disabled_arrows_ = disabled;
      Redraw();
      return TRUE;
    }
    default:
      return DefWindowProcA(window(), message, wparam, lparam);
  }
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return w32x::RunControl<ScrollBar>(window, message, wparam, lparam, [&](const CREATESTRUCTA* create) {
    return new (std::nothrow) ScrollBar(window, CreatedStyle(create));
  });
}

}  // namespace

void RegisterScrollBarClass() {
  RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
}

}  // namespace user::controls
