// Menu bars, popups and items built with AddMenuItem, and choosing an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kinds_fixture.h"
#include "support/menu_driver.h"

namespace {

using menu_driver::ItemText;

std::vector<const char*> Chosen;
HWND ChosenSender = nullptr;

template <const char* Name>
void Choose() {
  Chosen.push_back(Name);
  ChosenSender = EventContext.Sender;
}

constexpr char kA[] = "A", kB[] = "B", kC[] = "C", kD[] = "D", kE[] = "E", kF[] = "F", kG[] = "G";

MenuItemRecord A = MenuItem("&Alpha", Choose<kA>);
MenuItemRecord B = MenuItem("Bravo", Choose<kB>);
MenuItemRecord C = MenuItem("Charlie", Choose<kC>);
MenuItemRecord D = MenuItem("&Delta", Choose<kD>);
MenuItemRecord E = MenuItem("Echo", Choose<kE>);
MenuItemRecord F = MenuItem("Foxtrot", Choose<kF>);
MenuItemRecord G = MenuItem("Golf", Choose<kG>);

void Add(MenuItemRecord& item, ControlRecord& form, int32_t opensPopup) {
  CurrentObject = &item;
  AddMenuItem(form, opensPopup);
}

// What GetMenuItemInfoA reports of the item at a position.
struct Entry {
  UINT id;
  HMENU submenu;
  ULONG_PTR data;
  std::string text;
};

Entry EntryAt(HMENU menu, int position) {
  char text[64] = {};
  MENUITEMINFOA m{};
  m.cbSize = sizeof m;
  m.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
  m.dwTypeData = text;
  m.cch = sizeof text;
  EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &m)) << position;
  return {m.wID, m.hSubMenu, m.dwItemData, text};
}

void ExpectEntry(HMENU menu, int position, const MenuItemRecord& item) {
  SCOPED_TRACE(item.dwTypeData);
  const Entry e = EntryAt(menu, position);
  EXPECT_EQ(e.id, item.wID);
  EXPECT_EQ(e.submenu, item.hSubMenu);
  EXPECT_EQ(e.data, item.dwItemData);
  EXPECT_EQ(e.text, item.dwTypeData);
}

using MenusTest = KindsFixture;

TEST_F(MenusTest, ItemsFillTheBarAndThePopupOpenedLast) {
  MakeForm(Form);
  Add(A, Form, 1);
  const HMENU bar = Form.Menu;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenu(Form.Handle), bar);
  EXPECT_EQ(CurrentMenuBar, bar);
  ASSERT_NE(A.hSubMenu, nullptr);
  EXPECT_EQ(CurrentPopupMenu, A.hSubMenu);
  EXPECT_EQ(A.TargetMenu, bar);

  Add(B, Form, 0);
  Add(C, Form, 0);
  Add(D, Form, 1);
  Add(E, Form, 0);
  Add(F, Form, 0);

  EXPECT_EQ(Form.Menu, bar);  // the bar is made once
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  ExpectEntry(bar, 0, A);
  ExpectEntry(bar, 1, D);
  EXPECT_EQ(GetSubMenu(bar, 0), A.hSubMenu);
  EXPECT_EQ(GetSubMenu(bar, 1), D.hSubMenu);
  EXPECT_NE(D.hSubMenu, A.hSubMenu);
  EXPECT_EQ(CurrentPopupMenu, D.hSubMenu);

  ASSERT_EQ(GetMenuItemCount(A.hSubMenu), 2);
  ExpectEntry(A.hSubMenu, 0, B);
  ExpectEntry(A.hSubMenu, 1, C);
  ASSERT_EQ(GetMenuItemCount(D.hSubMenu), 2);
  ExpectEntry(D.hSubMenu, 0, E);
  ExpectEntry(D.hSubMenu, 1, F);
  EXPECT_EQ(B.TargetMenu, A.hSubMenu);
  EXPECT_EQ(F.TargetMenu, D.hSubMenu);

  // Ids follow the form's from the one counter; each item is in the table.
  const MenuItemRecord* items[] = {&A, &B, &C, &D, &E, &F};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(items[k]->wID, static_cast<UINT>(1001 + k));
    EXPECT_EQ(MenuItemAt(static_cast<uint32_t>(1 + k)), items[k]);
  }
  EXPECT_EQ(LastControlId, 6);
}

TEST_F(MenusTest, APresetTargetMenuWins) {
  MakeForm(Form);
  Add(A, Form, 1);
  Add(D, Form, 1);
  G.TargetMenu = A.hSubMenu;
  Add(G, Form, 0);
  ASSERT_EQ(GetMenuItemCount(A.hSubMenu), 1);
  ExpectEntry(A.hSubMenu, 0, G);
  EXPECT_EQ(GetMenuItemCount(D.hSubMenu), 0);
}

TEST_F(MenusTest, AfterId5TheNextItemIsCommand1006AndCallsItsHandler) {
  MakeForm(Form);
  ControlRecord labels[5];
  for (ControlRecord& label : labels) {
    CurrentObject = &label;
    CreateLabel();
  }
  ASSERT_EQ(LastControlId, 5);
  Add(A, Form, 1);
  EXPECT_EQ(A.wID, 1006u);
  EXPECT_EQ(MenuItemAt(6), &A);
  EXPECT_EQ(ControlAt(6), nullptr);  // an item is no control record

  Chosen.clear();
  // What the menu loop posts when the item is chosen.
  SendMessageA(Form.Handle, WM_COMMAND, MAKEWPARAM(1006, 0), 0);
  EXPECT_EQ(Chosen, std::vector<const char*>{kA});
  EXPECT_EQ(EventContext.NotifyCode, 0);
  EXPECT_EQ(EventContext.Message, static_cast<uint32_t>(WM_COMMAND));

  // Command 1000 + k of a control record k calls nothing.
  SendMessageA(Form.Handle, WM_COMMAND, MAKEWPARAM(1005, 0), 0);
  EXPECT_EQ(Chosen.size(), 1u);
}

TEST_F(MenusTest, ASecondFormsFirstItemMakesItsBarTheCurrentOne) {
  MakeForm(Form);
  MakeForm(Second);
  Add(A, Form, 1);
  const HMENU first = Form.Menu;
  Add(B, Second, 1);
  const HMENU second = Second.Menu;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetMenu(Second.Handle), second);
  EXPECT_EQ(CurrentMenuBar, second);

  // Later top-level items for the first form go into the bar made last.
  Add(C, Form, 1);
  EXPECT_EQ(Form.Menu, first);
  EXPECT_EQ(GetMenuItemCount(first), 1);
  ASSERT_EQ(GetMenuItemCount(second), 2);
  ExpectEntry(second, 1, C);
}

TEST_F(MenusTest, AnItemWithNoPopupToGoIntoTakesAnIdButIsInsertedNowhere) {
  MakeForm(Form);
  Add(B, Form, 0);
  ASSERT_NE(Form.Menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(Form.Menu), 0);
  EXPECT_EQ(B.TargetMenu, nullptr);
  EXPECT_EQ(B.wID, 1001u);
  EXPECT_EQ(MenuItemAt(1), &B);

  // The next item still gets the next id and goes where it belongs.
  Add(A, Form, 1);
  EXPECT_EQ(A.wID, 1002u);
  ASSERT_EQ(GetMenuItemCount(Form.Menu), 1);
  ExpectEntry(Form.Menu, 0, A);
}

// An item declared by hand, with nothing but the members the insertion needs.
TEST_F(MenusTest, TheRecordGoesToInsertMenuItemAsTheOlderStructure) {
  MakeForm(Form);
  static char text[] = "Plain";
  MenuItemRecord plain;
  plain.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
  plain.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
  plain.dwTypeData = text;
  plain.cch = 5;
  Add(plain, Form, 1);
  ASSERT_EQ(GetMenuItemCount(Form.Menu), 1);
  const Entry e = EntryAt(Form.Menu, 0);
  EXPECT_EQ(e.text, "Plain");
  EXPECT_EQ(e.id, 1001u);
  EXPECT_EQ(e.submenu, plain.hSubMenu);
  // TargetMenu stands where the full structure has hbmpItem; the older size keeps it
  // from being read as the item's bitmap, even with MIIM_BITMAP in the mask.
  MENUITEMINFOA full{};
  full.cbSize = sizeof full;
  full.fMask = MIIM_BITMAP;
  ASSERT_TRUE(GetMenuItemInfoA(Form.Menu, 0, TRUE, &full));
  EXPECT_EQ(full.hbmpItem, nullptr);
}

TEST_F(MenusTest, MenuItemDeclaresATextItemWithItsHandler) {
  const MenuItemRecord item = MenuItem("&Open", Choose<kA>);
  EXPECT_EQ(item.cbSize, static_cast<UINT>(offsetof(MENUITEMINFOA, hbmpItem)));
  EXPECT_EQ(item.fMask & (MIIM_ID | MIIM_SUBMENU | MIIM_DATA), static_cast<UINT>(MIIM_ID | MIIM_SUBMENU | MIIM_DATA));
  EXPECT_EQ(item.fType, static_cast<UINT>(MFT_STRING));
  EXPECT_STREQ(item.dwTypeData, "&Open");
  EXPECT_EQ(item.cch, 5u);
  EXPECT_EQ(MenuItemHandler(item), &Choose<kA>);
  EXPECT_EQ(item.wID, 0u);
  EXPECT_EQ(item.TargetMenu, nullptr);
  EXPECT_EQ(MenuItemHandler(MenuItem("Idle")), nullptr);
}

// A user opens the second popup from the bar and clicks its second item; the item's
// handler runs through the form's WM_COMMAND.
TEST_F(MenusTest, ClickingABarEntryThenAnItemCallsTheItemsHandler) {
  MakeForm(Form);
  Add(A, Form, 1);
  Add(B, Form, 0);
  Add(D, Form, 1);
  Add(E, Form, 0);
  Add(F, Form, 0);
  DrawMenuBar(Form.Handle);
  Chosen.clear();

  bool popupOpen = false;
  w32x::RunScript({
      [] { ASSERT_TRUE(menu_driver::ClickBarEntry(Form.Handle, 1)); },
      [&] {
        popupOpen = menu_driver::OpenPopup() != nullptr;
        ASSERT_TRUE(menu_driver::ClickPopupItem(1, 2));
      },
      [] { DestroyWindow(Form.Handle); },
  });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_TRUE(popupOpen);
  EXPECT_EQ(Chosen, std::vector<const char*>{kF});
  // A menu item has no window of its own: the form that got the command is the sender.
  EXPECT_EQ(ChosenSender, Form.Handle);
}

}  // namespace
