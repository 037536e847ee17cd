/*
 * Hosts a form whose window procedure logs each message it receives and then offers it to the
 * test's hook before falling back to DefWindowProcA. SetUp clears that state and creates the form,
 * the tests create controls on it and read the log through the static accessors, and TearDown
 * destroys the windows. The log and the hook are shared by the procedure and those accessors, so
 * they are reset around each test.
 */
#include "comctl_fixture.h"

#include "support/test_form.h"
#include "w32x/clock.h"

namespace comctl_test {
namespace {

constexpr char kFormClass[] = "ComctlTestForm";

std::vector<Received> g_log;
FormHook g_hook;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Received r{msg, wparam, lparam, {}};
  // Copied now, since the structure behind lParam may be gone once the send returns.
  if (msg == WM_NOTIFY && lparam) r.header = *reinterpret_cast<const NMHDR*>(lparam);
  g_log.push_back(r);
  if (std::optional<LRESULT> answer = testsupport::AskHook(g_hook, hwnd, msg, wparam, lparam)) return *answer;
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

void ComctlTest::SetUp() {
  w32x::UseHeadlessTesting();
  testsupport::RegisterFormClass(kFormClass, FormProc, kFormColour);
  // Reset before the form is created, because creation already sends messages to FormProc; those
  // stay in the log.
  g_hook = nullptr;
  g_log.clear();
  form = CreateWindowExA(0, kFormClass, "form", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 100, 100, 420,
                         320, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(form, nullptr);
}

void ComctlTest::TearDown() {
  // Dropped before the windows go: destruction sends messages, and a hook may refer to locals of
  // the finished test.
  g_hook = nullptr;
  testsupport::DestroyAllWindows();
  g_log.clear();
}

HWND ComctlTest::Create(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle, HWND parent,
                        const char* text) {
  return testsupport::CreateChild(parent ? parent : form, cls, text, style, exStyle, x, y, w, h, id);
}

void ComctlTest::Show() { testsupport::ShowForm(form); }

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

std::vector<Received> ComctlTest::Messages(UINT msg) { return testsupport::MessagesOf(g_log, msg); }

RECT ComctlTest::InkBox(HWND control, COLORREF colour, const RECT* within) {
  return testsupport::InkBox(control, colour, within);
}

int ComctlTest::CountPixels(HWND control, COLORREF colour, const RECT* within) {
  return testsupport::CountPixels(control, colour, within);
}

}  // namespace comctl_test
