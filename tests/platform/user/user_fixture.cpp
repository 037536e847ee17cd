/*
 * Backs the user tests with windows that record the messages they receive. One window procedure
 * serves four registered classes: it logs a message, offers it to the test's hook, and otherwise
 * paints a solid fill or leaves the message to the system's default handling. The log and the hook
 * are shared by the whole process, so SetUp empties both and TearDown destroys leftover windows
 * and drains the queue before the next test. The query helpers filter that log, keeping the order
 * of arrival.
 */
#include "user_fixture.h"

#include <algorithm>
#include <cstdio>

#include "w32x/headless.h"

namespace usertest {
namespace {

std::vector<Logged> g_log;
Hook g_hook;

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Logging comes before the hook, so messages that a hook answers itself are recorded too.
  g_log.push_back(Logged{hwnd, msg, wparam, lparam});
  if (g_hook) {
    Hook hook = g_hook;  // the hook may replace itself
    if (std::optional<LRESULT> r = hook(hwnd, msg, wparam, lparam)) return *r;
  }
  if (msg == WM_PAINT) {
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (std::string(cls) == kFill) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      // MakeFill stores the colour only after the window exists; a paint before that would find 0
      // and fill with black.
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void RegisterOnce() {
  // SetUp runs for every test, but a class name can be registered only once in a process.
  static bool done = false;
  if (done) return;
  done = true;
  const char* names[] = {kPlain, kDouble, kFill, kRedraw};
  // Styles pair with the names above by index, so the two arrays must stay in step.
  const UINT styles[] = {0, CS_DBLCLKS, 0, CS_HREDRAW | CS_VREDRAW};
  for (int i = 0; i < 4; ++i) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = styles[i];
    wc.lpfnWndProc = TestProc;
    wc.cbWndExtra = 16;
    wc.hInstance = GetModuleHandleA(nullptr);
    // Windows takes a system colour plus one in place of a brush, so that 0 can mean no
    // background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = names[i];
    ASSERT_NE(RegisterClassExA(&wc), 0) << names[i];
  }
}

}  // namespace

void UserTest::SetUp() {
  w32x::UseHeadlessTesting();
  RegisterOnce();
  g_hook = nullptr;
  g_log.clear();
}

void UserTest::TearDown() {
  // The hook goes first because destroying windows sends messages, and a hook may refer to locals
  // of a test body that has already ended.
  g_hook = nullptr;
  w32x::InstallHeadlessHost().SetIdleHandler({});
  for (HWND top : w32x::FindTopLevelWindows()) {
    // Destroying one window can take others in the list with it, such as windows it owns, so each
    // handle is checked again.
    if (IsWindow(top)) DestroyWindow(top);
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  g_log.clear();
}

std::vector<Logged>& UserTest::Log() { return g_log; }

void UserTest::SetHook(Hook hook) { g_hook = std::move(hook); }

HWND UserTest::MakeTop(DWORD style, int x, int y, int w, int h, const char* cls, DWORD ex) {
  HWND hwnd = CreateWindowExA(ex, cls, "test", style, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

HWND UserTest::ShownTop(DWORD style, int x, int y, int w, int h) {
  HWND hwnd = MakeTop(style, x, y, w, h);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // The first paint happens here instead of in a later message loop, so a ClearLog after this call
  // removes it from the log.
  UpdateWindow(hwnd);
  return hwnd;
}

HWND UserTest::MakeChild(HWND parent, int id, int x, int y, int w, int h, DWORD style, const char* cls, DWORD ex) {
  HWND hwnd = CreateWindowExA(ex, cls, nullptr, style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

// The rectangle holds edges, not a size: {10,10,50,50} makes a 40 by 40 child at (10,10).
HWND UserTest::MakeFill(HWND parent, int id, RECT r, COLORREF colour, DWORD style) {
  HWND hwnd = MakeChild(parent, id, r.left, r.top, r.right - r.left, r.bottom - r.top, style, kFill);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  return hwnd;
}

// An empty filter lets every message through. Repeats are kept, so the size of the result counts
// deliveries.
std::vector<UINT> UserTest::MessagesOf(HWND hwnd, std::vector<UINT> only) {
  std::vector<UINT> out;
  for (const Logged& l : g_log) {
    if (l.hwnd != hwnd) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), l.msg) == only.end()) continue;
    out.push_back(l.msg);
  }
  return out;
}

// The entries are copies and stay valid after the log is cleared or grows.
std::vector<Logged> UserTest::EntriesOf(HWND hwnd, UINT msg) {
  std::vector<Logged> out;
  for (const Logged& l : g_log) {
    if (l.hwnd == hwnd && l.msg == msg) out.push_back(l);
  }
  return out;
}

std::vector<HWND> UserTest::PaintOrder() {
  std::vector<HWND> out;
  for (const Logged& l : g_log) {
    if (l.msg == WM_PAINT) out.push_back(l.hwnd);
  }
  return out;
}

std::string MessageName(UINT msg) {
  switch (msg) {
    // clang-format off
#define NAME(m) \
  case m: return #m;
    // The # operator takes its argument unexpanded, so the text is the message's name, while the
    // case label uses its number.
    NAME(WM_CREATE) NAME(WM_DESTROY) NAME(WM_MOVE) NAME(WM_SIZE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS)
    NAME(WM_KILLFOCUS) NAME(WM_ENABLE) NAME(WM_SETTEXT) NAME(WM_GETTEXT) NAME(WM_PAINT) NAME(WM_CLOSE)
    NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW) NAME(WM_SETCURSOR) NAME(WM_MOUSEACTIVATE) NAME(WM_GETMINMAXINFO)
    NAME(WM_WINDOWPOSCHANGING) NAME(WM_WINDOWPOSCHANGED) NAME(WM_STYLECHANGING) NAME(WM_STYLECHANGED)
    NAME(WM_NCCREATE) NAME(WM_NCDESTROY) NAME(WM_NCCALCSIZE) NAME(WM_NCHITTEST) NAME(WM_NCPAINT)
    NAME(WM_NCACTIVATE) NAME(WM_KEYDOWN) NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_SYSKEYDOWN) NAME(WM_SYSKEYUP)
    NAME(WM_SYSCHAR) NAME(WM_SYSCOMMAND) NAME(WM_TIMER) NAME(WM_HSCROLL) NAME(WM_VSCROLL) NAME(WM_MOUSEMOVE)
    NAME(WM_LBUTTONDOWN) NAME(WM_LBUTTONUP) NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP)
    NAME(WM_MOUSEWHEEL) NAME(WM_PARENTNOTIFY) NAME(WM_CAPTURECHANGED) NAME(WM_NCLBUTTONDOWN)
    NAME(WM_NCMOUSEMOVE) NAME(WM_CANCELMODE) NAME(WM_GETTEXTLENGTH)
#undef NAME
    default: {
      // clang-format on
      char buf[16];
      // Unlisted messages appear as hex, so 1025 reads 0x0401. Even eight digits fit the buffer.
      std::snprintf(buf, sizeof(buf), "0x%04X", msg);
      return buf;
    }
  }
}

std::string Names(const std::vector<UINT>& msgs) {
  std::string s;
  for (UINT m : msgs) {
    if (!s.empty()) s += ' ';
    s += MessageName(m);
  }
  return s;
}

}  // namespace usertest
