// Menu objects and their items: creation and destruction, insertion by command and by
// position (with both sizes of MENUITEMINFOA), reading and changing items, and the
// handle and argument checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "win32.h"

namespace {

// The size of the structure up to hbmpItem, so cch is the last field inside it. Passing it as
// cbSize selects the older form, while the object in memory is still a full MENUITEMINFOA.
constexpr UINT kOlderSize = offsetof(MENUITEMINFOA, hbmpItem);

// Builds an item with an id and a text. The text is only pointed to, so it must outlive the call
// the item is passed to. The const_cast is needed because the same field also serves as an output
// buffer when items are read. The size goes into cbSize alone, so a test can claim a size that
// differs from the real structure.
MENUITEMINFOA TextItem(const char* text, UINT id, UINT size = sizeof(MENUITEMINFOA)) {
  MENUITEMINFOA m{};
  m.cbSize = size;
  m.fMask = MIIM_ID | MIIM_TYPE;
  m.fType = MFT_STRING;
  m.wID = id;
  m.dwTypeData = const_cast<LPSTR>(text);
  return m;
}

std::string ItemText(HMENU menu, UINT item, BOOL byPosition) {
  char buffer[64] = {};
  MENUITEMINFOA m{};
  m.cbSize = sizeof(m);
  m.fMask = MIIM_STRING;
  m.dwTypeData = buffer;
  m.cch = sizeof(buffer);
  if (!GetMenuItemInfoA(menu, item, byPosition, &m)) return "<none>";
  return buffer;
}

// Joins the texts in position order, for example "a,b,c". An invalid menu has the count -1, so the
// loop does not run and the result is empty, just as for a menu without items. A test that must
// tell these apart has to check the count.
std::string Items(HMENU menu) {
  std::string out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i) out += ',';
    out += ItemText(menu, i, TRUE);
  }
  return out;
}

TEST(MenuObjectsTest, HandlesAreCheckedAndDestroyedMenusStayInvalid) {
  const HMENU bar = CreateMenu();
  const HMENU popup = CreatePopupMenu();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(bar, popup);
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  EXPECT_TRUE(DestroyMenu(bar));
  // Clears the error so that the code read below can only come from the second DestroyMenu.
  SetLastError(0);
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  // A value that no create call returned here. Each function reports it in its own failure form:
  // -1 for a count, an id or a check state, null for a submenu, FALSE for an insertion.
  const HMENU bogus = reinterpret_cast<HMENU>(0x1234);
  EXPECT_EQ(GetMenuItemCount(bogus), -1);
  EXPECT_EQ(GetMenuItemID(bogus, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(bogus, 0), nullptr);
  MENUITEMINFOA m = TextItem("x", 1);
  EXPECT_FALSE(InsertMenuItemA(bogus, 0, TRUE, &m));
  EXPECT_FALSE(AppendMenuA(bogus, MF_STRING, 1, "x"));
  EXPECT_EQ(CheckMenuItem(bogus, 1, MF_CHECKED), static_cast<DWORD>(-1));
  // A new menu never takes the handle of a destroyed one.
  const HMENU next = CreateMenu();
  EXPECT_NE(next, bar);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  DestroyMenu(next);
  DestroyMenu(popup);
}

TEST(MenuObjectsTest, InsertionByCommandGoesBeforeTheItemAndAnUnknownIdAppends) {
  const HMENU menu = CreatePopupMenu();
  // Only the first element spells out std::pair. The list's element type is deduced from it, and
  // the other braces convert to that type.
  for (const auto& [text, id] : {std::pair{"a", 1001u}, {"b", 1002u}, {"c", 1003u}}) {
    MENUITEMINFOA m = TextItem(text, id);
    // The new item's own id is not in the menu yet: the item goes to the end.
    ASSERT_TRUE(InsertMenuItemA(menu, id, FALSE, &m));
  }
  EXPECT_EQ(Items(menu), "a,b,c");
  MENUITEMINFOA beforeB = TextItem("x", 7);
  // Item 1002 is "b" at position 1, so "x" takes position 1 and "b" and "c" move up by one.
  ASSERT_TRUE(InsertMenuItemA(menu, 1002, FALSE, &beforeB));
  EXPECT_EQ(Items(menu), "a,x,b,c");
  MENUITEMINFOA first = TextItem("0", 8);
  ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &first));
  MENUITEMINFOA last = TextItem("z", 9);
  // Position 100 is far past the five items present, which means the end and is not an error.
  ASSERT_TRUE(InsertMenuItemA(menu, 100, TRUE, &last));
  EXPECT_EQ(Items(menu), "0,a,x,b,c,z");
  // The order is now "0,a,x,b,c,z" at positions 0 to 5. Position 1 is therefore "a" with id 1001,
  // and position 6 is the first one past the end.
  EXPECT_EQ(GetMenuItemID(menu, 1), 1001u);
  EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(-1));
  DestroyMenu(menu);
}

TEST(MenuObjectsTest, ByCommandReachesIntoSubmenus) {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 11, "Open");
  AppendMenuA(file, MF_STRING, 12, "Save");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
  MENUITEMINFOA m = TextItem("New", 10);
  // The call names the bar, but id 11 is found in the submenu, so the new item is inserted there,
  // before "Open".
  ASSERT_TRUE(InsertMenuItemA(bar, 11, FALSE, &m));
  EXPECT_EQ(Items(file), "New,Open,Save");
  EXPECT_EQ(ItemText(bar, 12, FALSE), "Save");
  // CheckMenuItem returns the state from before the call, so the first check of "Save" reports
  // unchecked.
  EXPECT_EQ(CheckMenuItem(bar, 12, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  // By position nothing is searched: position 1 of the submenu is "Open", because "New" moved it
  // there. "Save", checked on the line above, is at position 2.
  EXPECT_EQ(CheckMenuItem(file, 1, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 12, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_TRUE(DeleteMenu(bar, 10, MF_BYCOMMAND));
  EXPECT_EQ(Items(file), "Open,Save");
  DestroyMenu(bar);
}

TEST(MenuObjectsTest, TheOlderStructureIsAcceptedAndNothingPastItsSizeIsRead) {
  const HMENU popup = CreatePopupMenu();
  const HMENU menu = CreateMenu();
  // The 44-byte form of 32-bit programs, ending at cch: what lies in place of hbmpItem
  // belongs to the caller (a record's own field) and is never a bitmap.
  MENUITEMINFOA m = TextItem("&File", 1006, kOlderSize);
  // The mask asks for the bitmap although the claimed size ends before that field. The insertion
  // must succeed and leave the bitmap out.
  m.fMask |= MIIM_SUBMENU | MIIM_DATA | MIIM_BITMAP;
  m.hSubMenu = popup;
  m.dwItemData = 0xDA7A;
  // Any non-null value would do. If it were read, the item would end up with a bitmap and the
  // check below would fail.
  m.hbmpItem = reinterpret_cast<HBITMAP>(menu);
  ASSERT_TRUE(InsertMenuItemA(menu, m.wID, FALSE, &m));
  MENUITEMINFOA out{};
  out.cbSize = sizeof(out);
  out.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_BITMAP | MIIM_FTYPE;
  // Preset to a non-null value, so that the null expected below proves the call wrote the field.
  out.hbmpItem = reinterpret_cast<HBITMAP>(1);
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &out));
  EXPECT_EQ(out.wID, 1006u);
  EXPECT_EQ(out.hSubMenu, popup);
  EXPECT_EQ(out.dwItemData, 0xDA7Au);
  EXPECT_EQ(out.hbmpItem, nullptr);
  EXPECT_EQ(out.fType, static_cast<UINT>(MFT_STRING));
  EXPECT_EQ(GetSubMenu(menu, 0), popup);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));  // it opens a submenu
  // The older form is written no further than its size either.
  MENUITEMINFOA shortOut{};
  shortOut.cbSize = kOlderSize;
  shortOut.fMask = MIIM_ID | MIIM_BITMAP;
  // A marker past the claimed size. It must survive the call even though the mask asks for the
  // bitmap.
  shortOut.hbmpItem = reinterpret_cast<HBITMAP>(0x77);
  // The item is found by its id 1006 although GetMenuItemID answers -1 for an item with a submenu.
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1006, FALSE, &shortOut));
  EXPECT_EQ(shortOut.hbmpItem, reinterpret_cast<HBITMAP>(0x77));
  // Any other size is refused.
  for (const UINT size : {0u, 44u, static_cast<UINT>(sizeof(MENUITEMINFOA) + 4)}) {
    // The value 44 is the older size only where pointers have four bytes. With eight-byte pointers
    // kOlderSize is larger, so 44 is refused like the others.
    MENUITEMINFOA bad = TextItem("bad", 5, size);
    SetLastError(0);
    EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, &bad)) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, nullptr));
  // None of the refused insertions left a partial item behind.
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  DestroyMenu(menu);
}

TEST(MenuObjectsTest, ReadingTextFollowsTheBufferSize) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "&Open\tCtrl+O");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  MENUITEMINFOA m{};
  m.cbSize = sizeof(m);
  m.fMask = MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &m));
  // The ampersand and the tab count as characters: 1 + 4 + 1 + 6 = 12, without the terminator.
  EXPECT_EQ(m.cch, 12u);  // no buffer: the length
  char small[5] = "????";
  m.dwTypeData = small;
  // The capacity has to be set again, because the call before stored 12 in cch, more than the five
  // bytes of this buffer.
  m.cch = sizeof(small);
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &m));
  // Five bytes hold four characters and the terminator, and cch comes back as the number copied,
  // not as the full length.
  EXPECT_STREQ(small, "&Ope");
  EXPECT_EQ(m.cch, 4u);
  MENUITEMINFOA sep{};
  sep.cbSize = sizeof(sep);
  sep.fMask = MIIM_TYPE;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &sep));
  EXPECT_EQ(sep.fType, static_cast<UINT>(MFT_SEPARATOR));
  EXPECT_EQ(sep.cch, 0u);
  SetLastError(0);
  // The two items have positions 0 and 1, so 2 is just past the end, and no item has the id 99.
  EXPECT_FALSE(GetMenuItemInfoA(menu, 2, TRUE, &sep));
  EXPECT_FALSE(GetMenuItemInfoA(menu, 99, FALSE, &sep));
  DestroyMenu(menu);
}

TEST(MenuObjectsTest, SetItemInfoChangesOnlyWhatTheMaskNames) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 5, "Old");
  MENUITEMINFOA m{};
  m.cbSize = kOlderSize;
  // The state and the id are left out of the mask. Both are zero in this structure, so copying
  // them anyway would uncheck the item and lose its id 5.
  m.fMask = MIIM_STRING | MIIM_DATA;
  m.dwTypeData = const_cast<LPSTR>("New");
  m.dwItemData = 99;
  ASSERT_TRUE(SetMenuItemInfoA(menu, 5, FALSE, &m));
  MENUITEMINFOA out{};
  out.cbSize = sizeof(out);
  out.fMask = MIIM_STATE | MIIM_DATA | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &out));
  EXPECT_EQ(out.fState, static_cast<UINT>(MFS_CHECKED));
  EXPECT_EQ(out.dwItemData, 99u);
  EXPECT_EQ(out.wID, 5u);
  EXPECT_EQ(ItemText(menu, 0, TRUE), "New");
  // EnableMenuItem also returns the previous state, and -1 when no item has the id.
  EXPECT_EQ(EnableMenuItem(menu, 5, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 5, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 77, MF_GRAYED), -1);
  DestroyMenu(menu);
}

TEST(MenuObjectsTest, DeletingAndDestroyingTakeTheSubmenusAlong) {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  const HMENU recent = CreatePopupMenu();
  AppendMenuA(recent, MF_STRING, 21, "one");
  AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Recent");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
  const HMENU help = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "Help");
  // Position 1 is "Help". Deleting its item destroys the submenu as well, so its handle stops
  // working.
  EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(help), -1);
  EXPECT_FALSE(DeleteMenu(bar, 5, MF_BYPOSITION));
  // Destruction goes down two levels, from the bar to "File" to "Recent". No handle is left to
  // destroy after it.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetMenuItemCount(recent), -1);
}

TEST(MenuObjectsTest, AMenuCannotContainItself) {
  const HMENU outer = CreatePopupMenu();
  const HMENU inner = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner"));
  // This would close a circle, and a walk down through the submenus, to find a command or to
  // destroy them, would have no end.
  EXPECT_FALSE(AppendMenuA(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "loop"));
  EXPECT_FALSE(AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "self"));
  MENUITEMINFOA m = TextItem("loop", 3);
  m.fMask |= MIIM_SUBMENU;
  m.hSubMenu = outer;
  EXPECT_FALSE(InsertMenuItemA(inner, 0, TRUE, &m));
  // The menu inserted into is valid here. The error is about the submenu's handle, which belongs
  // to no menu.
  m.hSubMenu = reinterpret_cast<HMENU>(0x999);
  SetLastError(0);
  EXPECT_FALSE(InsertMenuItemA(inner, 0, TRUE, &m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenuItemCount(inner), 0);
  DestroyMenu(outer);
}

}  // namespace
