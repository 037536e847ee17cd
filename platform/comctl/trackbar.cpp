// The trackbar ("msctls_trackbar32"): a thumb that slides along a sunken channel over
// a range of positions, with tick marks beside it.
//
// Dragging the thumb reports TB_THUMBTRACK on every change of position, then
// TB_THUMBPOSITION and TB_ENDTRACK when the button goes up; a press on the channel
// beside the thumb pages toward the press (TB_PAGEUP, TB_PAGEDOWN), repeating while
// the button is held; the arrow, page, Home and End keys move by a line, a page or to
// an end. Each report is a WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent with the
// code in the low word, the position in the high word for the two thumb codes, and
// the trackbar as lParam. Moves that change nothing report nothing but the closing
// TB_ENDTRACK.
//
// The geometry is worked out along the channel ("along") and across it ("across");
// a vertical trackbar is the horizontal one turned, its minimum at the top.
#include <set>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kMargin = 8;  // channel ends from the control's ends
constexpr int kEdge = 4;    // thumb from the control's side
constexpr int kTickLength = 3;
constexpr int kTickGap = 2;  // between thumb and ticks
constexpr int kChannelWidth = 4;
constexpr int kDefaultThumb = 21;  // the thumb's length across the channel
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 500;
constexpr UINT kRepeat = 100;

class Trackbar final : public Control {
 public:
  explicit Trackbar(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SIZE:
      case WM_ENABLE:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_STYLECHANGED:
        Invalidate();
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_MOUSEMOVE:
        if (dragging_) Drag(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP:
        ButtonUp();
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window() && (dragging_ || paging_)) ButtonUp();
        return 0;
      case WM_TIMER:
        if (wparam == kRepeatTimer) PageRepeat();
        return 0;
      case WM_KEYDOWN:
        Key(static_cast<UINT>(wparam));
        return 0;
      case WM_KEYUP:
        if (KeyCode(static_cast<UINT>(wparam)) >= 0) Report(TB_ENDTRACK);
        return 0;

      case TBM_GETPOS:
        return position_;
      case TBM_GETRANGEMIN:
        return min_;
      case TBM_GETRANGEMAX:
        return max_;
      case TBM_GETTIC: {
        const size_t index = static_cast<size_t>(wparam);
        if (index >= tics_.size()) return -1;
        return *std::next(tics_.begin(), static_cast<long>(index));
      }
      case TBM_SETTIC: {
        const int tic = static_cast<int>(lparam);
        if (tic < min_ || tic > max_) return FALSE;  // also for an upside-down range
        tics_.insert(tic);
        Invalidate();
        return TRUE;
      }
      case TBM_SETPOS:
        SetPosition(static_cast<int>(lparam), wparam != 0);
        return 0;
      case TBM_SETRANGE:
        SetRange(LOWORD(lparam), HIWORD(lparam), wparam != 0);
        return 0;
      case TBM_SETRANGEMIN:
        SetRange(static_cast<int>(lparam), max_, wparam != 0);
        return 0;
      case TBM_SETRANGEMAX:
        SetRange(min_, static_cast<int>(lparam), wparam != 0);
        return 0;
      case TBM_CLEARTICS:
        tics_.clear();
        if (wparam) Invalidate();
        return 0;
      case TBM_GETNUMTICS:
        return (Style() & TBS_NOTICKS) ? 0 : TickCount();
      case TBM_SETTICFREQ:
        frequency_ = std::max(1, static_cast<int>(wparam));
        Invalidate();
        return 0;
      case TBM_SETPAGESIZE: {
        const int previous = PageSize();
        page_ = static_cast<int>(lparam);
        page_set_ = true;
        return previous;
      }
      case TBM_GETPAGESIZE:
        return PageSize();
      case TBM_SETLINESIZE: {
        const int previous = line_;
        line_ = static_cast<int>(lparam);
        return previous;
      }
      case TBM_GETLINESIZE:
        return line_;
      case TBM_GETTHUMBRECT:
        if (auto* out = reinterpret_cast<RECT*>(lparam)) *out = ThumbRect();
        return 0;
      case TBM_GETCHANNELRECT:
        // As the platform documents it: in the horizontal form, whatever the
        // orientation.
        if (auto* out = reinterpret_cast<RECT*>(lparam)) {
          const RECT r = ChannelRect();
          *out = Vertical() ? RECT{r.top, r.left, r.bottom, r.right} : r;
        }
        return 0;
      case TBM_SETTHUMBLENGTH:
        if (Style() & TBS_FIXEDLENGTH) {
          thumb_length_ = std::max(1, static_cast<int>(wparam));
          Invalidate();
        }
        return 0;
      case TBM_GETTHUMBLENGTH:
        return ThumbLength();
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }
  // A range set upside down (a minimum above the maximum) has no room: the thumb
  // stays at the start.
  int Span() const { return std::max(0, max_ - min_); }
  int Clamp(int64_t position) const {
    return static_cast<int>(std::clamp<int64_t>(position, min_, std::max(min_, max_)));
  }
  int PageSize() const { return page_set_ ? page_ : std::max(1, Span() / 5); }

  int Length() const {  // along
    const RECT c = Client();
    return Vertical() ? c.bottom : c.right;
  }
  int Breadth() const {  // across
    const RECT c = Client();
    return Vertical() ? c.right : c.bottom;
  }
  bool TicksBefore() const {  // above, or to the left
    const DWORD style = Style();
    return !(style & TBS_NOTICKS) && (style & (TBS_TOP | TBS_BOTH));
  }
  bool TicksAfter() const {
    const DWORD style = Style();
    return !(style & TBS_NOTICKS) && (!(style & TBS_TOP) || (style & TBS_BOTH));
  }

  // The thumb's length across the channel, shrunk to fit the control.
  int ThumbLength() const {
    const int room = Breadth() - 2 * kEdge - (TicksBefore() ? kTickGap + kTickLength : 0) -
                     (TicksAfter() ? kTickGap + kTickLength : 0);
    return std::max(4, std::min(thumb_length_, room));
  }
  // The thumb's width along the channel.
  int ThumbWidth() const { return ThumbLength() / 2 + 1; }
  int ThumbAcross() const { return kEdge + (TicksBefore() ? kTickGap + kTickLength : 0); }
  int Travel() const { return std::max(0, Length() - 2 * kMargin - ThumbWidth()); }

  RECT Oriented(int along0, int across0, int along1, int across1) const {
    return Vertical() ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
  }
  int Along(POINT p) const { return Vertical() ? p.y : p.x; }

  // Where the thumb's leading edge stands for a position.
  int ThumbAt(int position) const {
    if (Span() <= 0) return kMargin;
    return kMargin + static_cast<int>(static_cast<int64_t>(position - min_) * Travel() / Span());
  }
  int ValueAt(int thumbLeft) const {
    if (Travel() <= 0 || Span() <= 0) return min_;
    const int64_t offset = std::clamp(thumbLeft - kMargin, 0, Travel());
    return min_ + static_cast<int>((offset * Span() + Travel() / 2) / Travel());
  }

  RECT ThumbRect() const {
    const int left = ThumbAt(position_);
    return Oriented(left, ThumbAcross(), left + ThumbWidth(), ThumbAcross() + ThumbLength());
  }
  RECT ChannelRect() const {
    const int middle = ThumbAcross() + ThumbLength() / 2;
    return Oriented(kMargin, middle - kChannelWidth / 2, Length() - kMargin, middle + kChannelWidth / 2);
  }

  bool AutoTicks() const { return (Style() & TBS_AUTOTICKS) != 0; }
  bool OnAutoGrid(int value) const {
    return AutoTicks() && value >= min_ && (static_cast<int64_t>(value) - min_) % frequency_ == 0;
  }

  // Calls `mark` for each tick: both ends, the TBM_SETTIC ticks and, with
  // TBS_AUTOTICKS, one every TBM_SETTICFREQ positions. A value may come twice.
  template <typename Mark>
  void ForEachTick(Mark mark) const {
    const int high = std::max(min_, max_);
    mark(min_);
    mark(high);
    for (int tic : tics_) mark(tic);
    if (AutoTicks()) {
      for (int64_t v = static_cast<int64_t>(min_) + frequency_; v < high; v += frequency_) mark(static_cast<int>(v));
    }
  }

  // The number of distinct ticks.
  int TickCount() const {
    const int high = std::max(min_, max_);
    int count = high == min_ ? 1 : 2;
    if (AutoTicks()) count += static_cast<int>((static_cast<int64_t>(high) - min_ - 1) / frequency_);
    for (int tic : tics_) count += tic != min_ && tic != high && !OnAutoGrid(tic);
    return count;
  }

  void SetRange(int low, int high, bool redraw) {
    min_ = low;
    max_ = high;
    position_ = Clamp(position_);
    if (redraw) Invalidate();
  }

  bool SetPosition(int position, bool redraw) {
    const int next = Clamp(position);
    if (next == position_) return false;
    position_ = next;
    if (redraw) Invalidate();
    return true;
  }

  void Report(WORD code) const {
    const HWND parent = GetParent(window());
    if (!parent) return;
    const WORD position = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(position_) : 0;
    SendMessageA(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                 reinterpret_cast<LPARAM>(window()));
  }

  // Moves by a step and reports it, if the position changes.
  void Step(WORD code, int64_t target) {
    if (SetPosition(Clamp(target), true)) Report(code);
  }

  void ButtonDown(POINT p) {
    if (!HasFocus()) {
      SetFocus(window());
      if (!Alive()) return;
    }
    const RECT thumb = ThumbRect();
    if (Contains(thumb, p)) {
      dragging_ = true;
      drag_offset_ = Along(p) - (Vertical() ? thumb.top : thumb.left);
      SetCapture(window());
      return;
    }
    paging_ = true;
    page_target_ = Along(p);
    // Taking the capture tells the window that had it, which may destroy us.
    SetCapture(window());
    if (!Alive()) return;
    if (PageTowardTarget() && Alive() && paging_) SetTimer(window(), kRepeatTimer, kFirstRepeat, nullptr);
  }

  // One page toward the press; false once the thumb has reached it.
  bool PageTowardTarget() {
    const RECT thumb = ThumbRect();
    const int start = Vertical() ? thumb.top : thumb.left;
    const int end = Vertical() ? thumb.bottom : thumb.right;
    if (page_target_ < start) {
      Step(TB_PAGEUP, static_cast<int64_t>(position_) - PageSize());
      return true;
    }
    if (page_target_ >= end) {
      Step(TB_PAGEDOWN, static_cast<int64_t>(position_) + PageSize());
      return true;
    }
    return false;
  }

  void PageRepeat() {
    if (!paging_) {
      KillTimer(window(), kRepeatTimer);
      return;
    }
    if (!PageTowardTarget()) {
      KillTimer(window(), kRepeatTimer);
      return;
    }
    if (Alive()) SetTimer(window(), kRepeatTimer, kRepeat, nullptr);
  }

  void Drag(POINT p) {
    if (SetPosition(ValueAt(Along(p) - drag_offset_), true)) Report(TB_THUMBTRACK);
  }

  void ButtonUp() {
    const bool dragged = dragging_;
    if (!dragging_ && !paging_) return;
    dragging_ = false;
    paging_ = false;
    KillTimer(window(), kRepeatTimer);
    if (GetCapture() == window()) ReleaseCapture();
    if (dragged) {
      Report(TB_THUMBPOSITION);
      if (!Alive()) return;
    }
    Report(TB_ENDTRACK);
  }

  static int KeyCode(UINT vk) {
    switch (vk) {
      case VK_LEFT:
      case VK_UP:
        return TB_LINEUP;
      case VK_RIGHT:
      case VK_DOWN:
        return TB_LINEDOWN;
      case VK_PRIOR:
        return TB_PAGEUP;
      case VK_NEXT:
        return TB_PAGEDOWN;
      case VK_HOME:
        return TB_TOP;
      case VK_END:
        return TB_BOTTOM;
      default:
        return -1;
    }
  }

  void Key(UINT vk) {
    const int code = KeyCode(vk);
    const int64_t position = position_;
    switch (code) {
      case TB_LINEUP:
        Step(TB_LINEUP, position - line_);
        break;
      case TB_LINEDOWN:
        Step(TB_LINEDOWN, position + line_);
        break;
      case TB_PAGEUP:
        Step(TB_PAGEUP, position - PageSize());
        break;
      case TB_PAGEDOWN:
        Step(TB_PAGEDOWN, position + PageSize());
        break;
      case TB_TOP:
        Step(TB_TOP, min_);
        break;
      case TB_BOTTOM:
        Step(TB_BOTTOM, std::max(min_, max_));
        break;
      default:
        break;
    }
  }

  // The thumb: a raised block, pointed toward the ticks when they are on one side.
  void PaintThumb(HDC dc) const {
    const RECT r = ThumbRect();
    const bool before = TicksBefore(), after = TicksAfter();
    if (before == after) {
      RECT face = r;
      DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
      return;
    }
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const int width = ThumbWidth();
    const int half = width / 2;
    const int along0 = Vertical() ? r.top : r.left;
    const int across0 = Vertical() ? r.left : r.top;
    const int length = ThumbLength();
    // Rows across the channel: full width up to the point, then narrowing.
    for (int a = 0; a < length; ++a) {
      const int tip = after ? a - (length - half - 1) : (half - a);
      const int inset = std::clamp(tip, 0, half);
      const int from = along0 + inset;
      const int to = along0 + width - inset;
      if (to <= from) continue;
      const RECT row = Oriented(from, across0 + a, to, across0 + a + 1);
      FillSys(dc, row, COLOR_BTNFACE);
      // Lit from the start side, shaded on the far side.
      FillColor(dc, Oriented(from, across0 + a, from + 1, across0 + a + 1), light);
      FillColor(dc, Oriented(to - 1, across0 + a, to, across0 + a + 1), dark);
      if (to - 2 > from) {
        const RECT inner = Oriented(to - 2, across0 + a, to - 1, across0 + a + 1);
        FillColor(dc, inner, shadow);
      }
    }
    // The flat end.
    const RECT end = after ? Oriented(along0, across0, along0 + width, across0 + 1)
                           : Oriented(along0, across0 + length - 1, along0 + width, across0 + length);
    FillColor(dc, end, after ? light : dark);
  }

  void PaintTicks(HDC dc) const {
    const HBRUSH brush = GetSysColorBrush(COLOR_BTNTEXT);
    const int half = ThumbWidth() / 2;
    const int before = ThumbAcross() - kTickGap - kTickLength;
    const int after = ThumbAcross() + ThumbLength() + kTickGap;
    const int high = std::max(min_, max_);
    int lastAlong = INT32_MIN;
    ForEachTick([&](int value) {
      const int along = ThumbAt(value) + half;
      // The ends get longer marks; dense ticks fall on one pixel, drawn once.
      const int extra = (value == min_ || value == high) ? 1 : 0;
      if (along == lastAlong && !extra) return;
      lastAlong = along;
      if (TicksBefore()) {
        const RECT r = Oriented(along, before - extra, along + 1, before + kTickLength);
        FillRect(dc, &r, brush);
      }
      if (TicksAfter()) {
        const RECT r = Oriented(along, after, along + 1, after + kTickLength + extra);
        FillRect(dc, &r, brush);
      }
    });
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    HBRUSH brush = nullptr;
    if (const HWND parent = GetParent(window())) {
      brush = reinterpret_cast<HBRUSH>(
          SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window())));
      // The parent may destroy the bar while it answers.
      if (!Alive()) return;
    }
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    RECT channel = ChannelRect();
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    if (!(Style() & TBS_NOTICKS)) PaintTicks(dc);
    PaintThumb(dc);
    if (HasFocus()) {
      RECT focus = client;
      DrawFocusRect(dc, &focus);
    }
  }

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int line_ = 1;
  int page_ = 20;
  bool page_set_ = false;
  int frequency_ = 1;
  int thumb_length_ = kDefaultThumb;
  std::set<int> tics_;
  bool dragging_ = false;
  int drag_offset_ = 0;
  bool paging_ = false;
  int page_target_ = 0;
};

}  // namespace

bool RegisterTrackbarClass() { return RegisterControlClass(TRACKBAR_CLASSA, ControlProc<Trackbar>, 0); }

}  // namespace comctl
