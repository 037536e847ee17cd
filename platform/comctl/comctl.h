// What the common controls share: per-window state objects behind one window
// procedure template, notifications to the parent, the control font, text copies
// into callers' buffers and a few drawing helpers. Everything goes through the
// public Win32 calls of the stand-in; nothing here knows the window system's insides.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "w32x/control_state.h"
#include "win32/commctrl.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace comctl {

// Registration of each class; true when the class exists afterwards (registered now
// or before).
bool RegisterStatusClass();
bool RegisterListViewClass();
bool RegisterHeaderClass();
bool RegisterProgressClass();
bool RegisterTabClass();
bool RegisterToolbarClass();
bool RegisterTooltipClass();
bool RegisterTrackbarClass();
bool RegisterTreeViewClass();
bool RegisterUpDownClass();
bool RegisterDateTimeClass();

// Registers a global class of the common controls. An existing class of the name
// counts as success, so registering again is harmless.
bool RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor = nullptr);

// Each control keeps a pointer to its state object in the window's extra bytes.
inline constexpr int kStateBytes = w32x::kControlStateBytes;

// The window procedure of every control class: the state is made at WM_NCCREATE and
// outlives WM_NCDESTROY until the outermost message of the window returns.
using w32x::ControlProc;

// The base of every control's state. A control may be destroyed by the parent while
// it is still inside one of its own messages (a notification whose handler destroys
// it); the state then lives on until the outermost message returns, and Alive()
// tells the code below a notification whether it may go on.
class Control : public w32x::ControlState {
 public:
  using ControlState::ControlState;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(window(), GWL_STYLE)); }
  DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongA(window(), GWL_EXSTYLE)); }
  int Id() const { return GetDlgCtrlID(window()); }
  RECT Client() const {
    RECT r{};
    GetClientRect(window(), &r);
    return r;
  }
  void Invalidate(const RECT* rect = nullptr) const { InvalidateRect(window(), rect, TRUE); }
  bool HasFocus() const { return GetFocus() == window(); }

  // WM_NOTIFY to the parent: fills the header (the control, its id, the code) and
  // sends it with the id as wParam. Returns the parent's answer, 0 without a parent.
  LRESULT Notify(UINT code, NMHDR* header) const;
  LRESULT Notify(UINT code) const {
    NMHDR header{};
    return Notify(code, &header);
  }
  // WM_COMMAND to the parent with the control as lParam.
  void Command(WORD id, WORD code) const;

 protected:
  ~Control() override = default;
};

// The font a control draws with: its WM_SETFONT font, or DEFAULT_GUI_FONT.
inline HFONT FontOrDefault(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The height of the font's character cell, measured on a screen DC.
int FontHeight(HFONT font);
// The width of a text in the font.
int TextWidth(HFONT font, std::string_view text);

// The messages the controls that draw text in their font answer alike: WM_ERASEBKGND
// (their paint covers the client area), WM_PAINT (State::Paint), WM_SETFONT (the font
// and its cell height kept, State::FontChanged for what depends on them, a repaint
// when lParam asks) and WM_GETFONT. True, with the answer, for one of these.
template <typename State>
bool HandleFontAndPaint(State& state, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  switch (message) {
    case WM_ERASEBKGND:
      *answer = TRUE;
      return true;
    case WM_PAINT:
      state.Paint();
      *answer = 0;
      return true;
    case WM_SETFONT:
      state.font_ = reinterpret_cast<HFONT>(wparam);
      state.text_height_ = FontHeight(state.font_);
      state.FontChanged();
      if (LOWORD(lparam)) state.Invalidate();
      *answer = 0;
      return true;
    case WM_GETFONT:
      *answer = reinterpret_cast<LRESULT>(state.font_);
      return true;
    default:
      return false;
  }
}

// A text from a caller: empty for null and for the callback marker (which the
// controls here do not store as text).
inline std::string TextFrom(LPCSTR text) {
  if (!text || text == LPSTR_TEXTCALLBACKA) return {};
  return text;
}

// Copies a text into a caller's buffer of `capacity` characters, cut to capacity - 1
// and always terminated; returns the characters copied. Nothing is written when the
// buffer is null or has no room.
inline int CopyText(std::string_view text, LPSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Orders two texts as the controls sort labels: without regard to case, shorter
// first when one begins the other.
inline int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A system colour unless the caller set one of its own (CLR_DEFAULT means none).
inline COLORREF ColorOr(COLORREF custom, int system_index) {
  return custom == CLR_DEFAULT ? GetSysColor(system_index) : custom;
}

// Fills a rectangle with a colour through a temporary brush (system colours use
// their cached brushes).
void FillColor(HDC dc, const RECT& rect, COLORREF color);
inline void FillSys(HDC dc, const RECT& rect, int system_index) { FillRect(dc, &rect, GetSysColorBrush(system_index)); }
// A one-pixel line from (x0, y0) to (x1, y1), the end point excluded.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color);

// BeginPaint and EndPaint around a scope.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  ~PaintScope() {
    if (dc_) EndPaint(window_, &ps_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }
  const RECT& area() const { return ps_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

// Selects an object for a scope and puts the previous one back.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~SelectScope() {
    if (old_) SelectObject(dc_, old_);
  }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Where a bar that docks to its parent (status bar, toolbar) goes, in the parent's
// client coordinates, for a move or size request to `requested`, following the CCS_*
// bits of `style`: along the top or the bottom edge at the parent's full width and
// the bar's own height; with CCS_NOMOVEY at the requested y; with CCS_NOPARENTALIGN
// at the requested place and width; with CCS_NORESIZE exactly as requested.
RECT DockedRect(HWND window, DWORD style, int height, bool bottom_by_default, const RECT& requested);
// Applies DockedRect to a WM_WINDOWPOSCHANGING request that moves or sizes the bar.
void DockWindowPos(HWND window, DWORD style, int height, bool bottom_by_default, WINDOWPOS* pos);
// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);

// Hooks into another window's messages, by subclassing it: the tooltip watches its
// tools' mouse messages, the up-down control its buddy's arrow keys. A hook sees each
// message before the window does; returning true with *result consumes the message.
// Several controls may hook one window; the window gets its own procedure back when
// the last hook goes (if nobody subclassed it after us) and the hooks go with the
// window. GUI thread only.
using MessageHook = bool (*)(HWND owner, HWND target, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
bool AddMessageHook(HWND target, HWND owner, MessageHook hook);
void RemoveMessageHook(HWND target, HWND owner);
void RemoveMessageHooksOf(HWND owner);

// Mouse coordinates of a mouse message's lParam.
inline POINT PointFrom(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The key flags of list-like controls' notifications: Shift, Ctrl and Alt held now.
inline bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace comctl
