// The menus of the user library: menu objects and their items (menu.cpp), the menu bar
// drawn in a window's top band (menu_bar_impl.cpp), and the popups with the modal
// loop that tracks them (menu_popup.cpp; their painting in menu_popup_draw.cpp).
// Everything runs on the GUI thread and is written on the public Win32 calls, plus
// the window system's menu-bar hooks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/gdi.h"
#include "win32/user.h"

namespace user::menus {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_* bits
  UINT state = 0;          // MFS_* bits
  UINT id = 0;
  HMENU submenu = nullptr;
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  HBITMAP bitmap = nullptr;  // hbmpItem, or the picture of an MFT_BITMAP item
  ULONG_PTR data = 0;
  std::string text;
};

struct Menu {
  HMENU handle = nullptr;
  bool popup = false;  // made by CreatePopupMenu
  std::vector<MenuItem> items;
};

// The live menu of a handle, or null (no error is set).
Menu* FindMenu(HMENU handle);
// Same, setting ERROR_INVALID_MENU_HANDLE when there is none.
Menu* CheckMenu(HMENU handle);

// An item found by position in `menu`, or by command id in `menu` and, depth first,
// in its submenus.
struct ItemRef {
  Menu* menu = nullptr;
  size_t index = 0;
  MenuItem& item() const { return menu->items[index]; }
};
bool FindItem(Menu* menu, UINT item, bool by_position, ItemRef* out);

// Whether an item can be chosen: not grey, not a separator.
inline bool Selectable(const MenuItem& item) { return !(item.state & MFS_GRAYED) && !(item.type & MFT_SEPARATOR); }

// ---------------------------------------------------------------------------
// Drawing shared by the bar and the popups.

// The font of menus (the platform's menu font, an 8-point sans).
HFONT MenuFont();
// The label before a tab and the accelerator text after it.
void SplitLabel(const std::string& text, std::string* label, std::string* accelerator);
// The width of a label as DrawTextA shows it, mnemonic prefixes taken out.
int LabelWidth(HDC dc, const std::string& label);
// Draws a label (prefix underlined) in rect with the given format; a grey item is
// drawn embossed unless `on_highlight`, where it is drawn in the grey text colour.
void DrawLabel(HDC dc, const std::string& label, RECT rect, UINT format, bool grey, bool on_highlight, COLORREF color);

// ---------------------------------------------------------------------------
// The bar (menu_bar_impl.cpp).

// The rectangles of a bar's entries, in the bar's coordinates (0, 0 at its top-left).
std::vector<RECT> LayoutBar(const Menu& menu, int width, int height);
// The entry of the bar of `window` at a point in the bar's coordinates, -1 for none.
int BarEntryAt(HWND window, POINT in_bar);
// An entry's rectangle in screen coordinates; false when there is none.
bool BarEntryScreenRect(HWND window, int entry, RECT* out);
// Registers the class of popups and the window system's menu-bar hooks.
void RegisterMenuBar();

// ---------------------------------------------------------------------------
// Tracking (menu_popup.cpp).

void RegisterPopupClass();
// The bar entry of `window` that the running menu loop shows open or highlighted, -1.
int TrackedBarEntry(HWND window);
// The menu loop started by a press on bar entry `entry` of `window`.
void TrackBar(HWND window, int entry);
// Alt with a letter: opens the bar entry of the window's menu whose mnemonic the letter
// is, with the popup's first item highlighted. False when no entry has it.
bool TrackBarByMnemonic(HWND window, char letter);
// F10 or a lone Alt: the menu loop with the bar's first entry selected and no popup
// open, until the keys open one, choose or leave.
void TrackBarByKeyboard(HWND window);

}  // namespace user::menus
