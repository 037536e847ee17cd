// The menu bar of a form and its popups under scripted input: opening, choosing with
// the mouse and the keyboard, cancelling, the messages the form gets, and
// TrackPopupMenu.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "w32x/clock.h"

namespace controls_test {
namespace {

class MenuBarTest : public FormTest {
 protected:
  // AddMenuItem's steps: the bar at the first item, a new popup for an item that opens
  // one, insertion by the item's own (still unused) id.
  UINT AddItem(const char* text, bool opensPopup) {
    if (!bar_) {
      bar_ = CreateMenu();
      EXPECT_TRUE(SetMenu(form, bar_));
    }
    MENUITEMINFOA m{};
    m.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
    m.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA;
    m.fType = MFT_STRING;
    m.dwTypeData = const_cast<LPSTR>(text);
    m.cch = static_cast<UINT>(std::strlen(text));
    HMENU target = popup_;
    if (opensPopup) {
      popup_ = CreatePopupMenu();
      m.hSubMenu = popup_;
      target = bar_;
    }
    m.hbmpItem = reinterpret_cast<HBITMAP>(target);  // the record's TargetMenu
    m.wID = ++last_id_ + 1000;
    EXPECT_TRUE(InsertMenuItemA(target, m.wID, FALSE, &m));
    return m.wID;
  }

  // The menus of the tests: File (Open, Save) and Help (About), built in that order.
  void BuildMenus() {
    file_ = AddItem("&File", true);
    open_ = AddItem("&Open", false);
    save_ = AddItem("&Save", false);
    help_ = AddItem("&Help", true);
    about_ = AddItem("&About", false);
  }

  // The middle of a bar entry, in the form's client coordinates (the bar lies above):
  // entries are their labels' widths in the menu font plus six pixels on each side.
  POINT BarPoint(int entry) const {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = 0;
    int width = 0;
    for (int i = 0; i <= entry; ++i) {
      char text[32] = {};
      GetMenuStringOf(bar_, i, text, sizeof(text));
      RECT r{};
      DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
      x += width;
      width = r.right + 12;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return POINT{x + width / 2, -GetSystemMetrics(SM_CYMENU) / 2};
  }

  static void GetMenuStringOf(HMENU menu, int position, char* out, UINT size) {
    MENUITEMINFOA m{};
    m.cbSize = sizeof(m);
    m.fMask = MIIM_STRING;
    m.dwTypeData = out;
    m.cch = size;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &m);
  }

  static HWND Popup() { return w32x::FindTopLevelWindow("#32768"); }

  // The middle of item `index` of the open popup (items of equal height).
  static POINT PopupItem(int index, int count) {
    RECT client;
    GetClientRect(Popup(), &client);
    const int h = (client.bottom - 6) / count;
    return POINT{20, 3 + index * h + h / 2};
  }

  static w32x::ScriptStep ClickAt(std::function<HWND()> window, std::function<POINT()> where) {
    return [window, where] {
      w32x::AdvanceVirtualClock(1000);
      const POINT p = where();
      EXPECT_TRUE(w32x::Click(window(), p.x, p.y));
    };
  }

  static w32x::ScriptStep Press(UINT vk, char ch = 0) {
    return [vk, ch] { w32x::PressKey(vk, ch); };
  }

  // Runs the steps in the message loop until they are done.
  void Run(std::vector<w32x::ScriptStep> steps) {
    w32x::RunScript(std::move(steps));
    EXPECT_EQ(w32x::RunMessageLoop(), w32x::kScriptExhausted);
  }

  std::vector<Command> MenuCommands() const {
    std::vector<Command> out;
    for (const Received& r : Messages(WM_COMMAND)) {
      if (r.lparam == 0) out.push_back({LOWORD(r.wparam), HIWORD(r.wparam), nullptr});
    }
    return out;
  }

  HMENU bar_ = nullptr;
  HMENU popup_ = nullptr;
  int last_id_ = 5;
  UINT file_ = 0, open_ = 0, save_ = 0, help_ = 0, about_ = 0;
};

TEST_F(MenuBarTest, ItemsAddedInOrderFillTheBarAndThePopupsOpenedLast) {
  BuildMenus();
  EXPECT_EQ(GetMenu(form), bar_);
  ASSERT_EQ(GetMenuItemCount(bar_), 2);
  const HMENU file = GetSubMenu(bar_, 0);
  const HMENU help = GetSubMenu(bar_, 1);
  ASSERT_NE(file, nullptr);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 2);
  EXPECT_EQ(GetMenuItemID(file, 0), open_);
  EXPECT_EQ(GetMenuItemID(file, 1), save_);
  EXPECT_EQ(GetMenuItemCount(help), 1);
  EXPECT_EQ(GetMenuItemID(help, 0), about_);
  EXPECT_EQ(open_, 1007u);
  // The bar takes its band from the client area.
  RECT window, client;
  GetWindowRect(form, &window);
  GetClientRect(form, &client);
  EXPECT_EQ(client.bottom,
            300 - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYFIXEDFRAME) - GetSystemMetrics(SM_CYMENU));
  EXPECT_FALSE(SetMenu(form, reinterpret_cast<HMENU>(0x4321)));
}

TEST_F(MenuBarTest, ClickingAnEntryThenAnItemPostsTheItemsCommand) {
  BuildMenus();
  Show();
  const HMENU file = GetSubMenu(bar_, 0);
  bool popupOpen = false;
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      [&] {
        popupOpen = Popup() && IsWindowVisible(Popup());
        EXPECT_EQ(GetActiveWindow(), form);
      },
      ClickAt(Popup, [] { return PopupItem(1, 2); }),
  });
  EXPECT_TRUE(popupOpen);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(save_), 0, nullptr}}));
  const std::vector<Received> init = Messages(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wparam), file);
  EXPECT_EQ(LOWORD(init[0].lparam), 0);
  ASSERT_FALSE(Messages(WM_INITMENU).empty());
  EXPECT_EQ(reinterpret_cast<HMENU>(Messages(WM_INITMENU)[0].wparam), bar_);
  EXPECT_EQ(Messages(WM_ENTERMENULOOP).size(), 1u);
  EXPECT_EQ(Messages(WM_EXITMENULOOP).size(), 1u);
}

TEST_F(MenuBarTest, AnEntryWithoutAPopupIsACommandAtOnce) {
  BuildMenus();
  // An item put into the bar itself has no popup.
  MENUITEMINFOA m{};
  m.cbSize = sizeof(m);
  m.fMask = MIIM_ID | MIIM_STRING;
  m.wID = 2000;
  m.dwTypeData = const_cast<LPSTR>("&Now");
  ASSERT_TRUE(InsertMenuItemA(bar_, m.wID, FALSE, &m));
  DrawMenuBar(form);
  Show();
  Run({ClickAt([this] { return form; }, [this] { return BarPoint(2); })});
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{2000, 0, nullptr}}));
  EXPECT_TRUE(Messages(WM_INITMENUPOPUP).empty());
}

TEST_F(MenuBarTest, EscapeOrAClickElsewhereClosesWithoutACommand) {
  BuildMenus();
  Show();
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }), Press(VK_ESCAPE, 0x1B),
      [&] { EXPECT_EQ(Popup(), nullptr); }, ClickAt([this] { return form; }, [this] { return BarPoint(1); }),
      ClickAt([this] { return form; },
              [] {
                return POINT{200, 200};
              }),
      [&] { EXPECT_EQ(Popup(), nullptr); }, ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),  // the open entry again
  });
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(MenuCommands().empty());
  EXPECT_EQ(Messages(WM_INITMENUPOPUP).size(), 3u);
}

TEST_F(MenuBarTest, MovingAlongTheBarSwitchesPopups) {
  BuildMenus();
  Show();
  int itemsAfterMove = 0;
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      [&] {
        const POINT p = BarPoint(1);
        w32x::MouseMove(form, p.x, p.y);
      },
      [&] {
        RECT client;
        GetClientRect(Popup(), &client);
        itemsAfterMove = client.bottom;
      },
      ClickAt(Popup, [] { return PopupItem(0, 1); }),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(about_), 0, nullptr}}));
  const std::vector<Received> init = Messages(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[1].wparam), GetSubMenu(bar_, 1));
  EXPECT_EQ(LOWORD(init[1].lparam), 1);
  EXPECT_GT(itemsAfterMove, 0);
}

TEST_F(MenuBarTest, KeysMoveTheHighlightAndChoose) {
  BuildMenus();
  Show();
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      Press(VK_DOWN),
      Press(VK_DOWN),
      Press(VK_RETURN, '\r'),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(save_), 0, nullptr}}));
  Log().clear();
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      Press(VK_RIGHT),  // to Help, its first item highlighted
      Press(VK_RETURN, '\r'),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(about_), 0, nullptr}}));
  Log().clear();
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }), Press('S', 's'),  // the mnemonic
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(save_), 0, nullptr}}));
}

// Alt with a bar entry's mnemonic opens that entry's popup with its first item
// highlighted; Alt pressed again closes it, and a letter that is no entry's opens
// nothing.
TEST_F(MenuBarTest, AltWithAnEntrysMnemonicOpensItsPopup) {
  BuildMenus();
  Show();
  const auto alt = [](UINT letter) -> w32x::ScriptStep {
    return [letter] {
      w32x::KeyDown(VK_MENU);
      w32x::PressKey(letter);
      w32x::KeyUp(VK_MENU);
    };
  };
  Run({
      alt('H'),
      [] { EXPECT_NE(Popup(), nullptr); },
      Press(VK_RETURN, '\r'),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(about_), 0, nullptr}}));
  Log().clear();
  Run({
      alt('F'),
      Press(VK_DOWN),
      Press(VK_RETURN, '\r'),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(save_), 0, nullptr}}));
  Log().clear();
  Run({
      alt('F'),
      [] { ASSERT_NE(Popup(), nullptr); },
      Press(VK_MENU),
      [] { EXPECT_EQ(Popup(), nullptr); },
  });
  EXPECT_TRUE(MenuCommands().empty());
  Log().clear();
  Run({
      alt('Q'),
      [] { EXPECT_EQ(Popup(), nullptr); },
  });
  EXPECT_TRUE(MenuCommands().empty());
}

// F10, or Alt pressed and released alone, selects the bar's first entry with no popup
// open; Left and Right move along the bar, Down, Up or Enter open the selected entry's
// popup with its first item highlighted, a mnemonic opens its entry, Esc in a popup goes
// back to the bar, and Esc, Alt or F10 on the bar leave.
TEST_F(MenuBarTest, F10OrALoneAltSelectsTheBarForTheKeys) {
  struct Key {
    UINT vk;
    char ch;
  };
  const Key f10{VK_F10, 0}, alt{VK_MENU, 0}, left{VK_LEFT, 0}, right{VK_RIGHT, 0}, down{VK_DOWN, 0}, up{VK_UP, 0},
      enter{VK_RETURN, '\r'}, esc{VK_ESCAPE, 0x1B};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool popupOpen;    // after the keys
    int command;       // 0: none; else 1 Open, 2 Save, 3 About
    bool loopRunning;  // after the keys
  };
  const std::vector<Case> cases = {
      {"F10 selects File only", {f10}, false, 0, true},
      {"F10 Down opens File", {f10, down}, true, 0, true},
      {"F10 Down Down Enter chooses Save", {f10, down, down, enter}, false, 2, false},
      {"Alt Enter Enter chooses Open", {alt, enter, enter}, false, 1, false},
      {"Alt Right Up chooses About", {alt, right, up, enter}, false, 3, false},
      {"Alt Left wraps to Help", {alt, left, down, enter}, false, 3, false},
      {"a mnemonic opens its entry", {alt, {'H', 'h'}, enter}, false, 3, false},
      {"Esc in the popup goes back to the bar", {f10, down, esc}, false, 0, true},
      {"back on the bar Right then Down", {f10, down, esc, right, down, enter}, false, 3, false},
      {"Esc on the bar leaves", {f10, esc}, false, 0, false},
      {"Alt on the bar leaves", {f10, alt}, false, 0, false},
      {"F10 on the bar leaves", {alt, f10}, false, 0, false},
  };
  BuildMenus();
  Show();
  const UINT ids[] = {0, open_, save_, about_};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().clear();
    std::vector<w32x::ScriptStep> steps;
    for (const Key& k : c.keys) steps.push_back(Press(k.vk, k.ch));
    bool popupOpen = false;
    size_t entered = 0, exited = 0;
    steps.push_back([&] {
      popupOpen = Popup() != nullptr;
      entered = Messages(WM_ENTERMENULOOP).size();
      exited = Messages(WM_EXITMENULOOP).size();
    });
    // Whatever the keys left, Esc twice leaves the loop before the next case.
    steps.push_back(Press(VK_ESCAPE, 0x1B));
    steps.push_back(Press(VK_ESCAPE, 0x1B));
    Run(std::move(steps));
    EXPECT_EQ(popupOpen, c.popupOpen);
    EXPECT_EQ(entered, 1u);
    EXPECT_EQ(exited, c.loopRunning ? 0u : 1u);
    std::vector<Command> expected;
    if (c.command) expected.push_back({static_cast<int>(ids[c.command]), 0, nullptr});
    EXPECT_EQ(MenuCommands(), expected);
    EXPECT_EQ(Popup(), nullptr);
  }
}

// Alt with another key is a modifier: its release selects nothing; Shift+F10 is no key
// of the bar either. A press of Alt or
// F10 reported again while it is held (a repeat, or the host reporting held keys when
// a window appears) does not close an open menu.
TEST_F(MenuBarTest, AltAsAModifierOrHeldDownLeavesTheMenuAsItIs) {
  BuildMenus();
  Show();
  Run({
      [] {
        w32x::KeyDown(VK_MENU);
        w32x::PressKey(VK_SHIFT);
        w32x::KeyUp(VK_MENU);
      },
      Press(VK_DOWN),
      [] { EXPECT_EQ(Popup(), nullptr); },
      [] {
        w32x::KeyDown(VK_SHIFT);
        w32x::PressKey(VK_F10);
        w32x::KeyUp(VK_SHIFT);
      },
      Press(VK_DOWN),
      [] { EXPECT_EQ(Popup(), nullptr); },
  });
  EXPECT_TRUE(Messages(WM_ENTERMENULOOP).empty());
  Run({
      [] {
        w32x::KeyDown(VK_MENU);
        w32x::PressKey('F', 'f');
      },
      [] { ASSERT_NE(Popup(), nullptr); },
      [] { w32x::KeyDown(VK_MENU); },  // still held
      [] { EXPECT_NE(Popup(), nullptr); },
      [] { w32x::KeyUp(VK_MENU); },
      Press('S', 's'),
  });
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{static_cast<int>(save_), 0, nullptr}}));
}

TEST_F(MenuBarTest, GreyItemsCannotBeChosen) {
  BuildMenus();
  EnableMenuItem(bar_, open_, MF_GRAYED);
  Show();
  bool stillOpen = false;
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      ClickAt(Popup, [] { return PopupItem(0, 2); }),
      [&] { stillOpen = Popup() != nullptr; },
      Press(VK_ESCAPE, 0x1B),
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(MenuCommands().empty());
}

TEST_F(MenuBarTest, ThePopupHighlightsTheItemUnderThePointer) {
  BuildMenus();
  Show();
  COLORREF hot = 0, cold = 0;
  Run({
      ClickAt([this] { return form; }, [this] { return BarPoint(0); }),
      [] {
        const POINT p = PopupItem(1, 2);
        w32x::MouseMove(Popup(), p.x, p.y);
      },
      [&] {
        const POINT save = PopupItem(1, 2);
        const POINT open = PopupItem(0, 2);
        hot = w32x::ClientPixel(Popup(), 6, save.y);
        cold = w32x::ClientPixel(Popup(), 6, open.y);
      },
      Press(VK_ESCAPE, 0x1B),
  });
  EXPECT_EQ(hot, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(cold, GetSysColor(COLOR_MENU));
}

TEST_F(MenuBarTest, TrackPopupMenuReturnsOrPostsTheChoice) {
  Show();
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 31, "One");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 32, "Two");
  BOOL returned = -1;
  Run({
      [&] { returned = TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, form, nullptr); },
      [&] {
        // One item, a separator and another: the last one lies in the bottom part.
        RECT client;
        GetClientRect(Popup(), &client);
        w32x::Click(Popup(), 20, client.bottom - 6);
      },
  });
  EXPECT_EQ(returned, 32);
  EXPECT_TRUE(MenuCommands().empty());
  Run({
      [&] { returned = TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, form, nullptr); },
      [&] { w32x::Click(Popup(), 20, 8); },
  });
  EXPECT_EQ(returned, TRUE);
  EXPECT_EQ(MenuCommands(), (std::vector<Command>{{31, 0, nullptr}}));
  Run({
      [&] { returned = TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, form, nullptr); },
      Press(VK_ESCAPE, 0x1B),
  });
  EXPECT_EQ(returned, 0);
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x55), 0, 0, 0, 0, form, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, reinterpret_cast<HWND>(0x66), nullptr));
  DestroyMenu(menu);
}

}  // namespace
}  // namespace controls_test
