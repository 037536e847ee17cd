#include "controls/menus.h"

#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/object_pointers.h"

HMENU CurrentMenuBar = nullptr;
HMENU CurrentPopupMenu = nullptr;

namespace {
constexpr UINT kMenuCommandBase = 1000;
}  // namespace

void AddMenuItem(ControlRecord& form, int32_t opensPopup) {
  MenuItemRecord& item = CurrentAs<MenuItemRecord>();

  // Each form gets its menu bar once, at its first item.
  if (!form.Menu) {
    HMENU bar = CreateMenu();
    form.Menu = bar;
    CurrentMenuBar = bar;
    SetMenu(form.Handle, bar);
  }

  HMENU target;
  if (opensPopup) {
    HMENU popup = CreatePopupMenu();
    item.hSubMenu = popup;
    CurrentPopupMenu = popup;
    target = CurrentMenuBar;
  } else {
    target = CurrentPopupMenu;
  }
  // A preset TargetMenu wins: that is how an item goes into any other menu.
  if (!item.TargetMenu) item.TargetMenu = target;

  const int32_t id = RegisterTableEntry(TableEntryKind::MenuItem, &item);
  item.wID = static_cast<UINT>(id) + kMenuCommandBase;

  // By command id, before the item with the new item's own id: no item has it yet, so
  // the new item goes to the end of the target menu.
  InsertMenuItemA(item.TargetMenu, item.wID, FALSE, reinterpret_cast<LPCMENUITEMINFOA>(&item));
}
