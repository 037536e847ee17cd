// Menu objects: CreateMenu, CreatePopupMenu, DestroyMenu and the functions that read
// and change their items.
//
// A menu is a list of items; an item may open a submenu. Handles are checked on
// entry: a handle that is not a live menu fails with ERROR_INVALID_MENU_HANDLE and
// changes nothing. Handle values are never reused, so a window or item that still
// names a destroyed menu finds nothing rather than another menu.
//
// Items are found by position, or by command id in the menu and then, depth first,
// in its submenus; a by-command change acts on the menu that holds the item. The
// platform leaves open what InsertMenuItemA does with a command id that no item has:
// here the new item goes to the end of the menu given, so inserting "before" the new
// item's own, still unused id appends it. A MENUITEMINFOA may have the full size or
// the older one that ends before hbmpItem; nothing past cbSize is read or written, so
// MIIM_BITMAP does nothing with the older form. A submenu that would make a menu
// contain itself is refused.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/out_of_memory.h"
#include "user/menu_model.h"
#include "win32/kernel.h"

namespace user::menus {
namespace {

struct MenuTable {
  std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
  uintptr_t next = 0x20000;
};

MenuTable& Table() {
  static MenuTable table;
  return table;
}

constexpr UINT kOlderSize = offsetof(MENUITEMINFOA, hbmpItem);

bool ValidSize(UINT size) { return size == sizeof(MENUITEMINFOA) || size == kOlderSize; }

HMENU NewMenu(bool popup) {
  MenuTable& table = Table();
  try {
    auto menu = std::make_unique<Menu>();
    menu->handle = reinterpret_cast<HMENU>(table.next);
    menu->popup = popup;
    const HMENU handle = menu->handle;
    table.menus.emplace(table.next, std::move(menu));
    ++table.next;
    return handle;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

bool FindById(Menu* menu, UINT id, std::vector<const Menu*>* seen, ItemRef* out) {
  if (std::find(seen->begin(), seen->end(), menu) != seen->end()) return false;
  seen->push_back(menu);
  for (size_t i = 0; i < menu->items.size(); ++i) {
    if (menu->items[i].id == id) {
      *out = ItemRef{menu, i};
      return true;
    }
  }
  for (const MenuItem& item : menu->items) {
    Menu* sub = FindMenu(item.submenu);
    if (sub && FindById(sub, id, seen, out)) return true;
  }
  return false;
}

// Whether `inner` is `outer` or lies somewhere below it.
bool Contains(const Menu* outer, const Menu* inner, std::vector<const Menu*>* seen) {
  if (outer == inner) return true;
  if (std::find(seen->begin(), seen->end(), outer) != seen->end()) return false;
  seen->push_back(outer);
  for (const MenuItem& item : outer->items) {
    const Menu* sub = FindMenu(item.submenu);
    if (sub && Contains(sub, inner, seen)) return true;
  }
  return false;
}

// A submenu that `target` may take: none, or a live menu that does not hold `target`.
bool AcceptableSubmenu(HMENU submenu, const Menu* target) {
  if (!submenu) return true;
  const Menu* sub = FindMenu(submenu);
  if (!sub) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  std::vector<const Menu*> seen;
  if (Contains(sub, target, &seen)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Writes the members that fMask names into an item.
void Apply(const MENUITEMINFOA& info, MenuItem* item) {
  const UINT mask = info.fMask;
  if (mask & MIIM_TYPE) {
    item->type = info.fType;
    if (info.fType & MFT_BITMAP) {
      // The bitmap travels in dwTypeData; 64-bit handles are taken whole.
      item->bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
      item->text.clear();
    } else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      item->text = info.dwTypeData ? info.dwTypeData : "";
    }
  }
  if (mask & MIIM_FTYPE) item->type = info.fType;
  if (mask & MIIM_STRING) item->text = info.dwTypeData ? info.dwTypeData : "";
  if ((mask & MIIM_BITMAP) && info.cbSize == sizeof(MENUITEMINFOA)) item->bitmap = info.hbmpItem;
  if (mask & MIIM_STATE) item->state = info.fState;
  if (mask & MIIM_ID) item->id = info.wID;
  if (mask & MIIM_SUBMENU) item->submenu = info.hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    item->checked = info.hbmpChecked;
    item->unchecked = info.hbmpUnchecked;
  }
  if (mask & MIIM_DATA) item->data = info.dwItemData;
}

// Copies an item's text into the caller's buffer as GetMenuItemInfoA does: with no
// buffer, cch receives the length; otherwise up to cch - 1 characters and a zero.
void CopyText(const std::string& text, MENUITEMINFOA* info) {
  if (!info->dwTypeData || info->cch == 0) {
    info->cch = static_cast<UINT>(text.size());
    return;
  }
  const size_t n = std::min<size_t>(text.size(), info->cch - 1);
  std::memcpy(info->dwTypeData, text.data(), n);
  info->dwTypeData[n] = '\0';
  info->cch = static_cast<UINT>(n);
}

bool IsStringItem(const MenuItem& item) { return !(item.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)); }

}  // namespace

Menu* FindMenu(HMENU handle) {
  if (!handle) return nullptr;
  MenuTable& table = Table();
  const auto it = table.menus.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.menus.end() ? nullptr : it->second.get();
}

Menu* CheckMenu(HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (!menu) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return menu;
}

bool FindItem(Menu* menu, UINT item, bool byPosition, ItemRef* out) {
  if (!menu) return false;
  if (byPosition) {
    if (item >= menu->items.size()) return false;
    *out = ItemRef{menu, item};
    return true;
  }
  std::vector<const Menu*> seen;
  return FindById(menu, item, &seen, out);
}

}  // namespace user::menus

using namespace user::menus;

HMENU CreateMenu(void) { return NewMenu(false); }

HMENU CreatePopupMenu(void) { return NewMenu(true); }

BOOL DestroyMenu(HMENU hMenu) try {
  if (!CheckMenu(hMenu)) return FALSE;
  // The menu goes with every submenu below it, each once.
  MenuTable& table = Table();
  std::vector<HMENU> pending{hMenu};
  while (!pending.empty()) {
    const HMENU handle = pending.back();
    pending.pop_back();
    const auto it = table.menus.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.menus.end()) continue;
    for (const MenuItem& item : it->second->items) {
      if (item.submenu) pending.push_back(item.submenu);
    }
    table.menus.erase(it);
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  Menu* menu = CheckMenu(hMenu);
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  const HMENU sub = menu->items[static_cast<size_t>(nPos)].submenu;
  return FindMenu(sub) ? sub : nullptr;
}

int GetMenuItemCount(HMENU hMenu) {
  Menu* menu = CheckMenu(hMenu);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  Menu* menu = CheckMenu(hMenu);
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  return FindMenu(item.submenu) ? static_cast<UINT>(-1) : item.id;
}

BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi) try {
  Menu* menu = CheckMenu(hmenu);
  if (!menu) return FALSE;
  if (!lpmi || !ValidSize(lpmi->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the members inside cbSize exist.
  MENUITEMINFOA info{};
  std::memcpy(&info, lpmi, lpmi->cbSize);
  Menu* target = menu;
  size_t index = menu->items.size();
  if (fByPosition) {
    index = std::min<size_t>(item, menu->items.size());
  } else {
    ItemRef ref;
    if (FindItem(menu, item, false, &ref)) {
      target = ref.menu;
      index = ref.index;
    }
  }
  MenuItem created;
  Apply(info, &created);
  if (!AcceptableSubmenu(created.submenu, target)) return FALSE;
  try {
    target->items.insert(target->items.begin() + static_cast<ptrdiff_t>(index), std::move(created));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii) {
  Menu* menu = CheckMenu(hmenu);
  if (!menu) return FALSE;
  if (!lpmii || !ValidSize(lpmii->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ItemRef ref;
  if (!FindItem(menu, item, fByPosition != FALSE, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  const MenuItem& it = ref.item();
  const UINT mask = lpmii->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) lpmii->fType = it.type;
  if (mask & MIIM_TYPE) {
    if (it.type & MFT_BITMAP) {
      lpmii->dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
      lpmii->cch = 0;
    } else if (IsStringItem(it)) {
      CopyText(it.text, lpmii);
    } else {
      lpmii->cch = 0;
    }
  }
  if (mask & MIIM_STRING) CopyText(IsStringItem(it) ? it.text : std::string(), lpmii);
  if ((mask & MIIM_BITMAP) && lpmii->cbSize == sizeof(MENUITEMINFOA)) lpmii->hbmpItem = it.bitmap;
  if (mask & MIIM_STATE) lpmii->fState = it.state;
  if (mask & MIIM_ID) lpmii->wID = it.id;
  if (mask & MIIM_SUBMENU) lpmii->hSubMenu = FindMenu(it.submenu) ? it.submenu : nullptr;
  if (mask & MIIM_CHECKMARKS) {
    lpmii->hbmpChecked = it.checked;
    lpmii->hbmpUnchecked = it.unchecked;
  }
  if (mask & MIIM_DATA) lpmii->dwItemData = it.data;
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii) try {
  Menu* menu = CheckMenu(hmenu);
  if (!menu) return FALSE;
  if (!lpmii || !ValidSize(lpmii->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MENUITEMINFOA info{};
  std::memcpy(&info, lpmii, lpmii->cbSize);
  ItemRef ref;
  if (!FindItem(menu, item, fByPositon != FALSE, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  MenuItem changed = ref.item();
  Apply(info, &changed);
  if (changed.submenu != ref.item().submenu && !AcceptableSubmenu(changed.submenu, ref.menu)) return FALSE;
  ref.item() = std::move(changed);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) try {
  Menu* menu = CheckMenu(hMenu);
  if (!menu) return FALSE;
  MenuItem item;
  item.type = uFlags & (MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY);
  item.state = uFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  if (uFlags & MF_SEPARATOR) {
    item.type |= MFT_SEPARATOR;
  } else if (uFlags & MF_BITMAP) {
    item.type |= MFT_BITMAP;
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPSTR>(lpNewItem));
  } else if (uFlags & MF_OWNERDRAW) {
    item.type |= MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(lpNewItem);
  } else {
    item.text = lpNewItem ? lpNewItem : "";
  }
  // A popup item's id is its submenu's handle, as the platform has it.
  item.id = static_cast<UINT>(uIDNewItem);
  if (uFlags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(uIDNewItem);
    if (!AcceptableSubmenu(item.submenu, menu)) return FALSE;
  }
  try {
    menu->items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) try {
  Menu* menu = CheckMenu(hMenu);
  if (!menu) return FALSE;
  ItemRef ref;
  if (!FindItem(menu, uPosition, (uFlags & MF_BYPOSITION) != 0, &ref)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  const HMENU submenu = ref.item().submenu;
  ref.menu->items.erase(ref.menu->items.begin() + static_cast<ptrdiff_t>(ref.index));
  // Deleting, unlike removing, destroys the item's submenu.
  if (FindMenu(submenu)) DestroyMenu(submenu);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  ItemRef ref;
  if (!FindItem(CheckMenu(hMenu), uIDCheckItem, (uCheck & MF_BYPOSITION) != 0, &ref)) return static_cast<DWORD>(-1);
  MenuItem& item = ref.item();
  const DWORD previous = item.state & MF_CHECKED;
  item.state = (item.state & ~static_cast<UINT>(MF_CHECKED)) | (uCheck & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  ItemRef ref;
  if (!FindItem(CheckMenu(hMenu), uIDEnableItem, (uEnable & MF_BYPOSITION) != 0, &ref)) return -1;
  MenuItem& item = ref.item();
  const UINT bits = MF_GRAYED | MF_DISABLED;
  const BOOL previous = static_cast<BOOL>(item.state & bits);
  item.state = (item.state & ~bits) | (uEnable & bits);
  return previous;
}
