/*
 * Records every message the test form receives and lets a test answer it before the default
 * handling does. FormProc appends to a log and then asks the hook; the fixture's static methods
 * read and filter that log. Log and hook are shared by the whole program, so SetUp and TearDown
 * reset them around each test.
 */
#include "platform/user/controls/form_fixture.h"

#include <ostream>

#include "support/test_form.h"

namespace controls_test {
namespace {

constexpr char kFormClass[] = "ControlsTestForm";

// Global because the window procedure has no pointer to the fixture.
std::vector<Received> g_log;
FormHook g_hook;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Received r{msg, wparam, lparam};
  if (msg == WM_DRAWITEM) {
    // The structure and its DC are valid only during the message, so the item is copied and its
    // font and pixel are read now, before anything is drawn below.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    r.item = *item;
    r.item_font = GetCurrentObject(item->hDC, OBJ_FONT);
    r.item_pixel = GetPixel(item->hDC, 2, 2);
  }
  g_log.push_back(r);
  // The message is already in the log, so an answered one is recorded too. An answer to
  // WM_DRAWITEM also prevents the square.
  if (std::optional<LRESULT> answer = testsupport::AskHook(g_hook, hwnd, msg, wparam, lparam)) return *answer;
  if (msg == WM_DRAWITEM) {
    // The owner draws a black square at (5, 5) to (10, 10) of the item.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    const RECT square{5, 5, 10, 10};
    FillRect(item->hDC, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

void FormTest::SetUp() {
  w32x::UseHeadlessTesting();
  testsupport::RegisterFormClass(kFormClass, FormProc, kFormColour);
  // Cleared before the form exists, since creating it already sends messages to FormProc.
  g_hook = nullptr;
  g_log.clear();
  form = CreateWindowExA(0, kFormClass, "form", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 400, 300, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(form, nullptr);
}

void FormTest::TearDown() {
  // A hook may refer to locals of the finished test, so it must go before destroying the windows
  // sends more messages.
  g_hook = nullptr;
  testsupport::DestroyAllWindows();
  g_log.clear();
}

HWND FormTest::Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HWND parent) {
  return testsupport::CreateChild(parent ? parent : form, cls, text, WS_CHILD | WS_VISIBLE | style, 0, x, y, w, h, id);
}

void FormTest::Show() { testsupport::ShowForm(form); }

std::vector<Received>& FormTest::Log() { return g_log; }

void FormTest::SetHook(FormHook hook) { g_hook = std::move(hook); }

std::vector<Command> FormTest::Commands() {
  std::vector<Command> out;
  for (const Received& r : g_log) {
    if (r.msg == WM_COMMAND) {
      out.push_back({LOWORD(r.wparam), HIWORD(r.wparam), reinterpret_cast<HWND>(r.lparam)});
    }
  }
  return out;
}

std::vector<Received> FormTest::Messages(UINT msg) { return testsupport::MessagesOf(g_log, msg); }

RECT FormTest::InkBox(HWND control, COLORREF colour, const RECT* within) {
  return testsupport::InkBox(control, colour, within);
}

std::ostream& operator<<(std::ostream& out, const Command& c) {
  return out << "{id " << c.id << ", code " << c.code << ", control " << c.control << "}";
}

}  // namespace controls_test
