// The up-down control ("msctls_updown32"): a pair of arrow buttons that step a
// position through a range, usually beside a "buddy" window that shows it.
//
// With UDS_AUTOBUDDY the buddy is the window created just before the control (the
// previous one in Z-order). UDS_ALIGNRIGHT (UDS_ALIGNLEFT) moves the control onto the
// buddy's right (left) end and narrows the buddy by the control's width, so the pair
// fills the buddy's old rectangle. UDS_SETBUDDYINT writes each new position into the
// buddy's text (with thousands separators unless UDS_NOTHOUSANDS) and UDM_GETPOS reads
// it back from there. UDS_ARROWKEYS lets the Up and Down keys step it, in the control
// and in the buddy.
//
// Every step is offered to the parent first as UDN_DELTAPOS (a non-zero answer cancels
// it; the parent may change the delta), then reported as WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) with SB_THUMBPOSITION and the new position; SB_ENDSCROLL follows when the
// button or key is released. A held button repeats, faster as the UDM_SETACCEL table
// says. The up arrow moves toward the maximum, so with the default range (100 down to
// 0) it counts down.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 500;
constexpr UINT kRepeat = 100;

enum class Arrow { None, Up, Down };

bool HookBuddyKeys(HWND owner, HWND target, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

class UpDown final : public Control {
 public:
  explicit UpDown(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(window(), GW_HWNDPREV));
        return 0;
      case WM_DESTROY:
        RemoveMessageHooksOf(window());
        return 0;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_ENABLE:
      case WM_SIZE:
        Invalidate();
        return 0;
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_MOUSEMOVE:
        if (pressed_ != Arrow::None) {
          const bool inside = ArrowAt(PointFrom(lparam)) == pressed_;
          if (inside != inside_) {
            inside_ = inside;
            Invalidate();
          }
        }
        return 0;
      case WM_LBUTTONUP:
        ButtonUp();
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window() && pressed_ != Arrow::None) ButtonUp();
        return 0;
      case WM_TIMER:
        if (wparam == kRepeatTimer) Repeat();
        return 0;
      case WM_KEYDOWN:
        Key(static_cast<UINT>(wparam));
        return 0;
      case WM_KEYUP:
        if (ArrowOfKey(static_cast<UINT>(wparam)) != Arrow::None) Report(SB_ENDSCROLL);
        return 0;
      case WM_GETDLGCODE:
        return (Style() & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;

      case UDM_SETRANGE:
        max_ = static_cast<short>(LOWORD(lparam));
        min_ = static_cast<short>(HIWORD(lparam));
        return 0;
      case UDM_GETRANGE:
        return MAKELRESULT(static_cast<WORD>(max_), static_cast<WORD>(min_));
      case UDM_SETRANGE32:
        min_ = static_cast<int>(wparam);
        max_ = static_cast<int>(lparam);
        return 0;
      case UDM_GETRANGE32:
        if (auto* low = reinterpret_cast<int*>(wparam)) *low = min_;
        if (auto* high = reinterpret_cast<int*>(lparam)) *high = max_;
        return 0;
      case UDM_SETPOS:
        return static_cast<short>(SetPosition(static_cast<short>(LOWORD(lparam))));
      case UDM_SETPOS32:
        return SetPosition(static_cast<int>(lparam));
      case UDM_GETPOS: {
        bool error = false;
        const int position = ReadPosition(&error);
        return MAKELRESULT(static_cast<WORD>(position), error ? 1 : 0);
      }
      case UDM_GETPOS32: {
        bool error = false;
        const int position = ReadPosition(&error);
        if (auto* out = reinterpret_cast<BOOL*>(lparam)) *out = error ? TRUE : FALSE;
        return position;
      }
      case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wparam)));
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(Buddy());
      case UDM_SETBASE: {
        if (wparam != 10 && wparam != 16) return 0;
        const int previous = base_;
        base_ = static_cast<int>(wparam);
        return previous;
      }
      case UDM_GETBASE:
        return base_;
      case UDM_SETACCEL: {
        const auto* table = reinterpret_cast<const UDACCEL*>(lparam);
        if (!table || wparam == 0) return FALSE;
        accel_.assign(table, table + std::min<WPARAM>(wparam, 64));
        return TRUE;
      }
      case UDM_GETACCEL: {
        auto* out = reinterpret_cast<UDACCEL*>(lparam);
        const size_t n = out ? std::min(accel_.size(), static_cast<size_t>(wparam)) : 0;
        std::copy_n(accel_.begin(), n, out);
        return static_cast<LRESULT>(accel_.size());
      }
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }
  HWND Buddy() const { return buddy_ && IsWindow(buddy_) ? buddy_ : nullptr; }
  int Low() const { return std::min(min_, max_); }
  int High() const { return std::max(min_, max_); }
  int Clamp(int64_t position) const { return static_cast<int>(std::clamp<int64_t>(position, Low(), High())); }

  HWND SetBuddy(HWND buddy) {
    const HWND previous = Buddy();
    if (previous) RemoveMessageHook(previous, window());
    buddy_ = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!buddy_) return previous;
    if (Style() & UDS_ARROWKEYS) AddMessageHook(buddy_, window(), HookBuddyKeys);
    Align();
    return previous;
  }

  // Sits on the buddy's right or left end, the buddy narrowed by our width.
  void Align() {
    const DWORD style = Style();
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !buddy_ || GetParent(buddy_) != GetParent(window())) return;
    const RECT buddy = RectInParent(buddy_);
    const RECT own = RectInParent(window());
    int width = own.right - own.left;
    if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
    width = std::min<int>(width, buddy.right - buddy.left);
    const int height = buddy.bottom - buddy.top;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (style & UDS_ALIGNRIGHT) {
      SetWindowPos(buddy_, nullptr, buddy.left, buddy.top, buddy.right - buddy.left - width, height, flags);
      SetWindowPos(window(), nullptr, buddy.right - width, buddy.top, width, height, flags);
    } else {
      SetWindowPos(buddy_, nullptr, buddy.left + width, buddy.top, buddy.right - buddy.left - width, height, flags);
      SetWindowPos(window(), nullptr, buddy.left, buddy.top, width, height, flags);
    }
  }

  std::string Format(int value) const {
    char digits[32];
    if (base_ == 16) {
      std::snprintf(digits, sizeof(digits), "0x%04X", static_cast<unsigned>(value));
      return digits;
    }
    std::snprintf(digits, sizeof(digits), "%d", value);
    if (Style() & UDS_NOTHOUSANDS) return digits;
    std::string plain = digits;
    const size_t sign = plain[0] == '-' ? 1 : 0;
    std::string grouped;
    const size_t count = plain.size() - sign;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 && (count - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(plain[sign + i]);
    }
    return plain.substr(0, sign) + grouped;
  }

  // The buddy's text as a number: separators and spaces are skipped; anything else
  // that is not a digit makes it no number.
  bool Parse(const std::string& text, int* out) const {
    std::string clean;
    for (char c : text) {
      if (c != ',' && c != ' ') clean.push_back(c);
    }
    if (clean.empty()) return false;
    const char* start = clean.c_str();
    int base = base_;
    if (base == 16 && clean.size() > 2 && clean[0] == '0' && (clean[1] == 'x' || clean[1] == 'X')) start += 2;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, base);
    if (end == start || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int>(value);
    return true;
  }

  void WriteBuddy() {
    const HWND buddy = Buddy();
    if (!buddy || !(Style() & UDS_SETBUDDYINT)) return;
    const std::string text = Format(position_);
    SetWindowTextA(buddy, text.c_str());
  }

  int ReadPosition(bool* error) {
    *error = false;
    const HWND buddy = Buddy();
    if (!buddy || !(Style() & UDS_SETBUDDYINT)) return position_;
    const int length = GetWindowTextLengthA(buddy);
    std::string text(static_cast<size_t>(std::max(0, length)) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextA(buddy, text.data(), length + 1))));
    int value = 0;
    if (!Parse(text, &value) || value < Low() || value > High()) {
      *error = true;
      return position_;
    }
    position_ = value;
    return position_;
  }

  int SetPosition(int64_t position) {
    const int previous = position_;
    position_ = Clamp(position);
    WriteBuddy();
    return previous;
  }

  void Report(WORD code) const {
    const HWND parent = GetParent(window());
    if (!parent) return;
    SendMessageA(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position_)),
                 reinterpret_cast<LPARAM>(window()));
  }

  // One step of `increment` in the arrow's direction, offered to the parent first.
  void Step(Arrow arrow, int increment) {
    if (arrow == Arrow::None) return;
    // The buddy may hold a newer number than we do.
    if (Buddy() && (Style() & UDS_SETBUDDYINT)) {
      bool error = false;
      ReadPosition(&error);
    }
    const bool towardMax = arrow == Arrow::Up;
    const int direction = (max_ >= min_) == towardMax ? 1 : -1;
    NMUPDOWN info{};
    info.iPos = position_;
    info.iDelta = direction * increment;
    if (Notify(UDN_DELTAPOS, &info.hdr) || !Alive()) return;
    int64_t next = static_cast<int64_t>(position_) + info.iDelta;
    if (Style() & UDS_WRAP) {
      if (next > High()) next = Low();
      else if (next < Low()) next = High();
    }
    position_ = Clamp(next);
    WriteBuddy();
    Report(SB_THUMBPOSITION);
  }

  // The UDM_SETACCEL increment for an arrow held this long; a press or a key takes
  // the increment of zero seconds.
  int Increment() const { return IncrementAfter((GetTickCount() - press_tick_) / 1000); }
  int IncrementAfter(DWORD seconds) const {
    int increment = 1;
    for (const UDACCEL& a : accel_) {
      if (a.nSec <= seconds) increment = static_cast<int>(std::max<UINT>(1, a.nInc));
    }
    return increment;
  }

  Arrow ArrowAt(POINT p) const {
    const RECT c = Client();
    if (!Contains(c, p)) return Arrow::None;
    if (Horizontal()) return p.x >= (c.left + c.right) / 2 ? Arrow::Up : Arrow::Down;
    return p.y < (c.top + c.bottom) / 2 ? Arrow::Up : Arrow::Down;
  }

  Arrow ArrowOfKey(UINT vk) const {
    if (!(Style() & UDS_ARROWKEYS)) return Arrow::None;
    if (vk == VK_UP || vk == VK_RIGHT) return Arrow::Up;
    if (vk == VK_DOWN || vk == VK_LEFT) return Arrow::Down;
    return Arrow::None;
  }

  void ButtonDown(POINT p) {
    const Arrow arrow = ArrowAt(p);
    if (arrow == Arrow::None) return;
    pressed_ = arrow;
    inside_ = true;
    press_tick_ = GetTickCount();
    // Taking the capture tells the window that had it, which may destroy us.
    SetCapture(window());
    if (!Alive()) return;
    Invalidate();
    Step(arrow, IncrementAfter(0));
    if (Alive() && pressed_ != Arrow::None) SetTimer(window(), kRepeatTimer, kFirstRepeat, nullptr);
  }

  void Repeat() {
    if (pressed_ == Arrow::None) {
      KillTimer(window(), kRepeatTimer);
      return;
    }
    SetTimer(window(), kRepeatTimer, kRepeat, nullptr);
    if (inside_) Step(pressed_, Increment());
  }

  void ButtonUp() {
    if (pressed_ == Arrow::None) return;
    pressed_ = Arrow::None;
    KillTimer(window(), kRepeatTimer);
    if (GetCapture() == window()) ReleaseCapture();
    Invalidate();
    Report(SB_ENDSCROLL);
  }

  void Key(UINT vk) { Step(ArrowOfKey(vk), IncrementAfter(0)); }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT c = Client();
    RECT up = c, down = c;
    if (Horizontal()) {
      down.right = up.left = (c.left + c.right) / 2;
    } else {
      up.bottom = down.top = (c.top + c.bottom) / 2;
    }
    const UINT inactive = IsWindowEnabled(window()) ? 0 : DFCS_INACTIVE;
    const UINT upPushed = pressed_ == Arrow::Up && inside_ ? DFCS_PUSHED : 0;
    const UINT downPushed = pressed_ == Arrow::Down && inside_ ? DFCS_PUSHED : 0;
    DrawFrameControl(dc, &up, DFC_SCROLL, (Horizontal() ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | upPushed | inactive);
    DrawFrameControl(dc, &down, DFC_SCROLL, (Horizontal() ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | downPushed | inactive);
  }

  HWND buddy_ = nullptr;
  int min_ = 100;
  int max_ = 0;
  int position_ = 0;
  int base_ = 10;
  std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
  Arrow pressed_ = Arrow::None;
  bool inside_ = false;
  DWORD press_tick_ = 0;
};

// The buddy's Up and Down keys go to the control instead.
bool HookBuddyKeys(HWND owner, HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if ((message != WM_KEYDOWN && message != WM_KEYUP) || (wparam != VK_UP && wparam != VK_DOWN)) return false;
  if (!(GetWindowLongA(owner, GWL_STYLE) & UDS_ARROWKEYS)) return false;
  SendMessageA(owner, message, wparam, lparam);
  *result = 0;
  return true;
}

}  // namespace

bool RegisterUpDownClass() { return RegisterControlClass(UPDOWN_CLASSA, ControlProc<UpDown>, 0); }

}  // namespace comctl
