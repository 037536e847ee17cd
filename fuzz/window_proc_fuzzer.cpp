// AppWindowProc and the controls under it, fed random messages on the live draw test.
//
// The real program runs on the headless host under the virtual clock. Its script
// answers the start-up message box and then hands the process to libFuzzer, which runs
// every input from inside the program's message loop: an input is a short sequence of
// actions, mostly messages sent to the main form or to one of its five controls, some
// posted, some real mouse and key input, some virtual time for the timer's tick. The
// queue is pumped through the run-time's own DoEvents, so posted input is copied to the
// main form as the message loop copies it.
//
// Messages whose parameters are pointers get well-formed structures built from the
// input (each in an allocation of exactly its size) and real device contexts. Messages
// that end the program (closing or destroying a window, the quit message, the system
// commands and keys that close) are never produced. Before each input the windows,
// the program's variables and the timer's phase are put back as they were after
// start-up, so that an input does the same thing whatever ran before it.
//
// After each input: every window still exists and no other has appeared, no quit is
// pending, CanvasDc is back to 0, and the GDI objects are those of start-up.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/scripted_run.h"
#include "w32x/check.h"
#include "w32x/clock.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"
#include "w32x/testing.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*callback)(const uint8_t* data, size_t size));

namespace {

constexpr uint32_t kTickCount = 2500;  // start-up's tick count, so the seed is fixed
constexpr size_t kMaxActions = 48;
constexpr size_t kMaxText = 80;

ControlRecord* const kRecords[] = {&MainForm, &LogoLabel, &ToggleButton, &Canvas1, &Canvas2, &Canvas3};
constexpr size_t kWindowCount = std::size(kRecords);

// One window as start-up left it.
struct WindowState {
  HWND handle = nullptr;
  LONG style = 0;
  LONG exStyle = 0;
  RECT rect{};  // in the parent's client coordinates; the form's on the screen
  std::string text;
  HFONT font = nullptr;
  HANDLE images[4] = {};  // what kImageQueries give
};

// The pictures a window can hold: a static's bitmap and icon, a button's bitmap and
// icon. Each window answers only its own class's; the others give 0.
struct ImageQuery {
  UINT get;
  UINT set;
  WPARAM type;
};
constexpr ImageQuery kImageQueries[] = {
    {STM_GETIMAGE, STM_SETIMAGE, IMAGE_ICON},
    {BM_GETIMAGE, BM_SETIMAGE, IMAGE_ICON},
    {STM_GETIMAGE, STM_SETIMAGE, IMAGE_BITMAP},
    {BM_GETIMAGE, BM_SETIMAGE, IMAGE_BITMAP},
};

struct Baseline {
  std::array<WindowState, kWindowCount> windows;
  HWND focus = nullptr;
  uint32_t seed = 0;
  int32_t sourceX = 0;
  int32_t ball[6] = {};
  DWORD timerStart = 0;  // the timer's phase: it fires at timerStart + k * 100
  HICON icon = nullptr;  // a shared system icon for the picture messages, loaded once
  int gdiObjects = 0;
};

Baseline g_base;

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

HWND Window(size_t i) { return g_base.windows[i].handle; }

void CaptureBaseline() {
  for (size_t i = 0; i < kWindowCount; ++i) {
    WindowState& w = g_base.windows[i];
    w.handle = kRecords[i]->Handle;
    w.style = GetWindowLongA(w.handle, GWL_STYLE);
    w.exStyle = GetWindowLongA(w.handle, GWL_EXSTYLE);
    GetWindowRect(w.handle, &w.rect);
    if (i != 0) MapWindowPoints(nullptr, MainForm.Handle, reinterpret_cast<POINT*>(&w.rect), 2);
    w.text = TextOf(w.handle);
    w.font = reinterpret_cast<HFONT>(SendMessageA(w.handle, WM_GETFONT, 0, 0));
    for (size_t k = 0; k < std::size(kImageQueries); ++k) {
      w.images[k] = reinterpret_cast<HANDLE>(SendMessageA(w.handle, kImageQueries[k].get, kImageQueries[k].type, 0));
    }
  }
  g_base.focus = GetFocus();
  g_base.seed = RandomSeed;
  g_base.sourceX = Banner.SourceX;
  {
    const std::lock_guard<std::mutex> lock(BallLock);
    const int32_t ball[6] = {PrevBallX, PrevBallY, PrevBallRadius, BallX, BallY, BallRadius};
    std::memcpy(g_base.ball, ball, sizeof ball);
  }
  g_base.timerStart = GetTickCount();
  g_base.icon = LoadIconA(nullptr, IDI_APPLICATION);
  g_base.gdiObjects = w32x::GdiLiveObjectCount();
}

void RestoreWindow(const WindowState& w, bool top) {
  // Icons first: setting one back to none must not take a bitmap restored before it.
  for (size_t k = 0; k < std::size(kImageQueries); ++k) {
    const ImageQuery& q = kImageQueries[k];
    if (reinterpret_cast<HANDLE>(SendMessageA(w.handle, q.get, q.type, 0)) != w.images[k]) {
      SendMessageA(w.handle, q.set, q.type, reinterpret_cast<LPARAM>(w.images[k]));
    }
  }
  const LONG visible = GetWindowLongA(w.handle, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongA(w.handle, GWL_STYLE, (w.style & ~WS_VISIBLE) | visible);
  SetWindowLongA(w.handle, GWL_EXSTYLE, w.exStyle);
  if (top && (IsIconic(w.handle) || IsZoomed(w.handle))) ShowWindow(w.handle, SW_RESTORE);
  if ((w.style & WS_VISIBLE) != visible) ShowWindow(w.handle, visible ? SW_HIDE : SW_SHOWNA);
  SetWindowPos(w.handle, nullptr, w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (TextOf(w.handle) != w.text) SetWindowTextA(w.handle, w.text.c_str());
  if (reinterpret_cast<HFONT>(SendMessageA(w.handle, WM_GETFONT, 0, 0)) != w.font) {
    SendMessageA(w.handle, WM_SETFONT, reinterpret_cast<WPARAM>(w.font), FALSE);
  }
  EnableWindow(w.handle, TRUE);
}

// Puts everything an input may have changed back as start-up left it, right after a
// tick of the timer.
void RestoreBaseline() {
  const DWORD phase = (GetTickCount() - g_base.timerStart) % drawtest::TickPeriodMs;
  if (phase != 0) w32x::AdvanceVirtualClock(drawtest::TickPeriodMs - phase);
  ReleaseCapture();
  for (size_t i = 0; i < kWindowCount; ++i) RestoreWindow(g_base.windows[i], i == 0);
  SendMessageA(ToggleButton.Handle, BM_SETSTATE, FALSE, 0);
  SendMessageA(ToggleButton.Handle, BM_SETCHECK, BST_UNCHECKED, 0);
  SetFocus(g_base.focus);
  CanvasVisible = 1;
  RandomSeed = g_base.seed;
  Banner.SourceX = g_base.sourceX;
  {
    const std::lock_guard<std::mutex> lock(BallLock);
    PrevBallX = g_base.ball[0];
    PrevBallY = g_base.ball[1];
    PrevBallRadius = g_base.ball[2];
    BallX = g_base.ball[3];
    BallY = g_base.ball[4];
    BallRadius = g_base.ball[5];
  }
  InvalidateRect(MainForm.Handle, nullptr, TRUE);
  DoEvents();
}

// A structure of its own allocation, exactly its size, so that reading past it shows.
template <class T>
std::unique_ptr<T> Exact(FuzzedDataProvider& in) {
  auto value = std::make_unique<T>();
  const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(sizeof(T));
  if (!bytes.empty()) std::memcpy(value.get(), bytes.data(), bytes.size());
  return value;
}

// Coordinates in the structures are kept to 16 bits, the range of every point the
// window system carries in an lParam, so that their sums and differences fit an int.
int Coordinate(int value) { return static_cast<int16_t>(value); }
void Bound(POINT& p) {
  p.x = Coordinate(p.x);
  p.y = Coordinate(p.y);
}
void Bound(RECT& r) {
  r.left = Coordinate(r.left);
  r.top = Coordinate(r.top);
  r.right = Coordinate(r.right);
  r.bottom = Coordinate(r.bottom);
}
void Bound(WINDOWPOS& pos) {
  pos.x = Coordinate(pos.x);
  pos.y = Coordinate(pos.y);
  pos.cx = Coordinate(pos.cx);
  pos.cy = Coordinate(pos.cy);
}
void Bound(MINMAXINFO& info) {
  for (POINT* p :
       {&info.ptReserved, &info.ptMaxSize, &info.ptMaxPosition, &info.ptMinTrackSize, &info.ptMaxTrackSize}) {
    Bound(*p);
  }
}
void Bound(CREATESTRUCTA& create) {
  create.x = Coordinate(create.x);
  create.y = Coordinate(create.y);
  create.cx = Coordinate(create.cx);
  create.cy = Coordinate(create.cy);
}

// A device context that lives for one message: a window's own, or a memory DC.
class MessageDc {
 public:
  MessageDc(FuzzedDataProvider& in, HWND window) {
    if (in.ConsumeBool()) {
      dc_ = CreateCompatibleDC(nullptr);
    } else {
      window_ = window;
      dc_ = GetDC(window);
    }
  }
  ~MessageDc() {
    if (window_) ReleaseDC(window_, dc_);
    else DeleteDC(dc_);
  }
  MessageDc(const MessageDc&) = delete;
  MessageDc& operator=(const MessageDc&) = delete;
  HDC get() const { return dc_; }
  WPARAM wparam() const { return reinterpret_cast<WPARAM>(dc_); }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// Parameter values: mostly the ones that mean something here.
class Params {
 public:
  explicit Params(FuzzedDataProvider& in) : in_(in) {}

  uint32_t Word() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return 0;
      case 1:
        return in_.ConsumeIntegralInRange<uint32_t>(1, 16);
      case 2:
        return static_cast<uint32_t>(Point());
      default:
        return in_.ConsumeIntegral<uint32_t>();
    }
  }
  // A point in or near the form's client area, as an lParam.
  LPARAM Point() {
    const int x = in_.ConsumeIntegralInRange(-20, 520);
    const int y = in_.ConsumeIntegralInRange(-20, 260);
    return MAKELPARAM(x, y);
  }
  size_t WindowIndex() { return in_.ConsumeIntegralInRange<size_t>(0, kWindowCount - 1); }
  // One of the program's windows, no window, or a handle that names none.
  HWND AnyWindow() {
    switch (in_.ConsumeIntegralInRange(0, 5)) {
      case 0:
        return nullptr;
      case 1:
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(in_.ConsumeIntegral<uint32_t>()));
      default:
        return Window(WindowIndex());
    }
  }
  // A control id: one of the table's, just past it, a menu command, or any.
  uint32_t ControlId() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return in_.ConsumeIntegralInRange<uint32_t>(0, 7);
      case 1:
        return 1000 + in_.ConsumeIntegralInRange<uint32_t>(0, 7);
      case 2:
        return in_.ConsumeIntegralInRange<uint32_t>(0xFF0, 0x1010);
      default:
        return in_.ConsumeIntegral<uint16_t>();
    }
  }
  HGDIOBJ GdiObject() {
    switch (in_.ConsumeIntegralInRange(0, 6)) {
      case 0:
        return nullptr;
      case 1:
        return GetStockObject(ANSI_VAR_FONT);
      case 2:
        return GetStockObject(SYSTEM_FONT);
      case 3:
        return CanvasFont.FontHandle;
      case 4:
        return g_base.windows[1].images[2];
      case 5:
        return GetStockObject(WHITE_BRUSH);
      default:
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(in_.ConsumeIntegral<uint32_t>()));
    }
  }
  HANDLE Picture() {
    if (in_.ConsumeBool()) return g_base.icon;
    return GdiObject();
  }
  std::string Text() {
    std::string text = in_.ConsumeRandomLengthString(kMaxText);
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
  }

 private:
  FuzzedDataProvider& in_;
};

bool Closes(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_QUIT:
      return true;
    case WM_SYSCOMMAND:
      return (wparam & 0xFFF0) == SC_CLOSE;
    case WM_SYSKEYDOWN:
      return wparam == VK_F4;
    default:
      return false;
  }
}

// Messages that take plain values.
constexpr UINT kValueMessages[] = {
    WM_NULL,         WM_MOVE,           WM_SIZE,          WM_ENABLE,      WM_SETREDRAW,    WM_GETTEXTLENGTH,
    WM_PAINT,        WM_SYSCOLORCHANGE, WM_SHOWWINDOW,    WM_ACTIVATEAPP, WM_CANCELMODE,   WM_CHILDACTIVATE,
    WM_GETFONT,      WM_NCHITTEST,      WM_NCPAINT,       WM_NCACTIVATE,  WM_NCMOUSEMOVE,  WM_NCLBUTTONUP,
    WM_KEYDOWN,      WM_KEYUP,          WM_CHAR,          WM_DEADCHAR,    WM_SYSKEYDOWN,   WM_SYSKEYUP,
    WM_SYSCHAR,      WM_SYSCOMMAND,     WM_TIMER,         WM_INITMENU,    WM_MENUSELECT,   WM_MOUSEMOVE,
    WM_LBUTTONDOWN,  WM_LBUTTONUP,      WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,    WM_RBUTTONDBLCLK,
    WM_MBUTTONDOWN,  WM_MBUTTONUP,      WM_MBUTTONDBLCLK, WM_MOUSEWHEEL,  WM_PARENTNOTIFY, WM_ENTERMENULOOP,
    WM_EXITMENULOOP, WM_ENTERSIZEMOVE,  WM_EXITSIZEMOVE,  WM_CUT,         WM_COPY,         WM_PASTE,
    WM_CLEAR,        WM_UNDO,           WM_GETICON,       STM_GETICON,    STM_GETIMAGE,    BM_GETCHECK,
    BM_SETCHECK,     BM_GETSTATE,       BM_SETSTATE,      BM_SETSTYLE,    BM_CLICK,        BM_GETIMAGE,
};

// A value message; its wParam and lParam as given, or shaped where the message says
// what they are. Posting it is as good as sending it.
struct ValueMessage {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

ValueMessage MakeValueMessage(FuzzedDataProvider& in, Params& p) {
  ValueMessage m{};
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: {
      // Any number whose low word is one of the input messages: the input route looks
      // at the low word only.
      const UINT low = in.ConsumeIntegralInRange<UINT>(WM_MOUSEMOVE, WM_RBUTTONDBLCLK);
      m.message = (static_cast<UINT>(in.ConsumeIntegral<uint16_t>()) << 16) | (in.ConsumeBool() ? low : WM_KEYDOWN);
      break;
    }
    case 1:
      // Class-private and application ranges: the program's windows give them no
      // meaning, so nothing may read their parameters as pointers.
      m.message = in.ConsumeIntegralInRange<UINT>(WM_USER, 0xFFFF);
      break;
    default:
      m.message = in.PickValueInArray(kValueMessages);
      break;
  }
  m.wparam = p.Word();
  m.lparam = static_cast<LPARAM>(p.Word());
  switch (m.message) {
    case WM_TIMER:
      m.lparam = 0;
      break;  // an lParam here is a callback to call
    // Alt+Space opens the system menu, a loop of its own (see WM_SYSCOMMAND).
    case WM_SYSCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (m.wparam == ' ') m.wparam = 'X';
      break;
    case WM_SYSCOMMAND:
      m.wparam = in.PickValueInArray<WPARAM>(
          {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_KEYMENU, SC_RESTORE, in.ConsumeIntegral<uint16_t>()});
      // Moving and sizing from the keyboard, and the system menu that Alt+Space opens,
      // are loops of their own that wait for keys, as on the platform: an input may
      // not start one (see main).
      if ((m.wparam & 0xFFF0) == SC_MOVE || (m.wparam & 0xFFF0) == SC_SIZE ||
          ((m.wparam & 0xFFF0) == SC_KEYMENU && LOWORD(m.lparam) == ' ')) {
        m.wparam = SC_RESTORE;
      }
      break;
    case WM_MOUSEWHEEL:
      m.wparam = MAKEWPARAM(0, in.PickValueInArray<int16_t>({120, -120, 1, -1}));
      break;
    case WM_PARENTNOTIFY:
      m.wparam = MAKEWPARAM(in.PickValueInArray<UINT>({WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, 0x2FF}),
                            in.ConsumeIntegral<uint16_t>());
      m.lparam = p.Point();
      break;
    default:
      break;
  }
  return m;
}

// With VELDRAW_FUZZ_TRACE set, every message an input sends or posts is printed, so
// that a saved input can be read as the sequence it stands for.
const bool g_trace = std::getenv("VELDRAW_FUZZ_TRACE") != nullptr;

size_t IndexOf(HWND window) {
  for (size_t i = 0; i < kWindowCount; ++i) {
    if (Window(i) == window) return i;
  }
  return kWindowCount;
}

void Trace(const char* how, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!g_trace) return;
  std::fprintf(stderr, "%s window %zu message 0x%X wParam 0x%llX lParam 0x%llX\n", how, IndexOf(window), message,
               static_cast<unsigned long long>(wparam), static_cast<unsigned long long>(lparam));
}

LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Trace("send", window, message, wparam, lparam);
  return SendMessageA(window, message, wparam, lparam);
}

void Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Trace("post", window, message, wparam, lparam);
  PostMessageA(window, message, wparam, lparam);
}

// Sends one message whose parameters are pointers, handles or shaped values.
void SendShaped(FuzzedDataProvider& in, Params& p, HWND target) {
  switch (in.ConsumeIntegralInRange(0, 19)) {
    case 0: {  // an owner-drawn item, as the canvases' parent receives it
      const size_t item = p.WindowIndex();
      const MessageDc dc(in, Window(item));
      auto dis = Exact<DRAWITEMSTRUCT>(in);
      Bound(dis->rcItem);
      dis->CtlType = in.PickValueInArray<UINT>({ODT_STATIC, ODT_STATIC, ODT_BUTTON, ODT_MENU, dis->CtlType});
      dis->CtlID = in.ConsumeBool() ? static_cast<UINT>(kRecords[item]->ControlId) : p.ControlId();
      dis->hwndItem = in.ConsumeIntegralInRange(0, 3) ? Window(item) : p.AnyWindow();
      dis->hDC = dc.get();
      const WPARAM id = in.ConsumeIntegralInRange(0, 3) ? dis->CtlID : p.ControlId();
      Send(target, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(dis.get()));
      break;
    }
    case 1: {
      auto header = Exact<NMHDR>(in);
      header->hwndFrom = p.AnyWindow();
      header->idFrom = p.ControlId();
      if (in.ConsumeBool()) header->code = static_cast<UINT>(NM_CLICK);
      const WPARAM id = in.ConsumeIntegralInRange(0, 3) ? header->idFrom : p.ControlId();
      Send(target, WM_NOTIFY, id, reinterpret_cast<LPARAM>(header.get()));
      break;
    }
    case 2: {
      auto measure = Exact<MEASUREITEMSTRUCT>(in);
      Send(target, WM_MEASUREITEM, p.ControlId(), reinterpret_cast<LPARAM>(measure.get()));
      break;
    }
    case 3: {
      auto info = Exact<MINMAXINFO>(in);
      Bound(*info);
      Send(target, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info.get()));
      break;
    }
    case 4: {
      auto pos = Exact<WINDOWPOS>(in);
      Bound(*pos);
      pos->hwnd = in.ConsumeIntegralInRange(0, 3) ? target : p.AnyWindow();
      pos->hwndInsertAfter = in.ConsumeBool() ? HWND_TOP : p.AnyWindow();
      const UINT message = in.ConsumeBool() ? WM_WINDOWPOSCHANGING : WM_WINDOWPOSCHANGED;
      Send(target, message, 0, reinterpret_cast<LPARAM>(pos.get()));
      break;
    }
    case 5: {
      if (in.ConsumeBool()) {
        auto rect = Exact<RECT>(in);
        Bound(*rect);
        Send(target, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(rect.get()));
      } else {
        auto pos = Exact<WINDOWPOS>(in);
        Bound(*pos);
        pos->hwnd = target;
        auto params = Exact<NCCALCSIZE_PARAMS>(in);
        for (RECT& r : params->rgrc) Bound(r);
        params->lppos = pos.get();
        Send(target, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(params.get()));
      }
      break;
    }
    case 6: {
      auto style = Exact<STYLESTRUCT>(in);
      const WPARAM which = static_cast<WPARAM>(static_cast<LONG_PTR>(in.ConsumeBool() ? GWL_STYLE : GWL_EXSTYLE));
      Send(target, in.ConsumeBool() ? WM_STYLECHANGING : WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(style.get()));
      break;
    }
    case 7: {
      if (in.ConsumeIntegralInRange(0, 7) == 0) {
        Send(target, WM_SETTEXT, 0, 0);
        break;
      }
      const std::string text = p.Text();
      auto copy = std::make_unique<char[]>(text.size() + 1);
      std::memcpy(copy.get(), text.c_str(), text.size() + 1);
      Send(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.get()));
      break;
    }
    case 8: {
      const size_t size = in.ConsumeIntegralInRange<size_t>(1, kMaxText);
      auto buffer = std::make_unique<char[]>(size);
      const WPARAM count = in.ConsumeBool() ? size : in.ConsumeIntegralInRange<size_t>(0, size);
      const LRESULT copied = Send(target, WM_GETTEXT, count, reinterpret_cast<LPARAM>(buffer.get()));
      VELDRAW_CHECK(copied >= 0 && (count == 0 || static_cast<size_t>(copied) < count));
      if (count) VELDRAW_CHECK(buffer[static_cast<size_t>(copied)] == '\0');
      break;
    }
    case 9: {
      // Creation messages again, to the form only: the controls' own creation state is
      // theirs to set up once.
      auto create = Exact<CREATESTRUCTA>(in);
      Bound(*create);
      const std::string name = p.Text();
      create->lpCreateParams = nullptr;
      create->hInstance = AppInstance;
      create->hMenu = nullptr;
      create->hwndParent = nullptr;
      create->lpszName = in.ConsumeBool() ? name.c_str() : nullptr;
      create->lpszClass = "Velnorix5743";
      Send(MainForm.Handle, in.ConsumeBool() ? WM_NCCREATE : WM_CREATE, 0, reinterpret_cast<LPARAM>(create.get()));
      break;
    }
    case 10: {  // a control's colours, asked of its parent
      const size_t control = p.WindowIndex();
      const MessageDc dc(in, Window(control));
      const UINT message = in.ConsumeIntegralInRange<UINT>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC);
      const HWND from = in.ConsumeIntegralInRange(0, 3) ? Window(control) : p.AnyWindow();
      Send(target, message, dc.wparam(), reinterpret_cast<LPARAM>(from));
      break;
    }
    case 11: {
      const MessageDc dc(in, target);
      Send(target, WM_ERASEBKGND, in.ConsumeIntegralInRange(0, 7) ? dc.wparam() : 0, 0);
      break;
    }
    case 12:
      Send(target, WM_SETFONT, reinterpret_cast<WPARAM>(p.GdiObject()), in.ConsumeBool());
      break;
    case 13: {
      const UINT message = in.PickValueInArray<UINT>({STM_SETIMAGE, STM_SETICON, BM_SETIMAGE, WM_SETICON});
      const WPARAM type = in.PickValueInArray<WPARAM>({IMAGE_BITMAP, IMAGE_ICON, in.ConsumeIntegral<uint8_t>()});
      const HANDLE picture = p.Picture();
      if (message == STM_SETICON) {
        Send(target, message, reinterpret_cast<WPARAM>(picture), 0);
      } else {
        Send(target, message, type, reinterpret_cast<LPARAM>(picture));
      }
      break;
    }
    case 14: {  // window handles in the parameters
      const UINT message = in.PickValueInArray<UINT>(
          {WM_SETFOCUS, WM_KILLFOCUS, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_CAPTURECHANGED, WM_ENTERIDLE});
      const HWND other = p.AnyWindow();
      if (message == WM_ACTIVATE || message == WM_CAPTURECHANGED || message == WM_ENTERIDLE) {
        Send(target, message, p.Word(), reinterpret_cast<LPARAM>(other));
      } else {
        Send(target, message, reinterpret_cast<WPARAM>(other), static_cast<LPARAM>(p.Word()));
      }
      break;
    }
    case 15: {
      const uint16_t code = in.PickValueInArray<uint16_t>({0, 0, 1, 2, in.ConsumeIntegral<uint16_t>()});
      const WPARAM command = MAKEWPARAM(p.ControlId(), code);
      const LPARAM from = in.ConsumeBool() ? 0 : reinterpret_cast<LPARAM>(p.AnyWindow());
      Send(target, WM_COMMAND, command, from);
      break;
    }
    case 16: {
      const WPARAM code = MAKEWPARAM(in.ConsumeBool() ? SB_THUMBPOSITION : in.ConsumeIntegral<uint16_t>(),
                                     in.ConsumeIntegral<uint16_t>());
      const LPARAM bar = in.ConsumeBool() ? 0 : reinterpret_cast<LPARAM>(p.AnyWindow());
      Send(target, in.ConsumeBool() ? WM_HSCROLL : WM_VSCROLL, code, bar);
      break;
    }
    case 17: {
      // The caption and frame, clicked where nothing starts a loop of its own: the
      // system menu, the menu bar, scroll bars and the close box do.
      const WPARAM hit =
          in.PickValueInArray<WPARAM>({HTNOWHERE, HTCLIENT, HTCAPTION, HTBORDER, HTMINBUTTON, HTMAXBUTTON});
      Send(target, in.ConsumeBool() ? WM_NCLBUTTONDOWN : WM_NCLBUTTONDBLCLK, hit, p.Point());
      break;
    }
    case 18: {
      auto rect = Exact<RECT>(in);
      Bound(*rect);
      Send(target, WM_MOVING, p.Word(), reinterpret_cast<LPARAM>(rect.get()));
      break;
    }
    default: {
      std::unique_ptr<MSG> msg;
      if (in.ConsumeBool()) {
        msg = Exact<MSG>(in);
        Bound(msg->pt);
      }
      Send(target, WM_GETDLGCODE, p.Word(), reinterpret_cast<LPARAM>(msg.get()));
      break;
    }
  }
}

// Real input through the host: a click or a key press at a time, each released again
// in the same action. Alt stays out of it (Alt+F4 closes), and so does F10.
void HostInput(FuzzedDataProvider& in, Params& p) {
  const HWND window = Window(p.WindowIndex());
  RECT client{};
  GetClientRect(window, &client);
  const int x = in.ConsumeIntegralInRange<int>(0, std::max<int>(0, client.right - 1));
  const int y = in.ConsumeIntegralInRange<int>(0, std::max<int>(0, client.bottom - 1));
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      w32x::MouseMove(window, x, y);
      break;
    case 1:
      w32x::Click(window, x, y, in.ConsumeIntegralInRange(1, 3));
      break;
    case 2:
      w32x::Click(window, x, y);
      w32x::Click(window, x, y);
      break;
    default: {
      UINT vk = in.ConsumeIntegralInRange<UINT>(0x08, 0x7B);
      if (vk == VK_MENU || vk == VK_F10) vk = VK_SPACE;
      w32x::PressKey(vk, vk == VK_SPACE ? ' ' : 0);
      break;
    }
  }
}

int RunInput(const uint8_t* data, size_t size) {
  RestoreBaseline();
  FuzzedDataProvider in(data, size);
  Params p(in);
  for (size_t action = 0; action < kMaxActions && in.remaining_bytes() > 0; ++action) {
    const HWND target = Window(p.WindowIndex());
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:
      case 1:
      case 2: {
        const ValueMessage m = MakeValueMessage(in, p);
        if (!Closes(m.message, m.wparam)) Send(target, m.message, m.wparam, m.lparam);
        break;
      }
      case 3: {
        const ValueMessage m = MakeValueMessage(in, p);
        if (!Closes(m.message, m.wparam)) Post(target, m.message, m.wparam, m.lparam);
        break;
      }
      case 4:
        HostInput(in, p);
        break;
      case 5:
        w32x::AdvanceVirtualClock(in.ConsumeIntegralInRange<uint32_t>(1, 350));
        break;
      case 6:
        DoEvents();
        break;
      default:
        SendShaped(in, p, target);
        break;
    }
  }
  DoEvents();

  for (size_t i = 0; i < kWindowCount; ++i) VELDRAW_CHECK(IsWindow(Window(i)));
  int children = 0;
  EnumChildWindows(
      MainForm.Handle, [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
      reinterpret_cast<LPARAM>(&children));
  VELDRAW_CHECK(children == static_cast<int>(kWindowCount) - 1);
  VELDRAW_CHECK(w32x::FindTopLevelWindows().size() == 1);
  MSG quit;
  VELDRAW_CHECK(!PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) || quit.message != WM_QUIT);
  VELDRAW_CHECK(CanvasDc == nullptr);
  VELDRAW_CHECK(w32x::GdiLiveObjectCount() == g_base.gdiObjects);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] { VELDRAW_CHECK(drawtest::DismissProbeBox()); });
  steps.push_back([&argc, &argv] {
    CaptureBaseline();
    // Nothing during an input may wait for input that is not there: a message that
    // starts a modal loop would stop here.
    w32x::InstallHeadlessHost().SetIdleHandler(
        [] { w32x::CheckFailed(__FILE__, __LINE__, "a message started a loop that waits for input"); });
    std::exit(LLVMFuzzerRunDriver(&argc, &argv, RunInput));
  });
  drawtest::RunScripted(kTickCount, std::move(steps));
  w32x::CheckFailed(__FILE__, __LINE__, "the program ended before the fuzzer ran");
}
