// Menu bars, their popup menus and items.
//
// A form gets its menu bar with its first item. An item that opens a popup becomes a
// top-level entry of the bar created last and opens a new popup; any other item goes
// into the popup created last, unless its record names its TargetMenu beforehand.
// Choosing an item sends WM_COMMAND with its wID (its id + 1000), and the window
// procedure calls the handler kept in its dwItemData.
#pragma once

#include <cstdint>

#include "controls/menu_item_record.h"
#include "win32.h"

struct ControlRecord;

// The menu bar created last and the popup menu created last; 0 at load.
extern HMENU CurrentMenuBar;
extern HMENU CurrentPopupMenu;

// The item declaration that a menu item record starts with: the older MENUITEMINFOA
// form, a text item whose id (and popup, where it opens one) AddMenuItem fills in.
inline constexpr UINT MenuItemInfoSize = offsetof(MENUITEMINFOA, hbmpItem);
inline constexpr UINT MenuItemMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_TYPE | MIIM_STATE;

// A text item; the text must stay valid for as long as the menu exists.
inline MenuItemRecord MenuItem(const char* text, Handler onClick = nullptr) {
  MenuItemRecord item;
  item.cbSize = MenuItemInfoSize;
  item.fMask = MenuItemMask;
  item.fType = MFT_STRING;
  item.fState = MFS_ENABLED;
  item.dwItemData = reinterpret_cast<ULONG_PTR>(onClick);
  item.dwTypeData = const_cast<LPSTR>(text);
  item.cch = 0;
  for (const char* p = text; p && *p; ++p) ++item.cch;
  return item;
}

// On the MenuItemRecord of CurrentObject: adds the item to form's menus, opening a new
// popup when opensPopup is non-zero. The item takes an id and a table entry even when
// the insertion fails (an item with no popup to go into).
void AddMenuItem(ControlRecord& form, int32_t opensPopup);
