// The toolbar ("ToolbarWindow32"): a row of buttons along the top of the parent.
//
// Buttons are drawn as raised faces with their text (sunken while pressed or
// checked); separators leave a gap, an etched line with TBSTYLE_FLAT. All buttons
// share one size: the TB_SETBUTTONSIZE size (24 x 22 by default), widened and
// heightened to fit the longest text and a picture of the TB_SETBITMAPSIZE size.
// Button pictures are not drawn: TB_ADDBITMAP is accepted and counts the images. There is no hot tracking of
// flat buttons and no wrapping into a second row.
//
// A click on an enabled button sends WM_COMMAND (the button's command id, BN_CLICKED,
// the toolbar) to the parent, then NM_CLICK with an NMMOUSE; check buttons toggle, and
// the buttons of a check group behave like radio buttons.
//
// Like the platform's, the toolbar docks at the top of its parent (CCS_TOP is its
// default): TB_AUTOSIZE, a size forwarded by the parent, and any move or size request
// give it the parent's width and its own height, unless CCS_NORESIZE or
// CCS_NOPARENTALIGN keep the requested geometry. Until then it keeps the rectangle it
// was created with.
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

constexpr int kDefaultButtonWidth = 24;
constexpr int kDefaultButtonHeight = 22;
constexpr int kDefaultBitmapWidth = 16;
constexpr int kDefaultBitmapHeight = 15;
constexpr int kSeparatorWidth = 8;
constexpr int kDivider = 2;    // the etched line along the top
constexpr int kTopMargin = 2;  // between the divider and the buttons
constexpr int kBottomMargin = 2;
constexpr int kTextPadding = 6;  // beside a button's text
constexpr int kNoCommand = -1;

struct Button {
  int bitmap = 0;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  INT_PTR string = -1;  // as given: a TB_ADDSTRINGA index, -1 for none, or a pointer
  std::string text;     // the text a pointer pointed to, copied when the button came
};

bool IsIndex(INT_PTR value) { return value >= -1 && value < 0x10000; }

class Toolbar final : public Control {
 public:
  explicit Toolbar(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (LRESULT answer; HandleFontAndPaint(*this, message, wparam, lparam, &answer)) return answer;
    switch (message) {
      case WM_CREATE:
        text_height_ = FontHeight(font_);
        created_ = true;
        return 0;
      case WM_WINDOWPOSCHANGING:
        if (created_) DockWindowPos(window(), Style(), Height(), false, reinterpret_cast<WINDOWPOS*>(lparam));
        return 0;
      case WM_SIZE: {
        const RECT client = Client();
        // A size that is not ours was forwarded by the parent: follow it.
        if (LOWORD(lparam) != client.right || HIWORD(lparam) != client.bottom) AutoSize();
        Invalidate();
        return 0;
      }
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_LBUTTONDBLCLK: {
        const POINT p = PointFrom(lparam);
        MouseNotify(NM_DBLCLK, ButtonAt(p), p);
        if (Alive()) ButtonDown(p);
        return 0;
      }
      case WM_MOUSEMOVE:
        MouseMove(PointFrom(lparam));
        return 0;
      case WM_LBUTTONUP:
        ButtonUp(PointFrom(lparam));
        return 0;
      case WM_RBUTTONUP: {
        const POINT p = PointFrom(lparam);
        MouseNotify(NM_RCLICK, ButtonAt(p), p);
        return 0;
      }
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != window()) ReleasePress();
        return 0;

      case TB_BUTTONSTRUCTSIZE:
        struct_size_ = static_cast<size_t>(wparam);
        return 0;
      case TB_ADDBUTTONSA:
        return Insert(static_cast<int>(buttons_.size()), static_cast<int>(wparam), lparam);
      case TB_INSERTBUTTONA: {
        const int index = static_cast<int>(wparam);
        const int count = static_cast<int>(buttons_.size());
        return Insert(index < 0 || index > count ? count : index, 1, lparam);
      }
      case TB_DELETEBUTTON: {
        const int index = static_cast<int>(wparam);
        if (!Valid(index)) return FALSE;
        if (pressed_ == index) ReleasePress();
        buttons_.erase(buttons_.begin() + index);
        if (pressed_ > index) --pressed_;
        Changed();
        return TRUE;
      }
      case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(buttons_.size());
      case TB_GETBUTTON:
        return GetButton(static_cast<int>(wparam), reinterpret_cast<TBBUTTON*>(lparam));
      case TB_COMMANDTOINDEX:
        return IndexOf(static_cast<int>(wparam));
      case TB_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        if (!out || !Valid(static_cast<int>(wparam))) return FALSE;
        *out = ButtonRect(static_cast<int>(wparam));
        return TRUE;
      }
      case TB_ENABLEBUTTON:
        return SetStateBit(static_cast<int>(wparam), TBSTATE_ENABLED, LOWORD(lparam) != 0);
      case TB_CHECKBUTTON:
        return Check(static_cast<int>(wparam), LOWORD(lparam) != 0);
      case TB_PRESSBUTTON:
        return SetStateBit(static_cast<int>(wparam), TBSTATE_PRESSED, LOWORD(lparam) != 0);
      case TB_HIDEBUTTON:
        return SetStateBit(static_cast<int>(wparam), TBSTATE_HIDDEN, LOWORD(lparam) != 0);
      case TB_ISBUTTONENABLED:
        return StateBit(static_cast<int>(wparam), TBSTATE_ENABLED);
      case TB_ISBUTTONCHECKED:
        return StateBit(static_cast<int>(wparam), TBSTATE_CHECKED);
      case TB_ISBUTTONPRESSED:
        return StateBit(static_cast<int>(wparam), TBSTATE_PRESSED);
      case TB_ISBUTTONHIDDEN:
        return StateBit(static_cast<int>(wparam), TBSTATE_HIDDEN);
      case TB_SETSTATE: {
        const int index = IndexOf(static_cast<int>(wparam));
        if (index < 0) return FALSE;
        const bool relayout = (buttons_[static_cast<size_t>(index)].state ^ LOWORD(lparam)) & TBSTATE_HIDDEN;
        buttons_[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(lparam));
        if (relayout) Changed();
        else InvalidateButton(index);
        return TRUE;
      }
      case TB_GETSTATE: {
        const int index = IndexOf(static_cast<int>(wparam));
        return index < 0 ? -1 : buttons_[static_cast<size_t>(index)].state;
      }
      case TB_ADDBITMAP: {
        if (!lparam) return -1;
        const int first = images_;
        images_ += static_cast<int>(std::min<WPARAM>(wparam, 0x10000));
        return first;
      }
      case TB_ADDSTRINGA:
        return AddStrings(reinterpret_cast<HINSTANCE>(wparam), lparam);
      case TB_SETBUTTONSIZE:
        if (LOWORD(lparam)) button_width_ = LOWORD(lparam);
        if (HIWORD(lparam)) button_height_ = HIWORD(lparam);
        Changed();
        return TRUE;
      case TB_SETBITMAPSIZE:
        bitmap_width_ = LOWORD(lparam);
        bitmap_height_ = HIWORD(lparam);
        Changed();
        return TRUE;
      case TB_GETBUTTONSIZE: {
        const SIZE size = ButtonSize();
        return MAKELRESULT(size.cx, size.cy);
      }
      case TB_AUTOSIZE:
        AutoSize();
        return 0;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  template <typename State>
  friend bool comctl::HandleFontAndPaint(State&, UINT, WPARAM, LPARAM, LRESULT*);

  void FontChanged() { size_valid_ = false; }

  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(buttons_.size()); }
  static bool IsSeparator(const Button& b) { return (b.style & TBSTYLE_SEP) != 0; }

  int IndexOf(int command) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      if (!IsSeparator(buttons_[i]) && buttons_[i].command == command) return static_cast<int>(i);
    }
    return -1;
  }

  std::string_view TextOf(const Button& b) const {
    if (!IsIndex(b.string)) return b.text;
    if (b.string >= 0 && b.string < static_cast<INT_PTR>(strings_.size()))
      return strings_[static_cast<size_t>(b.string)];
    return {};
  }

  // The size all buttons share, measured again after every change of buttons,
  // texts, font or requested size.
  SIZE ButtonSize() const {
    if (size_valid_) return button_size_;
    // Room for a picture of the TB_SETBITMAPSIZE size with the margins that the
    // default sizes leave (24 x 22 buttons for 16 x 15 pictures).
    int width = std::max(button_width_, bitmap_width_ + kDefaultButtonWidth - kDefaultBitmapWidth);
    int height = std::max(button_height_, bitmap_height_ + kDefaultButtonHeight - kDefaultBitmapHeight);
    for (const Button& b : buttons_) {
      const std::string_view text = TextOf(b);
      if (IsSeparator(b) || text.empty()) continue;
      width = std::max(width, TextWidth(font_, text) + 2 * kTextPadding);
      height = std::max(height, text_height_ + 8);
    }
    button_size_ = SIZE{width, height};
    size_valid_ = true;
    return button_size_;
  }

  int ButtonsTop() const { return ((Style() & CCS_NODIVIDER) ? 0 : kDivider) + kTopMargin; }
  int Height() const { return ButtonsTop() + ButtonSize().cy + kBottomMargin; }

  RECT ButtonRect(int index) const {
    const SIZE size = ButtonSize();
    int left = 0;
    for (int i = 0; i <= index; ++i) {
      const Button& b = buttons_[static_cast<size_t>(i)];
      int width = 0;
      if (!(b.state & TBSTATE_HIDDEN)) width = IsSeparator(b) ? (b.bitmap > 0 ? b.bitmap : kSeparatorWidth) : size.cx;
      if (i == index) return RECT{left, ButtonsTop(), left + width, ButtonsTop() + size.cy};
      left += width;
    }
    return RECT{};
  }

  int ButtonAt(POINT p) const {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
      const Button& b = buttons_[static_cast<size_t>(i)];
      if (!IsSeparator(b) && !(b.state & TBSTATE_HIDDEN) && Contains(ButtonRect(i), p)) return i;
    }
    return -1;
  }

  void Changed() {
    size_valid_ = false;
    Invalidate();
  }

  void AutoSize() {
    if (docking_) return;
    const RECT now = RectInParent(window());
    const RECT docked = DockedRect(window(), Style(), Height(), false, now);
    if (EqualRect(&now, &docked)) return;
    docking_ = true;
    SetWindowPos(window(), nullptr, docked.left, docked.top, docked.right - docked.left, docked.bottom - docked.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    docking_ = false;
  }

  // Buttons come as records of the TB_BUTTONSTRUCTSIZE size; a record shorter than
  // ours leaves the rest of each button zero.
  LRESULT Insert(int index, int count, LPARAM records) {
    if (!records || count < 0 || struct_size_ == 0) return FALSE;
    const auto* bytes = reinterpret_cast<const BYTE*>(records);
    std::vector<Button> added;
    added.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      TBBUTTON in{};
      std::memcpy(&in, bytes + static_cast<size_t>(i) * struct_size_, std::min(struct_size_, sizeof(TBBUTTON)));
      Button b;
      b.bitmap = in.iBitmap;
      b.command = in.idCommand;
      b.state = in.fsState;
      b.style = in.fsStyle;
      b.data = in.dwData;
      b.string = in.iString;
      if (!IsIndex(in.iString)) b.text = reinterpret_cast<LPCSTR>(in.iString);
      added.push_back(std::move(b));
    }
    buttons_.insert(buttons_.begin() + index, added.begin(), added.end());
    if (pressed_ >= index) pressed_ += count;
    Changed();
    return TRUE;
  }

  LRESULT GetButton(int index, TBBUTTON* out) const {
    if (!out || !Valid(index)) return FALSE;
    const Button& b = buttons_[static_cast<size_t>(index)];
    *out = TBBUTTON{};
    out->iBitmap = b.bitmap;
    out->idCommand = b.command;
    out->fsState = b.state;
    out->fsStyle = b.style;
    out->dwData = b.data;
    out->iString = IsIndex(b.string) ? b.string : reinterpret_cast<INT_PTR>(b.text.c_str());
    return TRUE;
  }

  // A list of texts, each ending in a zero, the list ending in an empty one. Texts
  // from string resources (a module in wParam) are not available here.
  LRESULT AddStrings(HINSTANCE module, LPARAM list) {
    if (module || !list) return -1;
    const int first = static_cast<int>(strings_.size());
    for (const char* p = reinterpret_cast<const char*>(list); *p; p += std::strlen(p) + 1) strings_.emplace_back(p);
    Changed();
    return first;
  }

  LRESULT StateBit(int command, BYTE bit) const {
    const int index = IndexOf(command);
    return index >= 0 && (buttons_[static_cast<size_t>(index)].state & bit) ? TRUE : FALSE;
  }

  LRESULT SetStateBit(int command, BYTE bit, bool on) {
    const int index = IndexOf(command);
    if (index < 0) return FALSE;
    BYTE& state = buttons_[static_cast<size_t>(index)].state;
    const BYTE next = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
    if (next == state) return TRUE;
    state = next;
    if (bit == TBSTATE_HIDDEN) Changed();
    else InvalidateButton(index);
    return TRUE;
  }

  // The run of adjacent TBSTYLE_GROUP check buttons around a button.
  void GroupOf(int index, int* first, int* last) const {
    auto grouped = [&](int i) {
      const BYTE style = buttons_[static_cast<size_t>(i)].style;
      return (style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP && !(style & TBSTYLE_SEP);
    };
    *first = *last = index;
    while (*first > 0 && grouped(*first - 1)) --*first;
    while (*last + 1 < static_cast<int>(buttons_.size()) && grouped(*last + 1)) ++*last;
  }

  LRESULT Check(int command, bool on) {
    const int index = IndexOf(command);
    if (index < 0) return FALSE;
    const BYTE style = buttons_[static_cast<size_t>(index)].style;
    if (on && (style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
      int first, last;
      GroupOf(index, &first, &last);
      for (int i = first; i <= last; ++i) {
        if (i != index && (buttons_[static_cast<size_t>(i)].state & TBSTATE_CHECKED)) {
          buttons_[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
          InvalidateButton(i);
        }
      }
    }
    return SetStateBit(command, TBSTATE_CHECKED, on);
  }

  void InvalidateButton(int index) const {
    if (!Valid(index)) return;
    const RECT r = ButtonRect(index);
    Invalidate(&r);
  }

  void MouseNotify(UINT code, int index, POINT p) const {
    NMMOUSE mouse{};
    mouse.dwItemSpec = static_cast<DWORD_PTR>(static_cast<INT_PTR>(kNoCommand));
    if (Valid(index)) {
      mouse.dwItemSpec = static_cast<DWORD_PTR>(static_cast<INT_PTR>(buttons_[static_cast<size_t>(index)].command));
      mouse.dwItemData = buttons_[static_cast<size_t>(index)].data;
    }
    mouse.pt = p;
    Notify(code, &mouse.hdr);
  }

  void ButtonDown(POINT p) {
    pressing_ = true;
    const int hit = ButtonAt(p);
    if (hit >= 0 && (buttons_[static_cast<size_t>(hit)].state & TBSTATE_ENABLED)) {
      pressed_ = hit;
      buttons_[static_cast<size_t>(hit)].state |= TBSTATE_PRESSED;
      InvalidateButton(hit);
    }
    SetCapture(window());
  }

  void MouseMove(POINT p) {
    if (pressed_ < 0) return;
    const bool inside = Contains(ButtonRect(pressed_), p);
    BYTE& state = buttons_[static_cast<size_t>(pressed_)].state;
    if (inside != ((state & TBSTATE_PRESSED) != 0)) {
      state ^= TBSTATE_PRESSED;
      InvalidateButton(pressed_);
    }
  }

  void ReleasePress() {
    if (Valid(pressed_)) {
      buttons_[static_cast<size_t>(pressed_)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
      InvalidateButton(pressed_);
    }
    pressed_ = -1;
    pressing_ = false;
  }

  void ButtonUp(POINT p) {
    if (!pressing_) return;
    const int pressed = pressed_;
    const bool clicked = Valid(pressed) && Contains(ButtonRect(pressed), p);
    ReleasePress();
    if (GetCapture() == window()) ReleaseCapture();
    int clickedIndex = -1;
    if (clicked) {
      Button& b = buttons_[static_cast<size_t>(pressed)];
      if (b.style & TBSTYLE_CHECK) {
        // A check group keeps one button down: clicking the checked one leaves it.
        const bool group = (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
        Check(b.command, group ? true : !(b.state & TBSTATE_CHECKED));
      }
      clickedIndex = pressed;
      Command(static_cast<WORD>(buttons_[static_cast<size_t>(pressed)].command), BN_CLICKED);
      if (!Alive()) return;
    }
    MouseNotify(NM_CLICK, Valid(clickedIndex) ? clickedIndex : ButtonAt(p), p);
  }

  // A checked face is dithered: face and highlight in a checkerboard.
  static void PaintChecked(HDC dc, const RECT& r) {
    FillSys(dc, r, COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left + ((y ^ r.left) & 1); x < r.right; x += 2) SetPixelV(dc, x, y, light);
    }
  }

  void PaintButton(HDC dc, int index) const {
    const Button& b = buttons_[static_cast<size_t>(index)];
    if (b.state & TBSTATE_HIDDEN) return;
    RECT r = ButtonRect(index);
    const bool flat = (Style() & TBSTYLE_FLAT) != 0;
    if (IsSeparator(b)) {
      if (flat) {
        const int x = (r.left + r.right) / 2 - 1;
        Line(dc, x, r.top, x, r.bottom, GetSysColor(COLOR_BTNSHADOW));
        Line(dc, x + 1, r.top, x + 1, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
      }
      return;
    }
    const bool pressed = (b.state & TBSTATE_PRESSED) != 0;
    const bool checked = (b.state & TBSTATE_CHECKED) != 0;
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    RECT face = r;
    InflateRect(&face, -1, -1);
    if (checked && !pressed) {
      PaintChecked(dc, face);
    } else {
      FillSys(dc, face, COLOR_BTNFACE);
    }
    if (pressed || checked) {
      DrawEdge(dc, &r, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_SOFT);
    } else if (!flat) {
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    const std::string_view text = TextOf(b);
    if (text.empty()) return;
    RECT box = r;
    InflateRect(&box, -2, -2);
    if (pressed || checked) OffsetRect(&box, 1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (enabled) {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format);
    } else {
      // Embossed: highlight one pixel down and right, shadow on top.
      RECT shifted = box;
      OffsetRect(&shifted, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &shifted, format);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format);
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillSys(dc, client, COLOR_BTNFACE);
    if (!(Style() & CCS_NODIVIDER)) {
      Line(dc, 0, 0, client.right, 0, GetSysColor(COLOR_BTNSHADOW));
      Line(dc, 0, 1, client.right, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) PaintButton(dc, i);
  }

  HFONT font_ = nullptr;
  int text_height_ = 13;
  std::vector<Button> buttons_;
  std::vector<std::string> strings_;
  size_t struct_size_ = sizeof(TBBUTTON);
  int button_width_ = kDefaultButtonWidth;
  int button_height_ = kDefaultButtonHeight;
  int bitmap_width_ = kDefaultBitmapWidth;
  int bitmap_height_ = kDefaultBitmapHeight;
  int images_ = 0;
  int pressed_ = -1;
  bool pressing_ = false;
  bool created_ = false;
  bool docking_ = false;
  mutable SIZE button_size_{};
  mutable bool size_valid_ = false;
};

}  // namespace

bool RegisterToolbarClass() { return RegisterControlClass(TOOLBARCLASSNAMEA, ControlProc<Toolbar>, CS_DBLCLKS); }

}  // namespace comctl
