// The progress bar ("msctls_progress32"): a sunken field filled from the left (from
// the bottom with PBS_VERTICAL) in proportion to the position within the range.
// PBS_SMOOTH fills one solid bar; otherwise the fill is a row of blocks, each about
// two thirds of the bar's thickness wide, drawn whole up to the filled fraction.
#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kBlockGap = 2;

class ProgressBar final : public Control {
 public:
  explicit ProgressBar(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_STYLECHANGED:
        Invalidate();
        return 0;
      case PBM_SETRANGE: {
        const LRESULT previous = PackedRange();
        SetRange(LOWORD(lparam), HIWORD(lparam));
        return previous;
      }
      case PBM_SETRANGE32: {
        const LRESULT previous = PackedRange();
        SetRange(static_cast<int>(wparam), static_cast<int>(lparam));
        return previous;
      }
      case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lparam)) *range = PBRANGE{low_, high_};
        return wparam ? low_ : high_;
      case PBM_SETPOS:
        return SetPosition(static_cast<int>(wparam));
      case PBM_DELTAPOS:
        return SetPosition(static_cast<int64_t>(position_) + static_cast<int>(wparam));
      case PBM_GETPOS:
        return position_;
      case PBM_SETSTEP: {
        const int previous = step_;
        step_ = static_cast<int>(wparam);
        return previous;
      }
      case PBM_GETSTEP:
        return step_;
      case PBM_STEPIT:
        return StepIt();
      case PBM_SETBARCOLOR:
        return SwapColor(bar_color_, static_cast<COLORREF>(lparam));
      case PBM_GETBARCOLOR:
        return static_cast<LRESULT>(bar_color_);
      case PBM_SETBKCOLOR:
        return SwapColor(back_color_, static_cast<COLORREF>(lparam));
      case PBM_GETBKCOLOR:
        return static_cast<LRESULT>(back_color_);
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  // The previous range as PBM_SETRANGE reports it: the low limit in the low word and
  // the high limit in the high word, each cut to 16 bits.
  LRESULT PackedRange() const { return MAKELRESULT(static_cast<WORD>(low_), static_cast<WORD>(high_)); }

  // A position within the range; a range given upside down counts between its ends.
  int Clamp(int position) const { return std::clamp(position, std::min(low_, high_), std::max(low_, high_)); }

  void SetRange(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = Clamp(position_);
    Invalidate();
  }

  LRESULT SetPosition(int64_t position) {
    const int previous = position_;
    const int next = Clamp(static_cast<int>(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)));
    if (next != position_) {
      position_ = next;
      Invalidate();
    }
    return previous;
  }

  // Past the high limit the position starts over from the low one, keeping the
  // overshoot (and the same way back for negative steps).
  LRESULT StepIt() {
    const int previous = position_;
    const int64_t span = static_cast<int64_t>(high_) - low_;
    int64_t next = static_cast<int64_t>(position_) + step_;
    if (span > 0) {
      if (next > high_) next = low_ + (next - low_) % span;
      if (next < low_) next = high_ - (high_ - next) % span;
    }
    SetPosition(next);
    return previous;
  }

  LRESULT SwapColor(COLORREF& slot, COLORREF color) {
    const COLORREF previous = slot;
    slot = color;
    Invalidate();
    return static_cast<LRESULT>(previous);
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    RECT field = Client();
    DrawEdge(dc, &field, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillColor(dc, field, ColorOr(back_color_, COLOR_BTNFACE));
    const bool vertical = (Style() & PBS_VERTICAL) != 0;
    const int length = vertical ? field.bottom - field.top : field.right - field.left;
    const int thickness = vertical ? field.right - field.left : field.bottom - field.top;
    const int64_t span = static_cast<int64_t>(high_) - low_;
    if (length <= 0 || thickness <= 0 || span <= 0) return;
    const int filled = static_cast<int>(static_cast<int64_t>(length) * (position_ - low_) / span);
    const COLORREF color = ColorOr(bar_color_, COLOR_HIGHLIGHT);
    auto piece = [&](int from, int to) {
      RECT r = field;
      if (vertical) {
        r.top = field.bottom - to;
        r.bottom = field.bottom - from;
      } else {
        r.left = field.left + from;
        r.right = field.left + to;
      }
      FillColor(dc, r, color);
    };
    if (Style() & PBS_SMOOTH) {
      piece(0, filled);
      return;
    }
    const int block = std::max(1, (thickness * 2) / 3);
    for (int from = 0; from < filled; from += block + kBlockGap) piece(from, std::min(from + block, length));
  }

  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
  int step_ = 10;
  COLORREF bar_color_ = CLR_DEFAULT;
  COLORREF back_color_ = CLR_DEFAULT;
};

}  // namespace

bool RegisterProgressClass() {
  return RegisterControlClass(PROGRESS_CLASSA, ControlProc<ProgressBar>, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace comctl
