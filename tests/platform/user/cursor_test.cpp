// The cursor on the headless host: the picture it is asked to show (WM_SETCURSOR's
// class cursor, SetCursor, ShowCursor's count), SetCursorPos and ClipCursor.
#include <vector>

#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

constexpr char kCrossClass[] = "CursorTestCross";

// The current cursor and the clip rectangle outlive a test, so TearDown puts both back before the
// base class cleans up.
class CursorTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // SetUp runs for each test but a window class stays registered for the process, and
    // registering the same name twice fails. The flag is set after the assertion, so a failed
    // registration is tried again by the next test.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
      wc.lpszClassName = kCrossClass;
      ASSERT_NE(RegisterClassExA(&wc), 0);
      registered = true;
    }
  }
  void TearDown() override {
    ClipCursor(nullptr);
    SetCursor(nullptr);
    UserTest::TearDown();
  }
  // Asks for the host on every call, so the tests rely on InstallHeadlessHost handing back the
  // host already in use.
  static w32x::HeadlessHost& Host() { return w32x::InstallHeadlessHost(); }
  // The key of the picture on the host's screen, compared with a cursor handle through Key(); 0
  // means that no cursor is shown.
  static uintptr_t Shown() { return Host().Pointer().key; }
  static uintptr_t Key(HCURSOR cursor) { return reinterpret_cast<uintptr_t>(cursor); }
  // A cursor whose top half is red (mask 0) and bottom half transparent (mask 1,
  // colour 0), except one inverting pixel (mask 1, colour white).
  static HCURSOR MadeCursor() {
    std::vector<uint32_t> colour(16 * 16, 0);
    // The first 16 * 8 = 128 pixels are rows 0 to 7. Index 15 * 16 + 15 = 255 is the last pixel,
    // in the transparent half.
    for (int i = 0; i < 16 * 8; ++i) colour[static_cast<size_t>(i)] = 0x00FF0000;
    colour[15 * 16 + 15] = 0x00FFFFFF;
    std::vector<uint16_t> mask(16, 0);
    // The mask has one bit per pixel, so a 16-pixel row is exactly one WORD, and 0xFFFF masks out
    // the entire row.
    for (int row = 8; row < 16; ++row) mask[static_cast<size_t>(row)] = 0xFFFF;
    ICONINFO info{};
    // FALSE makes this a cursor, for which the hot spot is used; an icon's hot spot is its centre.
    info.fIcon = FALSE;
    info.xHotspot = 3;
    info.yHotspot = 5;
    info.hbmColor = CreateBitmap(16, 16, 1, 32, colour.data());
    info.hbmMask = CreateBitmap(16, 16, 1, 1, mask.data());
    HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals can and must be deleted here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return cursor;
  }
};

TEST_F(CursorTest, TheClassCursorShowsWhereTheMouseMoves) {
  HWND top = CreateWindowExA(0, kCrossClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  w32x::PumpUntilIdle();
  // Moving the mouse is what leads to WM_SETCURSOR, and DefWindowProcA answers that with the class
  // cursor.
  ASSERT_TRUE(w32x::MouseMove(top, 20, 20));
  w32x::PumpUntilIdle();
  const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  EXPECT_EQ(Shown(), Key(cross));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cross, &info));
  BITMAP bm{};
  // The width is taken from the mask, which every cursor has; a black-and-white cursor has no
  // colour bitmap. GetIconInfo makes new bitmaps, so both are deleted below.
  GetObjectA(info.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(Host().Pointer().width, bm.bmWidth);
  EXPECT_EQ(Host().Pointer().hotX, static_cast<int>(info.xHotspot));
  EXPECT_EQ(Host().Pointer().hotY, static_cast<int>(info.yHotspot));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  // A window procedure's own SetCursor wins over the class's until the next move.
  EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_IBEAM)), cross);
  EXPECT_EQ(Shown(), Key(LoadCursorA(nullptr, IDC_IBEAM)));
  // The host counts the changes it is asked for, so an equal count shows that the repeated
  // SetCursor stopped short of the host.
  const int changes = Host().Pointer().changes;
  EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_IBEAM)), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_EQ(Host().Pointer().changes, changes) << "the same cursor again asks the host for nothing";
  EXPECT_EQ(SetCursor(nullptr), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_EQ(Shown(), 0u) << "no cursor removes it from the screen";
  DestroyWindow(top);
}

TEST_F(CursorTest, AnInvalidCursorIsRefusedAndChangesNothing) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // Clearing the error first proves that 1402 comes from this SetCursor call.
  SetLastError(0);
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x4321)), nullptr);
  EXPECT_EQ(GetLastError(), 1402u) << "ERROR_INVALID_CURSOR_HANDLE";
  EXPECT_EQ(Shown(), Key(LoadCursorA(nullptr, IDC_ARROW)));
}

TEST_F(CursorTest, TheCursorShowsWhileTheDisplayCountIsZeroOrMore) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // ShowCursor returns the new count: -1, -2, -1, 0, 1, 0. The calls balance out, which matters
  // because TearDown does not reset the count and a negative one would hide the cursor in later
  // tests.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(Shown(), 0u);
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  EXPECT_EQ(Shown(), 0u) << "a new cursor stays hidden too";
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(Shown(), Key(LoadCursorA(nullptr, IDC_WAIT)));
  EXPECT_EQ(ShowCursor(TRUE), 1);
  EXPECT_EQ(ShowCursor(FALSE), 0);
  EXPECT_EQ(Shown(), Key(LoadCursorA(nullptr, IDC_WAIT)));
}

TEST_F(CursorTest, AMadeCursorReachesTheHostWithItsMaskAsAlphaUntilItIsDestroyed) {
  HCURSOR cursor = MadeCursor();
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  const w32x::HeadlessPointer& p = Host().Pointer();
  ASSERT_EQ(p.key, Key(cursor));
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 16);
  EXPECT_EQ(p.hotX, 3);
  EXPECT_EQ(p.hotY, 5);
  EXPECT_EQ(p.argb[0], 0xFFFF0000u) << "opaque red";
  // Index 8 * 16 + 4 is column 4 of row 8, the first transparent row. The inverting pixel has no
  // ARGB equivalent and becomes opaque black.
  EXPECT_EQ(p.argb[8 * 16 + 4], 0u) << "transparent";
  EXPECT_EQ(p.argb[15 * 16 + 15], 0xFF000000u) << "an inverting pixel shows black";
  ASSERT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(Shown(), 0u) << "a destroyed cursor leaves the screen";
  EXPECT_EQ(SetCursor(nullptr), nullptr) << "and is no longer the current one";
}

TEST_F(CursorTest, SetCursorPosMovesThePointerAndTheWindowUnderItHearsOfIt) {
  HWND top = ShownTop(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
  w32x::PumpUntilIdle();
  // The client origin in screen coordinates lets the test place the pointer at client point 30,40
  // whatever the frame's thickness.
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  ClearLog();
  ASSERT_TRUE(SetCursorPos(origin.x + 30, origin.y + 40));
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, origin.x + 30);
  EXPECT_EQ(p.y, origin.y + 40);
  w32x::PumpUntilIdle();
  const std::vector<Logged> moves = EntriesOf(top, WM_MOUSEMOVE);
  // One SetCursorPos gives exactly one move and one WM_SETCURSOR, and the move's lparam is in
  // client coordinates, hence 30 and 40 without the origin.
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(LOWORD(moves[0].lparam), 30);
  EXPECT_EQ(HIWORD(moves[0].lparam), 40);
  EXPECT_EQ(MessagesOf(top, {WM_SETCURSOR}).size(), 1u);
}

TEST_F(CursorTest, ClipCursorConfinesThePositionTheWindowSystemReports) {
  RECT r{};
  ASSERT_TRUE(GetClipCursor(&r));
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN)) << "unconfined: the screen";
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(GetClipCursor(nullptr));

  HWND top = ShownTop(WS_POPUP, 0, 0, 400, 300);
  w32x::PumpUntilIdle();
  SetCursorPos(300, 250);
  const RECT clip{10, 20, 110, 120};
  ASSERT_TRUE(ClipCursor(&clip));
  POINT p{};
  GetCursorPos(&p);
  // The right and bottom edges are exclusive, so the pointer at 300,250 lands on 110 - 1 = 109 and
  // 120 - 1 = 119.
  EXPECT_EQ(p.x, 109) << "moved inside at once";
  EXPECT_EQ(p.y, 119);
  ASSERT_TRUE(GetClipCursor(&r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 120);

  SetCursorPos(-50, 60);
  GetCursorPos(&p);
  // Each axis is limited separately: x goes from -50 to the left edge 10, while y is already
  // inside and stays 60.
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 60);

  w32x::PumpUntilIdle();
  ClearLog();
  // The popup has no frame and sits at 0,0, so client and screen coordinates agree: 200 becomes
  // 109 and 5 becomes 20.
  ASSERT_TRUE(w32x::MouseMove(top, 200, 5));
  w32x::PumpUntilIdle();
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 109);
  EXPECT_EQ(p.y, 20);
  const std::vector<Logged> moves = EntriesOf(top, WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(LOWORD(moves.back().lparam), 109) << "the window sees the confined point";
  EXPECT_EQ(HIWORD(moves.back().lparam), 20);

  // Beyond the screen the rectangle is cut to it; NULL frees the cursor.
  const RECT wide{-100, -100, 5000, 5000};
  ASSERT_TRUE(ClipCursor(&wide));
  ASSERT_TRUE(GetClipCursor(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  ASSERT_TRUE(ClipCursor(nullptr));
  SetCursorPos(300, 250);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 300);
}

}  // namespace
}  // namespace usertest
