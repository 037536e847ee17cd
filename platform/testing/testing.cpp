// The test and tool driving API (w32x/testing.h) on the headless host.
#include "w32x/testing.h"

#include <strings.h>

#include "w32x/clock.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"
#include "user/window_system.h"

namespace w32x {
namespace {

using user::Window;

// InstallHeadlessHost also installs the host again on each call, so any helper that goes through
// here makes the headless host the current one.
HeadlessHost& Headless() { return InstallHeadlessHost(); }

// The surface of `hwnd`'s top-level window and the client point mapped into it.
bool ToSurface(HWND hwnd, int x, int y, host::SurfaceId* id, int* sx, int* sy) {
  // On false the three outputs are left unset, so callers must return before using them.
  Window* w = user::FromHandle(hwnd);
  if (!w || w->desktop) return false;
  Window* top = user::TopLevelOf(w);
  if (!top->surface || !top->surface->host_id) return false;
  // Both origins are in the same coordinates, so their difference places the client area inside
  // the surface. With a client origin of (110, 140) and a surface origin of (100, 100), client
  // point (5, 6) becomes (15, 46).
  const POINT co = user::ClientOrigin(w);
  const POINT so = user::SurfaceOrigin(top);
  *id = top->surface->host_id;
  *sx = co.x + x - so.x;
  *sy = co.y + y - so.y;
  return true;
}

// Keys follow the active window, not a window the caller names. With none active the id is 0, and
// the event is still queued for the window system to ignore.
host::SurfaceId KeyboardSurface() {
  Window* active = user::Sys().active;
  return active && active->surface ? active->surface->host_id : 0;
}

struct ScriptState {
  std::vector<ScriptStep> steps;
  // Index of the step to run next; it reaches steps.size() once the last one has been taken.
  size_t next = 0;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

void Idle() {
  ScriptState& s = Script();
  if (s.next < s.steps.size()) {
    // Taken before it runs: a step that enters a modal loop sees the next step run
    // from inside that loop.
    ScriptStep step = s.steps[s.next++];
    // The step runs from a local copy, so it may call RunScript or EndScript, which replace or
    // clear the vector, without destroying the function being executed.
    step();
    return;
  }
  // With the handler gone, later idle waits block instead of coming back here, so a script that
  // runs out posts its quit once.
  Headless().SetIdleHandler({});
  PostQuitMessage(kScriptExhausted);
}

}  // namespace

void UseHeadlessTesting(uint32_t startTick) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallHeadlessHost();
  UseVirtualClock(startTick);
}

bool MouseMove(HWND hwnd, int x, int y) {
  host::SurfaceId id;
  int sx, sy;
  if (!ToSurface(hwnd, x, y, &id, &sx, &sy)) return false;
  Headless().InjectMouseMove(id, sx, sy);
  return true;
}

bool MouseDown(HWND hwnd, int x, int y, int button) {
  host::SurfaceId id;
  int sx, sy;
  if (!ToSurface(hwnd, x, y, &id, &sx, &sy)) return false;
  Headless().InjectMouseButton(id, button, true, sx, sy);
  return true;
}

bool MouseUp(HWND hwnd, int x, int y, int button) {
  host::SurfaceId id;
  int sx, sy;
  if (!ToSurface(hwnd, x, y, &id, &sx, &sy)) return false;
  Headless().InjectMouseButton(id, button, false, sx, sy);
  return true;
}

bool Click(HWND hwnd, int x, int y, int button) {
  // The three events are queued together, before the window system handles the first of them. A
  // window that cannot be mapped stops the chain at the move.
  return MouseMove(hwnd, x, y) && MouseDown(hwnd, x, y, button) && MouseUp(hwnd, x, y, button);
}

bool MouseWheel(HWND hwnd, int x, int y, int delta) {
  host::SurfaceId id;
  int sx, sy;
  if (!ToSurface(hwnd, x, y, &id, &sx, &sy)) return false;
  Headless().InjectMouseWheel(id, delta, sx, sy);
  return true;
}

void KeyDown(UINT vk, char ch) {
  // Looked up once, so the key and its character go to the same surface.
  const host::SurfaceId id = KeyboardSurface();
  Headless().InjectKey(id, vk, true);
  if (ch) Headless().InjectText(id, std::string(1, ch));
}

void KeyUp(UINT vk) { Headless().InjectKey(KeyboardSurface(), vk, false); }

void PressKey(UINT vk, char ch) {
  KeyDown(vk, ch);
  KeyUp(vk);
}

void TypeText(const std::string& text) {
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') {
      // Virtual key codes of letters are their ASCII capitals: 'b' is sent as key 'B' (0x42) with
      // the text 'b'.
      PressKey(static_cast<UINT>(c - 'a' + 'A'), c);
    } else if (c >= 'A' && c <= 'Z') {
      // Shift is held for this letter alone: "Ab" gives Shift down, the A key, Shift up, then the
      // B key.
      KeyDown(VK_SHIFT);
      PressKey(static_cast<UINT>(c), c);
      KeyUp(VK_SHIFT);
    } else if (c >= '0' && c <= '9') {
      PressKey(static_cast<UINT>(c), c);
    } else if (c == ' ') {
      PressKey(VK_SPACE, ' ');
    } else if (c == '\n' || c == '\r') {
      PressKey(VK_RETURN, '\r');
    } else if (c == '\t') {
      PressKey(VK_TAB, '\t');
    } else if (c == '\b') {
      PressKey(VK_BACK, '\b');
    } else {
      Headless().InjectText(KeyboardSurface(), std::string(1, c));
    }
  }
}

bool RequestClose(HWND top) {
  Window* w = user::FromHandle(top);
  if (!w || !user::IsTop(w) || !w->surface || !w->surface->host_id) return false;
  Headless().InjectClose(w->surface->host_id);
  return true;
}

COLORREF ClientPixel(HWND hwnd, int x, int y) {
  Window* w = user::FromHandle(hwnd);
  if (!w || w->desktop || x < 0 || y < 0 || x >= user::Width(w->client) || y >= user::Height(w->client)) {
    return CLR_INVALID;
  }
  Window* top = user::TopLevelOf(w);
  // The pixel comes from the window system's own surface, not from the host's screen copy, so
  // drawing shows here even before it is presented.
  if (!top->surface) return CLR_INVALID;
  const user::Surface& s = *top->surface;
  const POINT co = user::ClientOrigin(w);
  const POINT so = user::SurfaceOrigin(top);
  const int sx = co.x + x - so.x, sy = co.y + y - so.y;
  if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return CLR_INVALID;
  // Surface pixels are 0x00RRGGBB while a COLORREF has red in its low byte: 0x00112233 becomes
  // 0x00332211.
  const uint32_t p = s.pixels[static_cast<size_t>(sy) * s.width + sx];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool SnapshotPng(HWND hwnd, const char* path) {
  Window* w = user::FromHandle(hwnd);
  if (!w || w->desktop || !path) return false;
  Window* top = user::TopLevelOf(w);
  if (!top->surface) return false;
  user::Surface& s = *top->surface;
  const POINT co = user::ClientOrigin(w);
  const POINT so = user::SurfaceOrigin(top);
  const RECT client{co.x - so.x, co.y - so.y, co.x - so.x + user::Width(w->client),
                    co.y - so.y + user::Height(w->client)};
  // A client area that reaches past the surface is clipped, so the PNG can be smaller than the
  // client area.
  const RECT r = user::IntersectRects(client, RECT{0, 0, s.width, s.height});
  if (user::RectEmpty(r)) return false;
  host::PixelView view = s.View();
  // Moves the view to the rectangle's first pixel without copying: in a surface 300 wide, top 30
  // and left 4 give an offset of 9004.
  view.pixels += static_cast<size_t>(r.top) * s.width + r.left;
  view.width = user::Width(r);
  view.height = user::Height(r);
  return SavePixelsPng(view, path);
}

std::vector<HWND> FindTopLevelWindows(const char* className, const char* title) {
  std::vector<HWND> found;
  for (Window* top : user::Sys().desktop->children) {
    // Class names match without regard to case, as Win32 treats them; titles must match exactly.
    if (className && strcasecmp(top->cls->name.c_str(), className) != 0) continue;
    if (title && top->text != title) continue;
    found.push_back(top->handle);
  }
  return found;
}

HWND FindTopLevelWindow(const char* className, const char* title) {
  const std::vector<HWND> found = FindTopLevelWindows(className, title);
  return found.empty() ? nullptr : found.front();
}

void RunScript(std::vector<ScriptStep> steps) {
  user::Sys();
  ScriptState& s = Script();
  // Replaces whatever was left of an earlier script. With an empty list the first idle moment
  // posts the quit.
  s.steps = std::move(steps);
  s.next = 0;
  Headless().SetIdleHandler(Idle);
}

void EndScript() {
  ScriptState& s = Script();
  s.steps.clear();
  s.next = 0;
  Headless().SetIdleHandler({});
}

bool ScriptFinished() {
  const ScriptState& s = Script();
  // The index advances before a step runs, so this is already true inside the last step.
  return s.next >= s.steps.size();
}

ScriptStep WaitMs(uint32_t ms) {
  // Time moves when the step runs, not when the list is built, so ms is captured by value.
  return [ms] { AdvanceVirtualClock(ms); };
}

void PumpUntilIdle() {
  // Without the hold, the peek that finds the queue empty would run a script step from inside this
  // pump.
  Headless().HoldIdle(true);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posted again with the same exit code, so the message loop outside still sees the quit.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Headless().HoldIdle(false);
}

int RunMessageLoop() {
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT, whose wParam is the exit code; a script that ran out ends
  // here with kScriptExhausted.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace w32x
