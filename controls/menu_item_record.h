// The part of a menu item's record that the control table and the window procedure
// rely on. The menu operations build on it.
#pragma once

#include <cstddef>

#include "core/handler.h"
#include "win32.h"

// The record opens with the older form of MENUITEMINFOA (cbSize to cch), handed to
// InsertMenuItemA unchanged; TargetMenu lies where the full form has hbmpItem. The item
// has no window and no handler slots: its click handler is kept in dwItemData.
struct MenuItemRecord {
  UINT cbSize = 0;
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;  // the item's control id + 1000
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;  // the click handler, 0 for none
  LPSTR dwTypeData = nullptr;
  UINT cch = 0;
  HMENU TargetMenu = nullptr;  // the menu that the item goes into
};

static_assert(offsetof(MenuItemRecord, cbSize) == offsetof(MENUITEMINFOA, cbSize));
static_assert(offsetof(MenuItemRecord, fMask) == offsetof(MENUITEMINFOA, fMask));
static_assert(offsetof(MenuItemRecord, fType) == offsetof(MENUITEMINFOA, fType));
static_assert(offsetof(MenuItemRecord, fState) == offsetof(MENUITEMINFOA, fState));
static_assert(offsetof(MenuItemRecord, wID) == offsetof(MENUITEMINFOA, wID));
static_assert(offsetof(MenuItemRecord, hSubMenu) == offsetof(MENUITEMINFOA, hSubMenu));
static_assert(offsetof(MenuItemRecord, hbmpChecked) == offsetof(MENUITEMINFOA, hbmpChecked));
static_assert(offsetof(MenuItemRecord, hbmpUnchecked) == offsetof(MENUITEMINFOA, hbmpUnchecked));
static_assert(offsetof(MenuItemRecord, dwItemData) == offsetof(MENUITEMINFOA, dwItemData));
static_assert(offsetof(MenuItemRecord, dwTypeData) == offsetof(MENUITEMINFOA, dwTypeData));
static_assert(offsetof(MenuItemRecord, cch) == offsetof(MENUITEMINFOA, cch));
static_assert(offsetof(MenuItemRecord, TargetMenu) == offsetof(MENUITEMINFOA, hbmpItem));
static_assert(sizeof(MenuItemRecord) == sizeof(MENUITEMINFOA));

// The item's click handler, or null.
inline Handler MenuItemHandler(const MenuItemRecord& item) { return reinterpret_cast<Handler>(item.dwItemData); }
