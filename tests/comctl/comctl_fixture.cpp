/*
 * Puts a recording parent window under the common-control tests. Messages reaching the form go
 * through FormProc, which logs them, offers them to the test's hook and falls back to
 * DefWindowProcA. Codes and Messages filter that log afterwards, while InkBox and CountPixels look
 * at the pixels instead. The log and the hook are file-level state, so SetUp and TearDown both
 * reset them to keep tests apart.
 */
#include "comctl/comctl_fixture.h"

#include <algorithm>
#include <string>

#include "w32x/clock.h"

namespace comctl_test {
namespace {

constexpr char kFormClass[] = "ComctlTestForm";

std::vector<Received> g_log;
FormHook g_hook;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Received r{msg, wparam, lparam, {}};
  // The lparam points at the sender's structure, which need not outlive the call, so the header is
  // copied now; the logged lparam must not be followed later.
  if (msg == WM_NOTIFY && lparam) r.header = *reinterpret_cast<const NMHDR*>(lparam);
  g_log.push_back(r);
  if (g_hook) {
    // Runs a copy, so a hook that calls SetHook does not destroy itself while executing.
    const FormHook hook = g_hook;
    // An answer of 0 still counts as an answer; an empty optional passes the message on to the
    // default procedure.
    if (std::optional<LRESULT> answer = hook(hwnd, msg, wparam, lparam)) return *answer;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void RegisterForm() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // The class outlives a test, and registering the name twice would fail the assertion below.
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kFormClass, &wc)) return;
  wc = WNDCLASSEXA{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(kFormColour);
  wc.lpszClassName = kFormClass;
  ASSERT_NE(RegisterClassExA(&wc), 0);
}

}  // namespace

void ComctlTest::SetUp() {
  w32x::UseHeadlessTesting();
  RegisterForm();
  // Creating the form already sends messages through FormProc, so hook and log are reset first.
  g_hook = nullptr;
  g_log.clear();
  form = CreateWindowExA(0, kFormClass, "form", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 100, 100,
                         420, 320, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(form, nullptr);
}

void ComctlTest::TearDown() {
  g_hook = nullptr;
  for (HWND top : w32x::FindTopLevelWindows()) {
    // Destroying a window also destroys those it owns, so a later handle in the list may already
    // be dead.
    if (IsWindow(top)) DestroyWindow(top);
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  // Cleared last because destroying the form logs messages too.
  g_log.clear();
}

HWND ComctlTest::Create(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD ex_style, HWND parent,
                        const char* text) {
  // The id travels in the menu parameter, which is read as a child id when the style holds
  // WS_CHILD; the caller has to pass that bit.
  const HWND hwnd = CreateWindowExA(ex_style, cls, text, style, x, y, w, h, parent ? parent : form,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr),
                                    nullptr);
  EXPECT_NE(hwnd, nullptr) << cls;
  return hwnd;
}

void ComctlTest::Show() {
  ShowWindow(form, SW_SHOWNORMAL);
  UpdateWindow(form);
  Pump();
}

void ComctlTest::Wait(uint32_t ms) {
  w32x::AdvanceVirtualClock(ms);
  Pump();
}

std::vector<Received>& ComctlTest::Log() { return g_log; }

void ComctlTest::SetHook(FormHook hook) { g_hook = std::move(hook); }

std::vector<UINT> ComctlTest::Codes() {
  std::vector<UINT> out;
  for (const Received& r : g_log) {
    if (r.msg == WM_NOTIFY) out.push_back(r.header.code);
  }
  return out;
}

std::vector<Received> ComctlTest::Messages(UINT msg) {
  std::vector<Received> out;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(out), [&](const Received& r) { return r.msg == msg; });
  return out;
}

RECT ComctlTest::InkBox(HWND control, COLORREF colour, const RECT* within) {
  RECT area;
  GetClientRect(control, &area);
  if (within) area = *within;
  // Starts inside out so the first match sets all four sides: in a 20 by 10 area, one match at (3,
  // 4) turns {20, 10, 0, 0} into {3, 4, 4, 5}, with right and bottom exclusive.
  RECT box{area.right, area.bottom, 0, 0};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (w32x::ClientPixel(control, x, y) != colour) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  if (box.right == 0) box = RECT{0, 0, 0, 0};
  return box;
}

int ComctlTest::CountPixels(HWND control, COLORREF colour, const RECT* within) {
  RECT area;
  GetClientRect(control, &area);
  if (within) area = *within;
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += w32x::ClientPixel(control, x, y) == colour;
  }
  return n;
}

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace comctl_test
