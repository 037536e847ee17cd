/*
 * Sets up forms for control tests and reads back what was drawn on them. A test registers the
 * form's class, creates the children, shows the form and then scans client pixels for a colour
 * with InkBox or CountPixels. The scans read pixels, so the painting done by ShowForm has to come
 * first. DestroyAllWindows closes the test, so that neither windows nor queued messages reach the
 * next one.
 */
#include "support/test_form.h"

#include "w32x/testing.h"

namespace testsupport {

std::optional<LRESULT> AskHook(const FormHook& hook, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!hook) return std::nullopt;
  const FormHook copy = hook;
  return copy(hwnd, msg, wparam, lparam);
}

void RegisterFormClass(const char* name, WNDPROC proc, COLORREF background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // A class that is already registered stays as it is: a second call with the same name changes
  // neither its procedure nor its background.
  if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc)) return;
  wc = WNDCLASSEXA{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(background);
  wc.lpszClassName = name;
  ASSERT_NE(RegisterClassExA(&wc), 0);
}

HWND CreateChild(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
                 int id) {
  const HWND hwnd =
      CreateWindowExA(exStyle, cls, text, style, x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                      GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(hwnd, nullptr) << cls;
  return hwnd;
}

void ShowForm(HWND form) {
  ShowWindow(form, SW_SHOWNORMAL);
  UpdateWindow(form);
  w32x::PumpUntilIdle();
}

void DestroyAllWindows() {
  w32x::EndScript();
  for (HWND top : w32x::FindTopLevelWindows()) {
    // Destroying a window also destroys the windows it owns, so a handle later in this list may
    // already be gone.
    if (IsWindow(top)) DestroyWindow(top);
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

RECT InkBox(HWND control, COLORREF colour, const RECT* within) {
  RECT area;
  GetClientRect(control, &area);
  if (within) area = *within;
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
  // A hit in the client area makes right at least 1, so 0 means that no pixel matched; a single
  // hit at (3, 4) gives (3,4,4,5).
  if (box.right == 0) box = RECT{0, 0, 0, 0};
  return box;
}

int CountPixels(HWND control, COLORREF colour, const RECT* within) {
  RECT area;
  GetClientRect(control, &area);
  if (within) area = *within;
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += w32x::ClientPixel(control, x, y) == colour;
  }
  return n;
}

}  // namespace testsupport
