// Window placement and the window commands: where a window returns to from each state,
// and WM_SYSCOMMAND carrying out minimize, maximize, restore and close.
#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

// Moves windows between normal, minimized and maximized and checks that each route leaves the same
// traces: the placement record, IsIconic and IsZoomed, the last WM_SIZE and the state of the
// host's surface. Changes start from a show command, a system command, SetWindowPlacement or the
// host itself, and the normal rectangle has to survive them so that a restore can return to it.
// The helpers compare rectangles and read them in a form the checks can use directly. Tests that
// follow a surface take its id while the window is the topmost one.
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
  // The length has to be filled in before the call; a zeroed structure is refused, as a later test
  // checks.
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
  // -1 means that no maximized position has been recorded yet. After the first maximize it holds
  // the window's actual corner.
  EXPECT_EQ(wp.ptMaxPosition.x, -1);
  EXPECT_EQ(wp.flags, 0u);

  ShowWindow(top, SW_SHOWMAXIMIZED);
  wp = PlacementOf(top);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The window now fills another rectangle, but the record still holds the one to return to.
  EXPECT_TRUE(Same(wp.rcNormalPosition, normal));
  EXPECT_EQ(wp.ptMaxPosition.x, WindowRectOf(top).left);
  EXPECT_EQ(wp.ptMaxPosition.y, WindowRectOf(top).top);

  // Minimized from maximized, a restore maximizes again; the next one restores.
  ShowWindow(top, SW_MINIMIZE);
  wp = PlacementOf(top);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // This flag is how the window remembers that it was maximized before, since showCmd now says
  // minimized.
  EXPECT_EQ(wp.flags, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  EXPECT_TRUE(Same(wp.rcNormalPosition, normal));
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(top));
  EXPECT_TRUE(Same(WindowRectOf(top), normal));

  // A child reports in its parent's client coordinates.
  HWND child = MakeChild(top, 1, 7, 9, 30, 20);
  // The right and bottom edges are 7 + 30 = 37 and 9 + 20 = 29, with no offset for where the
  // parent is on the screen.
  EXPECT_TRUE(Same(PlacementOf(child).rcNormalPosition, RECT{7, 9, 37, 29}));
}

TEST_F(PlacementTest, SetWindowPlacementTakesTheNormalRectangleThenTheShowCommand) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 300, 200);
  WINDOWPLACEMENT wp = PlacementOf(top);
  wp.rcNormalPosition = RECT{10, 20, 210, 170};
  wp.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(top, &wp));
  EXPECT_TRUE(Same(WindowRectOf(top), wp.rcNormalPosition));

  // While maximized the new rectangle cannot be seen in the window's position, so it is checked
  // after a restore.
  wp.rcNormalPosition = RECT{30, 40, 130, 140};
  wp.showCmd = SW_SHOWMAXIMIZED;
  ASSERT_TRUE(SetWindowPlacement(top, &wp));
  EXPECT_TRUE(IsZoomed(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(Same(WindowRectOf(top), wp.rcNormalPosition)) << "restored to the rectangle given";

  wp.showCmd = SW_SHOWMINIMIZED;
  // The window was in its normal state just before, so it is the flag given here, not its history,
  // that makes the restore maximize it.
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
    // Cleared so that an error left by the previous entry cannot pass for this one.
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
    // The first value is a show command that sets the starting state; the second is the system
    // command under test.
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
    // After SC_CLOSE the handle is dead, so the state checks and DestroyWindow are skipped.
    if (!c.alive) continue;
    EXPECT_EQ(IsIconic(top) != FALSE, c.iconic) << c.name;
    EXPECT_EQ(IsZoomed(top) != FALSE, c.zoomed) << c.name;
    if (!c.iconic && !c.zoomed) {
      EXPECT_TRUE(Same(WindowRectOf(top), RECT{80, 60, 380, 260})) << c.name;
    }
    DestroyWindow(top);
  }
}

// Every way into a state reaches the host: the show commands, the system commands and
// SetWindowPlacement, with WM_SIZE telling the window which state it is in.
TEST_F(PlacementTest, TheHostMinimizesMaximizesAndRestoresTheSurface) {
  using host::SurfaceState;
  // For each route: the starting show command, the action, and then the surface state, the WM_SIZE
  // code and the placement's show command that must all agree afterwards.
  struct Case {
    const char* name;
    int first;  // the show command before, from the normal state
    std::function<void(HWND)> act;
    SurfaceState state;
    WPARAM size;
    UINT showCmd;
  } cases[] = {
      {"SW_MINIMIZE", SW_SHOWNORMAL, [](HWND h) { ShowWindow(h, SW_MINIMIZE); }, SurfaceState::Minimized,
       SIZE_MINIMIZED, SW_SHOWMINIMIZED},
      {"SW_SHOWMINIMIZED", SW_SHOWNORMAL, [](HWND h) { ShowWindow(h, SW_SHOWMINIMIZED); }, SurfaceState::Minimized,
       SIZE_MINIMIZED, SW_SHOWMINIMIZED},
      {"SW_MAXIMIZE", SW_SHOWNORMAL, [](HWND h) { ShowWindow(h, SW_MAXIMIZE); }, SurfaceState::Maximized,
       SIZE_MAXIMIZED, SW_SHOWMAXIMIZED},
      {"SW_RESTORE from minimized", SW_MINIMIZE, [](HWND h) { ShowWindow(h, SW_RESTORE); }, SurfaceState::Normal,
       SIZE_RESTORED, SW_SHOWNORMAL},
      {"SW_RESTORE from maximized", SW_MAXIMIZE, [](HWND h) { ShowWindow(h, SW_RESTORE); }, SurfaceState::Normal,
       SIZE_RESTORED, SW_SHOWNORMAL},
      {"SC_MINIMIZE", SW_SHOWNORMAL, [](HWND h) { SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
       SurfaceState::Minimized, SIZE_MINIMIZED, SW_SHOWMINIMIZED},
      {"SC_MAXIMIZE", SW_SHOWNORMAL, [](HWND h) { SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
       SurfaceState::Maximized, SIZE_MAXIMIZED, SW_SHOWMAXIMIZED},
      {"SC_RESTORE", SW_MAXIMIZE, [](HWND h) { SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0); }, SurfaceState::Normal,
       SIZE_RESTORED, SW_SHOWNORMAL},
      {"SetWindowPlacement", SW_SHOWNORMAL,
       [](HWND h) {
         // Starts from the current placement, so the normal rectangle stays as it is and just the
         // show command changes.
         WINDOWPLACEMENT wp = PlacementOf(h);
         wp.showCmd = SW_SHOWMAXIMIZED;
         SetWindowPlacement(h, &wp);
       },
       SurfaceState::Maximized, SIZE_MAXIMIZED, SW_SHOWMAXIMIZED},
      // Restored, a window minimized from maximized is maximized again.
      {"SW_RESTORE to maximized", SW_MAXIMIZE,
       [](HWND h) {
         ShowWindow(h, SW_MINIMIZE);
         ShowWindow(h, SW_RESTORE);
       },
       SurfaceState::Maximized, SIZE_MAXIMIZED, SW_SHOWMAXIMIZED},
  };
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  for (const Case& c : cases) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW, 80, 60, 300, 200);
    ShowWindow(top, c.first);
    w32x::PumpUntilIdle();
    // Taken before the action and looked up again after it: the window must keep its surface
    // through the change and not get a new one.
    const host::SurfaceId id = host.SurfacesTopFirst().front();
    // Drops the WM_SIZE messages of creation and of the starting command, so those found later
    // come from the action.
    ClearLog();
    c.act(top);
    // There is no pumping between the action and this look, so the new state must reach the host
    // within the call itself.
    const w32x::HeadlessSurface* surface = host.FindSurface(id);
    ASSERT_NE(surface, nullptr) << c.name;
    EXPECT_EQ(surface->state, c.state) << c.name;
    EXPECT_TRUE(surface->visible) << c.name;
    EXPECT_EQ(IsIconic(top) != FALSE, c.state == SurfaceState::Minimized) << c.name;
    EXPECT_EQ(IsZoomed(top) != FALSE, c.state == SurfaceState::Maximized) << c.name;
    EXPECT_EQ(PlacementOf(top).showCmd, c.showCmd) << c.name;
    const std::vector<Logged> sizes = EntriesOf(top, WM_SIZE);
    ASSERT_FALSE(sizes.empty()) << c.name;
    // The last message counts, because an action may pass through a state on the way: minimizing
    // and then restoring to maximized must end with SIZE_MAXIMIZED.
    EXPECT_EQ(sizes.back().wparam, c.size) << c.name;
    if (c.state == SurfaceState::Normal) {
      EXPECT_TRUE(Same(WindowRectOf(top), RECT{80, 60, 380, 260})) << c.name;
    }
    DestroyWindow(top);
  }
}

// The user minimizes, maximizes or restores the window with the window manager: the
// window hears it as the system command of the caption's buttons.
TEST_F(PlacementTest, TheWindowManagersStateChangesArriveAsSystemCommands) {
  using host::SurfaceState;
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 300, 200);
  w32x::PumpUntilIdle();
  const host::SurfaceId id = host.SurfacesTopFirst().front();
  // The steps share one window and their order matters, since each begins in the state the
  // previous one left. The last leaves the window normal, which the check after the loop relies
  // on.
  struct Step {
    SurfaceState state;
    WPARAM command, size;
  } steps[] = {
      {SurfaceState::Minimized, SC_MINIMIZE, SIZE_MINIMIZED},
      {SurfaceState::Normal, SC_RESTORE, SIZE_RESTORED},
      {SurfaceState::Maximized, SC_MAXIMIZE, SIZE_MAXIMIZED},
      {SurfaceState::Normal, SC_RESTORE, SIZE_RESTORED},
  };
  for (const Step& s : steps) {
    ClearLog();
    host.InjectStateChange(id, s.state);
    w32x::PumpUntilIdle();
    const std::vector<Logged> commands = EntriesOf(top, WM_SYSCOMMAND);
    // Exactly one: when the window carries out the command, the matching state it sets on the host
    // must not come back as a second command.
    ASSERT_EQ(commands.size(), 1u);
    // The low four bits are masked off because they are not part of the command.
    EXPECT_EQ(commands[0].wparam & 0xFFF0, s.command);
    ASSERT_FALSE(EntriesOf(top, WM_SIZE).empty());
    EXPECT_EQ(EntriesOf(top, WM_SIZE).back().wparam, s.size);
    EXPECT_EQ(IsIconic(top) != FALSE, s.state == SurfaceState::Minimized);
    EXPECT_EQ(IsZoomed(top) != FALSE, s.state == SurfaceState::Maximized);
    EXPECT_EQ(host.FindSurface(id)->state, s.state);
  }
  // The same state again is no news.
  ClearLog();
  host.InjectStateChange(id, SurfaceState::Normal);
  w32x::PumpUntilIdle();
  EXPECT_TRUE(EntriesOf(top, WM_SYSCOMMAND).empty());

  // A procedure that takes the command itself keeps the window as it was, and the host
  // is asked to show it so again.
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Taking the message keeps it from the default procedure, which is what would minimize the
    // window.
    if (h == top && m == WM_SYSCOMMAND) return 0;
    return std::nullopt;
  });
  host.InjectStateChange(id, SurfaceState::Minimized);
  w32x::PumpUntilIdle();
  EXPECT_FALSE(IsIconic(top));
  // The host had gone to Minimized when the change was injected. Finding Normal here shows that
  // the refusal was sent back, so that window and surface agree again.
  EXPECT_EQ(host.FindSurface(id)->state, SurfaceState::Normal);
  DestroyWindow(top);
}

}  // namespace
}  // namespace usertest
