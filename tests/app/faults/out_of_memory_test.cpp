// Allocation failures inside API calls. This program replaces operator new with one
// that a test arms to fail: from the n-th allocation of the calling thread on, every
// allocation throws std::bad_alloc, as when the address space is used up. Each call
// below runs with n = 0, 1, 2, ... until it gets through without reaching its n-th
// allocation, so every allocation it makes fails once in turn. Whatever fails, the call
// must return (no exception leaves it) with its own documented failure result and
// ERROR_NOT_ENOUGH_MEMORY, or succeed; and the window system must stay usable after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "w32x/testing.h"
#include "win32.h"

// ThreadSanitizer's run-time defines operator new itself, so that build cannot replace
// it; there the test is skipped (the thread tests are what that build runs).
#if defined(__SANITIZE_THREAD__)
#define OOM_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// GCC announces the sanitizer with __SANITIZE_THREAD__, Clang through __has_feature, so both
// routes lead to the same macro.
#define OOM_TEST_UNDER_TSAN 1
#endif
#endif

namespace {

// The allocations the calling thread may still make before they fail; -1 for no limit.
thread_local long t_allowance = -1;
// Set when an allocation is refused, and it stays set until the test clears it. It tells a call
// that absorbed a refusal from one that never met the limit. Being thread-local like the
// allowance, it ignores what other threads allocate.
thread_local bool t_refused = false;

#ifndef OOM_TEST_UNDER_TSAN
// Counts the allowance down and refuses once it is 0. With an allowance of 2, two allocations pass
// and the third throws; the count stays at 0, so later ones throw too. At -1 neither test of the
// allowance applies and memory is unlimited.
void* Allocate(std::size_t size, std::size_t alignment) {
  if (t_allowance == 0) {
    t_refused = true;
    throw std::bad_alloc();
  }
  if (t_allowance > 0) --t_allowance;
  // malloc(0) may return null, which would be taken below for exhausted memory, while operator new
  // must give a non-null pointer even for size 0.
  if (size == 0) size = 1;
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 40
  // bytes at alignment 32 give (40 + 31) / 32 * 32 = 64. Memory from either branch can be released
  // with free, which the operators delete below rely on.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  // Real exhaustion throws as well but leaves t_refused alone, since it is not the refusal the
  // test arranged.
  if (!p) throw std::bad_alloc();
  return p;
}

#endif

}  // namespace

#ifndef OOM_TEST_UNDER_TSAN
void* operator new(std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
// The nothrow forms must report failure as null, so the exception ends here; t_refused has been
// set by then, and the refusal still counts for the test.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, alignof(std::max_align_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, alignof(std::max_align_t));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Each form of delete ends in free, to match Allocate. The forms have to be replaced together with
// operator new, or memory from malloc could reach a delete that belongs to another allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// What a new (std::nothrow) expression frees when the constructor throws.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

class Headless : public ::testing::Environment {
 public:
  void SetUp() override { w32x::UseHeadlessTesting(); }
};
// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it; the variable only gives the call a
// place at namespace scope.
const auto* const kHeadless = ::testing::AddGlobalTestEnvironment(new Headless);

constexpr char kFormClass[] = "OutOfMemoryForm";

// The painting is what the tests look at: Rectangle's outline starts at (2, 2) in the DC's default
// black pen, and that pixel is read back after each attempt.
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // With allocations limited, BeginPaint may give no DC; drawing and EndPaint are then skipped
    // together.
    if (const HDC dc = BeginPaint(hwnd, &ps)) {
      Rectangle(dc, 2, 2, 40, 30);
      TextOutA(dc, 4, 4, "painted", 7);
      EndPaint(hwnd, &ps);
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// Runs before each test and the class is not unregistered in between, so when several tests share
// a process the later registrations fail as duplicates. That is harmless, and the result is
// ignored.
void RegisterForm() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  // A class may name a system colour in place of a brush, as the colour's index plus one, so that
  // index 0 differs from having no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  RegisterClassExA(&wc);
}

HWND NewForm(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
  return CreateWindowExA(0, kFormClass, "form", style, 10, 10, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

void HandleEverything() { w32x::PumpUntilIdle(); }

// One call under test: `call` runs with allocations limited and tells whether it
// failed by its failure result; `undo` releases what a successful call made.
struct Call {
  const char* name;
  std::function<void()> prepare;  // runs before each attempt, allocations free
  std::function<bool()> call;     // true for a success
  // It follows failed attempts too, so it has to cope with objects that were not made.
  std::function<void()> undo;     // runs after each attempt, allocations free
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }

class AllocationFailure : public ::testing::TestWithParam<Call> {
 protected:
  void SetUp() override { RegisterForm(); }
  // An ASSERT that fails leaves the test body at once, before undo or the check window's
  // destruction, so windows still standing are ended here.
  void TearDown() override {
    for (HWND top : w32x::FindTopLevelWindows()) DestroyWindow(top);
    HandleEverything();
  }
};

// A call that makes three allocations takes four rounds: with 0, 1 and 2 allowed one is refused,
// and with 3 none is, which ends the loop.
TEST_P(AllocationFailure, GivesTheFailureResultAndLeavesTheSystemUsable) {
#ifdef OOM_TEST_UNDER_TSAN
  GTEST_SKIP() << "operator new cannot be replaced beside ThreadSanitizer's";
#endif
  const Call& c = GetParam();
  for (long allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    if (c.prepare) c.prepare();
    // Clears what prepare or the previous round left, so that an old error cannot pass for the
    // call's own.
    SetLastError(ERROR_SUCCESS);
    bool succeeded = false;
    bool threw = false;
    t_refused = false;
    // Set last, because the trace text, prepare and the other set-up may allocate and must not use
    // up the allowance.
    t_allowance = allowed;
    try {
      succeeded = c.call();
    } catch (...) {
      // Only noted here: the assertion's message allocates, so it has to wait until the limit is
      // lifted.
      threw = true;
    }
    t_allowance = -1;
    // Read before undo and the check window, whose API calls may overwrite the last error.
    const DWORD error = GetLastError();
    ASSERT_FALSE(threw) << "an exception left " << c.name;
    // Success despite a refused allocation is accepted; only a reported failure has to carry the
    // memory error.
    if (!succeeded) {
      ASSERT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << c.name << " failed";
    }
    if (c.undo) c.undo();
    // Memory back: the window system still makes, paints and ends a window.
    const HWND check = NewForm();
    ASSERT_NE(check, nullptr);
    UpdateWindow(check);
    // The corner of FormProc's rectangle is black, unlike the button-face background, so this
    // shows that WM_PAINT was handled and drawn, not merely that the window exists.
    EXPECT_EQ(w32x::ClientPixel(check, 2, 2), RGB(0, 0, 0));
    ASSERT_TRUE(DestroyWindow(check));
    HandleEverything();
    // Nothing was refused, so a higher allowance would change nothing. The call had all it asked
    // for and has to succeed.
    if (!t_refused) {
      EXPECT_TRUE(succeeded) << c.name << " fails with all the memory it asks for";
      break;
    }
  }
}

// These carry handles from prepare and call to undo, as the lambdas capture nothing. The Drop
// functions reset them to null so that no round sees a handle of the one before.
HWND g_form = nullptr;
HWND g_made = nullptr;
HGDIOBJ g_object = nullptr;
HMENU g_menu = nullptr;

void MakeForm() { g_form = NewForm(); }
void DropForm() {
  if (g_form) DestroyWindow(g_form);
  g_form = nullptr;
  HandleEverything();
}
// The made window goes before the form that may be its parent. For a top-level window g_form is
// null, and DropForm then only handles pending messages.
void DropMade() {
  if (g_made && IsWindow(g_made)) DestroyWindow(g_made);
  g_made = nullptr;
  DropForm();
}
void DropObject() {
  if (g_object) DeleteObject(g_object);
  g_object = nullptr;
}
// g_menu is non-null only when the menu did not get attached. An attached menu is destroyed along
// with its window, so destroying it here too would free it twice.
void DropMenu() {
  if (g_menu) DestroyMenu(g_menu);
  g_menu = nullptr;
  DropForm();
}

// Stores the handle before judging it, so that undo finds whatever the call made.
bool Made(HWND w) {
  g_made = w;
  return w != nullptr;
}
bool Object(HGDIOBJ o) {
  g_object = o;
  return o != nullptr;
}

// Built at start-up, so that under the limit the text itself costs no allocation and only
// SetWindowTextA's own are counted.
const std::string kLongText(4000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Calls, AllocationFailure,
    ::testing::Values(
        Call{"CreateWindowExA_TopLevel", nullptr, [] { return Made(NewForm()); }, DropMade},
        Call{"CreateWindowExA_Button", MakeForm,
             [] {
               return Made(CreateWindowExA(0, "BUTTON", "press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 80, 24,
                                           g_form, reinterpret_cast<HMENU>(1), nullptr, nullptr));
             },
             DropMade},
        Call{"CreateWindowExA_Edit", MakeForm,
             [] {
               return Made(CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 5, 120, 60,
                                           g_form, reinterpret_cast<HMENU>(2), nullptr, nullptr));
             },
             DropMade},
        Call{"SetWindowTextA", MakeForm, [] { return SetWindowTextA(g_form, kLongText.c_str()) != FALSE; }, DropForm},
        Call{"SetWindowPos_Grow", MakeForm,
             [] { return SetWindowPos(g_form, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE) != FALSE; },
             DropForm},
        Call{"UpdateWindow", MakeForm,
             [] {
               // Without an update region UpdateWindow sends nothing. Invalidating the client area
               // makes it send WM_PAINT directly, so FormProc's drawing runs under the limit too.
               InvalidateRect(g_form, nullptr, TRUE);
               return UpdateWindow(g_form) != FALSE;
             },
             DropForm},
        Call{"GetDC", MakeForm,
             [] {
               const HDC dc = GetDC(g_form);
               if (dc) ReleaseDC(g_form, dc);
               return dc != nullptr;
             },
             DropForm},
        Call{"PostMessageA", MakeForm, [] { return PostMessageA(g_form, WM_USER, 1, 2) != FALSE; }, DropForm},
        Call{"SetTimer", MakeForm,
             [] {
               // The timer is killed within the call, so no attempt leaves one running.
               const UINT_PTR id = SetTimer(g_form, 7, 100, nullptr);
               if (id) KillTimer(g_form, 7);
               return id != 0;
             },
             DropForm},
        Call{"MessageBoxA",
             [] {
               // A quit message ends the box's loop as soon as it starts.
               PostQuitMessage(0);
             },
             [] {
               // Zero comes back both for the quit message and for a failure, so the last error,
               // cleared before the call, has to tell them apart.
               const int result = MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL);
               MSG msg;
               // The box posts the quit message again when it ends on it; taken off here, it
               // cannot disturb a later message loop.
               while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
               }
               // Ended by the quit message, the box gives 0 with no error set.
               return result == 0 && GetLastError() == ERROR_SUCCESS;
             },
             [] {
               MSG msg;
               while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
               }
             }},
        Call{"RegisterClassExA", nullptr,
             [] {
               WNDCLASSEXA wc{};
               wc.cbSize = sizeof wc;
               wc.lpfnWndProc = DefWindowProcA;
               wc.hInstance = GetModuleHandleA(nullptr);
               wc.lpszClassName = "OutOfMemoryOther";
               // Undo unregisters the class each time. If the name stayed registered, the next
               // attempt would fail as a duplicate instead of for lack of memory.
               return RegisterClassExA(&wc) != 0;
             },
             [] { UnregisterClassA("OutOfMemoryOther", GetModuleHandleA(nullptr)); }},
        Call{"CreateBitmap", nullptr, [] { return Object(CreateBitmap(64, 64, 1, 32, nullptr)); }, DropObject},
        Call{"CreateCompatibleDC", nullptr,
             [] {
               const HDC dc = CreateCompatibleDC(nullptr);
               if (dc) DeleteDC(dc);
               return dc != nullptr;
             },
             nullptr},
        Call{"CreateDIBSection", nullptr,
             [] {
               BITMAPINFO header{};
               header.bmiHeader.biSize = sizeof header.bmiHeader;
               header.bmiHeader.biWidth = 32;
               header.bmiHeader.biHeight = 32;
               header.bmiHeader.biPlanes = 1;
               header.bmiHeader.biBitCount = 32;
               void* bits = nullptr;
               // The zeroed header fields mean uncompressed pixels, here 32 * 32 * 4 = 4096 bytes.
               // With no section handle passed, the system owns that memory and DeleteObject
               // releases it with the bitmap.
               return Object(CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0));
             },
             DropObject},
        Call{"CreateSolidBrush", nullptr, [] { return Object(CreateSolidBrush(RGB(1, 2, 3))); }, DropObject},
        Call{"CreatePen", nullptr, [] { return Object(CreatePen(PS_SOLID, 3, RGB(1, 2, 3))); }, DropObject},
        Call{"CreateFontA", nullptr,
             [] { return Object(CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial")); },
             DropObject},
        Call{"TextOutA", nullptr,
             [] {
               const HDC dc = CreateCompatibleDC(nullptr);
               const HBITMAP bitmap = CreateBitmap(64, 16, 1, 32, nullptr);
               const HGDIOBJ old = SelectObject(dc, bitmap);
               const BOOL ok = TextOutA(dc, 0, 0, "Wg", 2);
               // The bitmap is taken out of the DC before it is deleted, since a GDI object should
               // not be deleted while selected.
               SelectObject(dc, old);
               DeleteObject(bitmap);
               DeleteDC(dc);
               return ok != FALSE;
             },
             nullptr},
        Call{"CreateMenu_AppendMenuA_SetMenu", MakeForm,
             [] {
               // Kept in g_menu from the start, so that when a later step fails, the early return
               // leaves the menu for DropMenu to destroy.
               g_menu = CreateMenu();
               if (!g_menu) return false;
               if (!AppendMenuA(g_menu, MF_STRING, 10, "&File")) return false;
               if (!SetMenu(g_form, g_menu)) return false;
               g_menu = nullptr;  // the window owns it now
               return true;
             },
             DropMenu},
        Call{"LoadImageA_SystemIcon", nullptr,
             [] { return Object(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 48, 48, 0)); },
             [] {
               // An icon is released with DestroyIcon, not DeleteObject, so DropObject would not
               // do here.
               if (g_object) DestroyIcon(static_cast<HICON>(g_object));
               g_object = nullptr;
             }},
        Call{"InitCommonControlsEx", nullptr,
             [] {
               const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
               return InitCommonControlsEx(&init) != FALSE;
             },
             nullptr},
        Call{"CreateStatusWindowA",
             [] {
               // The bar classes are registered while allocations are free, which leaves the
               // creation of the status window as the thing under test.
               MakeForm();
               const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
               InitCommonControlsEx(&init);
             },
             [] { return Made(CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "ready", g_form, 9)); }, DropMade},
        Call{"GlobalAlloc", nullptr,
             [] {
               const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1000);
               if (block) GlobalFree(block);
               return block != nullptr;
             },
             nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
