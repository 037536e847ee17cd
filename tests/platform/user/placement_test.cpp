// Window placement and the window commands: where a window returns to from each state,
// and WM_SYSCOMMAND carrying out minimize, maximize, restore and close.
#include "user_fixture.h"

namespace usertest {
namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WindowRectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

WINDOWPLACEMENT PlacementOf(HWND h) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  EXPECT_TRUE(GetWindowPlacement(h, &wp));
  return wp;
}

using PlacementTest = UserTest;

TEST_F(PlacementTest, EachStateReportsItsShowCommandAndTheNormalRectangle) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 300, 200);
  const RECT normal{80, 60, 380, 260};
  WINDOWPLACEMENT wp = PlacementOf(top);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_TRUE(Same(wp.rcNormalPosition, normal));
  EXPECT_EQ(wp.ptMaxPosition.x, -1);
  EXPECT_EQ(wp.flags, 0u);

  ShowWindow(top, SW_SHOWMAXIMIZED);
  wp = PlacementOf(top);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_TRUE(Same(wp.rcNormalPosition, normal));
  EXPECT_EQ(wp.ptMaxPosition.x, WindowRectOf(top).left);
  EXPECT_EQ(wp.ptMaxPosition.y, WindowRectOf(top).top);

  // Minimized from maximized, a restore maximizes again; the next one restores.
  ShowWindow(top, SW_MINIMIZE);
  wp = PlacementOf(top);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(wp.flags, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  EXPECT_TRUE(Same(wp.rcNormalPosition, normal));
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(top));
  EXPECT_TRUE(Same(WindowRectOf(top), normal));

  // A child reports in its parent's client coordinates.
  HWND child = MakeChild(top, 1, 7, 9, 30, 20);
  EXPECT_TRUE(Same(PlacementOf(child).rcNormalPosition, RECT{7, 9, 37, 29}));
}

TEST_F(PlacementTest, SetWindowPlacementTakesTheNormalRectangleThenTheShowCommand) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 300, 200);
  WINDOWPLACEMENT wp = PlacementOf(top);
  wp.rcNormalPosition = RECT{10, 20, 210, 170};
  wp.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(top, &wp));
  EXPECT_TRUE(Same(WindowRectOf(top), wp.rcNormalPosition));

  wp.rcNormalPosition = RECT{30, 40, 130, 140};
  wp.showCmd = SW_SHOWMAXIMIZED;
  ASSERT_TRUE(SetWindowPlacement(top, &wp));
  EXPECT_TRUE(IsZoomed(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(Same(WindowRectOf(top), wp.rcNormalPosition)) << "restored to the rectangle given";

  wp.showCmd = SW_SHOWMINIMIZED;
  wp.flags = WPF_RESTORETOMAXIMIZED;
  ASSERT_TRUE(SetWindowPlacement(top, &wp));
  EXPECT_TRUE(IsIconic(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(top));

  struct Bad {
    const char* name;
    UINT length, showCmd;
  } bad[] = {{"no length", 0, SW_SHOWNORMAL},
             {"a longer length", sizeof(wp) + 4, SW_SHOWNORMAL},
             {"an unknown show command", sizeof(wp), 77}};
  for (const Bad& b : bad) {
    WINDOWPLACEMENT w = wp;
    w.length = b.length;
    w.showCmd = b.showCmd;
    SetLastError(0);
    EXPECT_FALSE(SetWindowPlacement(top, &w)) << b.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << b.name;
  }
  WINDOWPLACEMENT unset{};
  EXPECT_FALSE(GetWindowPlacement(top, &unset));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PlacementTest, SysCommandsAreCarriedOut) {
  struct Case {
    const char* name;
    UINT first, command;
    bool iconic, zoomed, alive;
  } cases[] = {
      {"SC_MAXIMIZE", SW_SHOWNORMAL, SC_MAXIMIZE, false, true, true},
      {"SC_MINIMIZE", SW_SHOWNORMAL, SC_MINIMIZE, true, false, true},
      {"SC_RESTORE from maximized", SW_SHOWMAXIMIZED, SC_RESTORE, false, false, true},
      {"SC_RESTORE from minimized", SW_MINIMIZE, SC_RESTORE, false, false, true},
      {"SC_CLOSE", SW_SHOWNORMAL, SC_CLOSE, false, false, false},
      // The low four bits belong to the system.
      {"SC_MAXIMIZE with low bits", SW_SHOWNORMAL, SC_MAXIMIZE | 0x2, false, true, true},
  };
  for (const Case& c : cases) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW, 80, 60, 300, 200);
    ShowWindow(top, static_cast<int>(c.first));
    SendMessageA(top, WM_SYSCOMMAND, c.command, 0);
    EXPECT_EQ(IsWindow(top) != FALSE, c.alive) << c.name;
    if (!c.alive) continue;
    EXPECT_EQ(IsIconic(top) != FALSE, c.iconic) << c.name;
    EXPECT_EQ(IsZoomed(top) != FALSE, c.zoomed) << c.name;
    if (!c.iconic && !c.zoomed) {
      EXPECT_TRUE(Same(WindowRectOf(top), RECT{80, 60, 380, 260})) << c.name;
    }
    DestroyWindow(top);
  }
}

}  // namespace
}  // namespace usertest
