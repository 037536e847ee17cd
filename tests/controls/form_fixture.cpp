/*
 * Puts a recording parent window under the control tests, one that can also act as the owner of
 * owner-drawn items. FormProc logs each message, then lets the test's hook answer it, then draws
 * the item itself or falls back to DefWindowProcA. Commands and Messages read the log back, and
 * InkBox measures what was painted. Log and hook are shared file-level state, reset before the
 * form is created and again in TearDown.
 */
#include "controls/form_fixture.h"

#include <algorithm>
#include <ostream>

namespace controls_test {
namespace {

constexpr char kFormClass[] = "ControlsTestForm";

std::vector<Received> g_log;
FormHook g_hook;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Received r{msg, wparam, lparam};
  if (msg == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    // The structure and its DC belong to the sender, so the item, font and pixel are taken during
    // the message. This happens before the hook or the square below can draw, so they show the
    // state the control handed over.
    r.item = *item;
    r.item_font = GetCurrentObject(item->hDC, OBJ_FONT);
    r.item_pixel = GetPixel(item->hDC, 2, 2);
  }
  g_log.push_back(r);
  if (g_hook) {
    const FormHook hook = g_hook;
    // An answered WM_DRAWITEM returns here, so the black square is not drawn for it.
    if (std::optional<LRESULT> answer = hook(hwnd, msg, wparam, lparam)) return *answer;
  }
  if (msg == WM_DRAWITEM) {
    // The owner draws a black square at (5, 5) to (10, 10) of the item.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    // FillRect leaves out the right and bottom edges, so this covers 5 by 5 pixels, and the pixel
    // sampled at (2, 2) stays outside.
    const RECT square{5, 5, 10, 10};
    FillRect(item->hDC, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

void RegisterForm() {
  static bool done = false;
  if (done) return;
  // Set before the attempt, so a failed registration is not retried; later tests then stop at the
  // null form in SetUp.
  done = true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(kFormColour);
  wc.lpszClassName = kFormClass;
  ASSERT_NE(RegisterClassExA(&wc), 0);
}

}  // namespace

void FormTest::SetUp() {
  w32x::UseHeadlessTesting();
  RegisterForm();
  g_hook = nullptr;
  g_log.clear();
  form = CreateWindowExA(0, kFormClass, "form", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 400, 300,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(form, nullptr);
}

void FormTest::TearDown() {
  g_hook = nullptr;
  for (HWND top : w32x::FindTopLevelWindows()) {
    if (IsWindow(top)) DestroyWindow(top);
  }
  MSG msg;
  // Removes leftover posted messages without dispatching them, so they cannot reach the next
  // test's form.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  g_log.clear();
}

HWND FormTest::Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                     HWND parent) {
  // A control given another parent sends its notifications there, so they do not reach this log
  // directly.
  const HWND hwnd = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : form,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr),
                                    nullptr);
  EXPECT_NE(hwnd, nullptr) << cls;
  return hwnd;
}

void FormTest::Show() {
  ShowWindow(form, SW_SHOWNORMAL);
  UpdateWindow(form);
  Pump();
}

std::vector<Received>& FormTest::Log() { return g_log; }

void FormTest::SetHook(FormHook hook) { g_hook = std::move(hook); }

std::vector<Command> FormTest::Commands() {
  std::vector<Command> out;
  for (const Received& r : g_log) {
    if (r.msg == WM_COMMAND) {
      // The low word of wparam is the id and the high word the code: 0x03000064 gives id 100 and
      // code 0x300.
      out.push_back({LOWORD(r.wparam), HIWORD(r.wparam), reinterpret_cast<HWND>(r.lparam)});
    }
  }
  return out;
}

std::vector<Received> FormTest::Messages(UINT msg) {
  std::vector<Received> out;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(out), [&](const Received& r) { return r.msg == msg; });
  return out;
}

RECT FormTest::InkBox(HWND control, COLORREF colour, const RECT* within) {
  RECT client;
  GetClientRect(control, &client);
  if (within) client = *within;
  RECT box{client.right, client.bottom, 0, 0};
  for (int y = client.top; y < client.bottom; ++y) {
    for (int x = client.left; x < client.right; ++x) {
      if (w32x::ClientPixel(control, x, y) != colour) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  // With non-negative coordinates a match makes right at least 1, so 0 means no pixel matched.
  if (box.right == 0) box = RECT{0, 0, 0, 0};
  return box;
}

// Lets googletest print a readable Command when a comparison fails; it is found through the
// namespace of Command, so it has to stay in controls_test.
std::ostream& operator<<(std::ostream& out, const Command& c) {
  return out << "{id " << c.id << ", code " << c.code << ", control " << c.control << "}";
}

}  // namespace controls_test
