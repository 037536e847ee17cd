// The system menu: GetSystemMenu's copies, Alt+Space choosing from the menu, the items
// a program adds, and the keyboard move and size of SC_MOVE and SC_SIZE.
#include "user_fixture.h"

namespace usertest {
namespace {

RECT WindowRectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// The lookup is by command id, not by position (the FALSE), so items deleted or appended elsewhere
// in the menu do not change which one is read.
bool Grayed(HMENU m, UINT id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE;
  EXPECT_TRUE(GetMenuItemInfoA(m, id, FALSE, &info));
  return (info.fState & MFS_GRAYED) != 0;
}

class SystemMenuTest : public UserTest {
 protected:
  // The steps are queued first because the message loop is what plays them. Ending with any result
  // other than kScriptExhausted means the loop stopped for another reason, and the test fails.
  static void Run(std::vector<w32x::ScriptStep> steps) {
    w32x::RunScript(std::move(steps));
    EXPECT_EQ(w32x::RunMessageLoop(), w32x::kScriptExhausted);
  }
  // Alt is held around the Space and released within the same step, so a letter pressed by the
  // next step arrives without Alt and is taken as a choice in the open menu.
  static w32x::ScriptStep AltSpace() {
    return [] {
      w32x::KeyDown(VK_MENU);
      w32x::PressKey(VK_SPACE, ' ');
      w32x::KeyUp(VK_MENU);
    };
  }
  // Both values are captured by copy, since the step runs long after Press has returned. Keys that
  // type nothing, such as the arrows and Escape, leave ch at 0.
  static w32x::ScriptStep Press(UINT vk, char ch = 0) {
    return [vk, ch] { w32x::PressKey(vk, ch); };
  }
  static std::vector<WPARAM> Commands(HWND h) {
    std::vector<WPARAM> out;
    // Windows keeps the low four bits of a WM_SYSCOMMAND wParam for its own use, so they are
    // masked off: 0xF012 compares as SC_MOVE, 0xF010. A command id a test adds needs those bits
    // clear, as 0x0110 has.
    for (const Logged& l : EntriesOf(h, WM_SYSCOMMAND)) out.push_back(l.wparam & 0xFFF0);
    return out;
  }
};

TEST_F(SystemMenuTest, EachWindowGetsItsOwnCopyUntilItReverts) {
  HWND a = MakeTop();
  HWND b = MakeTop();
  HMENU ma = GetSystemMenu(a, FALSE);
  ASSERT_NE(ma, nullptr);
  EXPECT_EQ(GetSystemMenu(a, FALSE), ma) << "the same copy again";
  HMENU mb = GetSystemMenu(b, FALSE);
  EXPECT_NE(mb, ma);
  // The 0 is the separator before Close, which has no command id but still counts among the seven
  // items.
  const UINT standard[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
  ASSERT_EQ(GetMenuItemCount(ma), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(ma, i), standard[i]) << i;

  // Changing one copy leaves the other alone; reverting gives the standard items back.
  ASSERT_TRUE(DeleteMenu(ma, SC_SIZE, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(ma), 6);
  EXPECT_EQ(GetMenuItemCount(mb), 7);
  // Reverting returns null rather than a menu, so the standard copy has to be fetched again with
  // FALSE; ma is not used after this.
  EXPECT_EQ(GetSystemMenu(a, TRUE), nullptr);
  HMENU fresh = GetSystemMenu(a, FALSE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetMenuItemCount(fresh), 7);

  SetLastError(0);
  EXPECT_EQ(GetSystemMenu(reinterpret_cast<HWND>(0x7777), FALSE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(SystemMenuTest, AltSpaceOpensTheMenuAndItsChoiceIsCarriedOut) {
  HWND top = ShownTop(WS_OVERLAPPEDWINDOW, 80, 60, 300, 200);
  // This handle is kept through every opening below, so the grayed checks also show that opening
  // updates the existing copy.
  HMENU m = GetSystemMenu(top, FALSE);
  ClearLog();
  Run({AltSpace(), Press('X', 'x')});
  EXPECT_TRUE(IsZoomed(top));
  EXPECT_EQ(Commands(top), (std::vector<WPARAM>{SC_KEYMENU, SC_MAXIMIZE}));
  // Opening the menu set its items for the state it was opened in.
  EXPECT_TRUE(Grayed(m, SC_RESTORE));
  EXPECT_FALSE(Grayed(m, SC_MAXIMIZE));

  Run({AltSpace(), Press('R', 'r')});
  EXPECT_FALSE(IsZoomed(top));
  EXPECT_FALSE(Grayed(m, SC_RESTORE));
  EXPECT_TRUE(Grayed(m, SC_MAXIMIZE));
  const RECT back = WindowRectOf(top);
  EXPECT_EQ(back.left, 80);
  EXPECT_EQ(back.right - back.left, 300);

  // An item the program added comes to it as a WM_SYSCOMMAND of its own.
  ASSERT_TRUE(AppendMenuA(m, MF_STRING, 0x0110, "&Tell"));
  ClearLog();
  Run({AltSpace(), Press('T', 't')});
  EXPECT_EQ(Commands(top), (std::vector<WPARAM>{SC_KEYMENU, 0x0110}));

  // Escape closes the menu and nothing happens.
  ClearLog();
  Run({AltSpace(), Press(VK_ESCAPE)});
  EXPECT_EQ(Commands(top), (std::vector<WPARAM>{SC_KEYMENU}));
  EXPECT_TRUE(IsWindow(top));
}

TEST_F(SystemMenuTest, MoveAndSizeFollowTheArrowKeysUntilEnterOrEscape) {
  struct Case {
    const char* name;
    UINT command;
    std::vector<UINT> keys;
    // Each arrow key is worth 8 pixels. Two rights and a down move the left edge from 80 to 96 and
    // the top from 60 to 68 with the size kept; when sizing, a right and two downs take the right
    // edge from 380 to 388 and the bottom from 260 to 276.
    RECT expect;
  } cases[] = {
      {"move", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {96, 68, 396, 268}},
      {"move cancelled", SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, {80, 60, 380, 260}},
      {"size", SC_SIZE, {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {80, 60, 388, 276}},
      {"size cancelled", SC_SIZE, {VK_LEFT, VK_ESCAPE}, {80, 60, 380, 260}},
  };
  for (const Case& c : cases) {
    HWND top = ShownTop(WS_OVERLAPPEDWINDOW, 80, 60, 300, 200);
    ClearLog();
    // The lambda refers to top and c, which both outlive the Run call in this iteration.
    std::vector<w32x::ScriptStep> steps{[&] { SendMessageA(top, WM_SYSCOMMAND, c.command, 0); }};
    for (UINT vk : c.keys) steps.push_back(Press(vk));
    Run(steps);
    const RECT r = WindowRectOf(top);
    EXPECT_TRUE(EqualRect(&r, &c.expect))
        << c.name << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // A cancelled operation must also send its closing message, exactly once and after the opening
    // one.
    EXPECT_EQ(MessagesOf(top, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}))
        << c.name;
    DestroyWindow(top);
  }
}

}  // namespace
}  // namespace usertest
