// Window and class longs: each write returns the value it replaced, bad indices fail
// with ERROR_INVALID_INDEX, and the values take effect where the platform uses them.
#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

// Registers a window class of its own for each test, with known extra bytes, icons, cursor, brush
// and menu name, then reads and rewrites those values through windows of that class. SetUp runs
// the base fixture first and registers after it; TearDown goes the other way, windows first, then
// the class, then the base. Class data is shared: a write through one window's handle shows in the
// class for its other windows too, while a window's own procedure and extra bytes are separate
// from it.
constexpr char kClass[] = "LongsTestClass";

// Differs from DefWindowProcA in one answer: WM_USER + 1 gives 0x5151 instead of 0, so a single
// SendMessageA tells which of the two procedures a window runs.
LRESULT CALLBACK OtherProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) return 0x5151;
  return DefWindowProcA(h, m, wp, lp);
}

class WindowLongsTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    // The offsets in the tests depend on these sizes. Sixteen class bytes hold eight-byte values
    // at 0 and 8; eight window bytes hold one at 0.
    wc.cbClsExtra = 16;
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    // The icon and cursor handles are made-up numbers, each different, so a value read from the
    // wrong slot fails its comparison.
    wc.hIcon = reinterpret_cast<HICON>(0x1110);
    wc.hIconSm = reinterpret_cast<HICON>(0x1120);
    wc.hCursor = reinterpret_cast<HCURSOR>(0x1130);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCEA(7);
    wc.lpszClassName = kClass;
    atom_ = RegisterClassExA(&wc);
    ASSERT_NE(atom_, 0);
  }
  void TearDown() override {
    // The windows have to go before the class, because UnregisterClassA fails while a window of
    // the class exists.
    for (HWND h : windows_) DestroyWindow(h);
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
    UserTest::TearDown();
  }
  HWND Make(DWORD style = WS_POPUP, HWND parent = nullptr) {
    HWND h = CreateWindowExA(0, kClass, "", style, 0, 0, 60, 40, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    // A window made with a parent is not recorded: it is destroyed with that parent, and a second
    // DestroyWindow would get a dead handle.
    if (!parent) windows_.push_back(h);
    return h;
  }
  ATOM atom_ = 0;
  std::vector<HWND> windows_;
};

TEST_F(WindowLongsTest, ClassWritesReturnThePreviousValue) {
  HWND h = Make();
  // `registered` is the value SetUp gave the class; both the first read and the write must return
  // it. For GCL_CBWNDEXTRA the read gives 8, writing 24 returns 8, and the next read gives 24.
  struct Case {
    const char* name;
    int index;
    ULONG_PTR registered, next;
  } cases[] = {
      {"GCLP_HBRBACKGROUND", GCLP_HBRBACKGROUND, COLOR_WINDOW + 1, COLOR_BTNFACE + 1},
      {"GCLP_HCURSOR", GCLP_HCURSOR, 0x1130, 0x2130},
      {"GCLP_HICON", GCLP_HICON, 0x1110, 0x2110},
      {"GCLP_HICONSM", GCLP_HICONSM, 0x1120, 0x2120},
      {"GCLP_MENUNAME", GCLP_MENUNAME, 7, 9},
      {"GCLP_WNDPROC", GCLP_WNDPROC, reinterpret_cast<ULONG_PTR>(DefWindowProcA),
       reinterpret_cast<ULONG_PTR>(OtherProc)},
      {"GCL_STYLE", GCL_STYLE, CS_HREDRAW, CS_VREDRAW | CS_DBLCLKS},
      {"GCL_CBWNDEXTRA", GCL_CBWNDEXTRA, 8, 24},
      {"GCL_CBCLSEXTRA", GCL_CBCLSEXTRA, 16, 4},
      {"class extra bytes", 8, 0, 0x0102030405060708},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetClassLongPtrA(h, c.index), c.registered) << c.name;
    EXPECT_EQ(SetClassLongPtrA(h, c.index, static_cast<LONG_PTR>(c.next)), c.registered) << c.name;
    EXPECT_EQ(GetClassLongPtrA(h, c.index), c.next) << c.name;
  }
  // GetClassInfoExA has to report what the loop wrote, not what SetUp registered.
  WNDCLASSEXA wc{};
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kClass, &wc));
  EXPECT_EQ(wc.hCursor, reinterpret_cast<HCURSOR>(0x2130));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_VREDRAW | CS_DBLCLKS));
  EXPECT_EQ(wc.cbClsExtra, 4) << "the number is kept, the bytes are not reallocated";
  // The stored count is 4 by now, so a range check based on it would refuse offset 8. The write
  // succeeds and returns the value from the table's last row.
  EXPECT_EQ(SetClassLongPtrA(h, 8, 5), 0x0102030405060708u) << "all sixteen extra bytes are still there";
  EXPECT_EQ(GetClassLongPtrA(h, GCW_ATOM), atom_);
}

TEST_F(WindowLongsTest, BadClassIndicesAndValuesFail) {
  HWND h = Make();
  // `wide` picks the pointer-sized call or the 32-bit one. The range check counts the whole value:
  // eight bytes at offset 9 and four bytes at offset 13 both end at 17, one past the sixteen extra
  // bytes.
  struct Case {
    const char* name;
    bool wide;
    int index;
    LONG_PTR value;
    DWORD error;
  } cases[] = {
      {"past the extra bytes", true, 9, 1, ERROR_INVALID_INDEX},
      {"an unknown index", true, -1000, 1, ERROR_INVALID_INDEX},
      {"the atom is read-only", true, GCW_ATOM, 5, ERROR_INVALID_INDEX},
      {"a negative extra size", true, GCL_CBWNDEXTRA, -4, ERROR_INVALID_PARAMETER},
      {"no procedure", true, GCLP_WNDPROC, 0, ERROR_INVALID_PARAMETER},
      {"a pointer through the 32-bit form", false, GCLP_WNDPROC, 1, ERROR_INVALID_INDEX},
      {"the 32-bit form past the extra bytes", false, 13, 1, ERROR_INVALID_INDEX},
  };
  for (const Case& c : cases) {
    // Zero is also a valid previous value, so the error code is what proves a failure. Clearing it
    // keeps one row from passing on the error of the row before.
    SetLastError(0);
    const ULONG_PTR got =
        c.wide ? SetClassLongPtrA(h, c.index, c.value) : SetClassLongA(h, c.index, static_cast<LONG>(c.value));
    EXPECT_EQ(got, 0u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A refused write must leave the old value, here the procedure and the window extra size.
  EXPECT_EQ(GetClassLongPtrA(h, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(DefWindowProcA));
  EXPECT_EQ(GetClassLongPtrA(h, GCL_CBWNDEXTRA), 8u);
  // The 32-bit forms reach what fits in them.
  EXPECT_EQ(SetClassLongA(h, GCL_STYLE, CS_DBLCLKS), static_cast<DWORD>(CS_HREDRAW));
  EXPECT_EQ(GetClassLongA(h, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
  // Offset 12 is the upper half of the eight-byte value at 8. In little-endian order 0x7777
  // written there reads back from 8 as 0x0000777700000000.
  EXPECT_EQ(SetClassLongA(h, 12, 0x7777), 0u);
  EXPECT_EQ(GetClassLongPtrA(h, 8), 0x0000777700000000u);
  SetLastError(0);
  EXPECT_EQ(GetClassLongPtrA(nullptr, GCL_STYLE), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowLongsTest, ClassChangesServeLaterWindowsAndLaterPaints) {
  HWND before = Make(WS_POPUP | WS_VISIBLE);
  // Both writes go through `before` but change only the class. `before` took its procedure and its
  // 8 extra bytes when it was created, so only `after` gets the new ones.
  SetClassLongPtrA(before, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(OtherProc));
  SetClassLongPtrA(before, GCL_CBWNDEXTRA, 32);
  HWND after = Make(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(SendMessageA(after, WM_USER + 1, 0, 0), 0x5151) << "a new window gets the new procedure";
  EXPECT_EQ(SendMessageA(before, WM_USER + 1, 0, 0), 0) << "an old window keeps its own";
  SetLastError(0);
  // A fresh slot and a failed write both return 0, so the last error decides. Eight bytes at 24
  // end at 32, which fits `after` but not `before`.
  EXPECT_EQ(SetWindowLongPtrA(after, 24, 1), 0);
  EXPECT_EQ(GetLastError(), 0u) << "32 extra bytes";
  EXPECT_EQ(SetWindowLongPtrA(before, 24, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << "still 8";

  // The first paint has to finish with the old brush; otherwise the second pixel check would not
  // show that the change took effect on a window already painted.
  w32x::PumpUntilIdle();
  EXPECT_EQ(w32x::ClientPixel(before, 5, 5), GetSysColor(COLOR_WINDOW));
  SetClassLongPtrA(before, GCLP_HBRBACKGROUND, COLOR_HIGHLIGHT + 1);
  // TRUE asks for the background to be erased, the step that uses the class brush.
  InvalidateRect(before, nullptr, TRUE);
  w32x::PumpUntilIdle();
  EXPECT_EQ(w32x::ClientPixel(before, 5, 5), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(WindowLongsTest, WindowWritesReturnThePreviousValue) {
  HWND top = Make();
  HWND child = Make(WS_CHILD, top);
  ASSERT_TRUE(child);
  // Make passes no ID, so the child gets a known one here; the check after the loop expects 41
  // again.
  SetWindowLongPtrA(child, GWLP_ID, 41);
  struct Case {
    const char* name;
    HWND hwnd;
    int index;
    LONG_PTR next;
  } cases[] = {
      {"GWLP_ID", child, GWLP_ID, 42},
      {"GWLP_USERDATA", top, GWLP_USERDATA, -5},
      {"GWLP_HINSTANCE", top, GWLP_HINSTANCE, 0x4000},
      {"extra bytes", top, 0, 0x1122334455667788},
  };
  // Each row writes, reads back and then restores, so the windows end as they began. The -5 row
  // also shows that a negative value comes back with its sign.
  for (const Case& c : cases) {
    const LONG_PTR before = GetWindowLongPtrA(c.hwnd, c.index);
    EXPECT_EQ(SetWindowLongPtrA(c.hwnd, c.index, c.next), before) << c.name;
    EXPECT_EQ(GetWindowLongPtrA(c.hwnd, c.index), c.next) << c.name;
    EXPECT_EQ(SetWindowLongPtrA(c.hwnd, c.index, before), c.next) << c.name;
  }
  EXPECT_EQ(GetDlgCtrlID(child), 41);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(top));

  // For a top-level window GWLP_HWNDPARENT is its owner.
  HWND owned = Make();
  EXPECT_EQ(SetWindowLongPtrA(owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(top)), 0);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(SetWindowLongPtrA(owned, GWLP_HWNDPARENT, 0), reinterpret_cast<LONG_PTR>(top));
  EXPECT_EQ(GetWindow(owned, GW_OWNER), nullptr);
}

TEST_F(WindowLongsTest, SubclassesChainAndUnwind) {
  HWND h = Make();
  // The two procedures are lambdas without captures, as conversion to WNDPROC requires, so
  // whatever they share has to be static.
  static WNDPROC first = nullptr, second = nullptr;
  static std::vector<int>* order = nullptr;
  std::vector<int> calls;
  order = &calls;
  WNDPROC a = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 2) order->push_back(1);
    return CallWindowProcA(first, w, m, wp, lp);
  };
  WNDPROC b = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 2) {
      order->push_back(2);
      return CallWindowProcA(second, w, m, wp, lp) + 1;
    }
    return CallWindowProcA(second, w, m, wp, lp);
  };
  // `a` calls through `first`, which is filled only when this write returns; no message may reach
  // the window in between. The same holds for `b` and `second`.
  first = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(a)));
  second = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(b)));
  EXPECT_EQ(first, DefWindowProcA);
  EXPECT_EQ(second, a);
  // `b` runs first and logs 2, then calls `a`, which logs 1 and gets 0 from DefWindowProcA; `b`
  // adds 1 on the way back.
  EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 1) << "DefWindowProcA's 0 plus the outer layer's 1";
  EXPECT_EQ(calls, (std::vector<int>{2, 1}));
  // Unwinding puts the earlier procedures back, each write returning the one it replaced.
  EXPECT_EQ(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(second)), reinterpret_cast<LONG_PTR>(b));
  // Layers come off in reverse order. Putting `first` back while `b` was still on top would drop
  // both layers at once.
  EXPECT_EQ(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(first)), reinterpret_cast<LONG_PTR>(a));
  calls.clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(GetClassLongPtrA(h, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(DefWindowProcA))
      << "subclassing a window leaves its class alone";
  // `calls` is a local, so the static pointer is cleared before the vector goes.
  order = nullptr;
}

}  // namespace
}  // namespace usertest
