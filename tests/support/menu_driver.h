// Choosing menu items the way a user does on the headless host: a click on a bar
// entry, then a click on an item of the popup that opens.
#pragma once

#include <string>

#include "core/runtime.h"
#include "w32x/clock.h"
#include "w32x/testing.h"

namespace menu_driver {

// The text of a menu's item at a position.
inline std::string ItemText(HMENU menu, int position) {
  char text[64] = {};
  MENUITEMINFOA m{};
  m.cbSize = sizeof m;
  m.fMask = MIIM_STRING;
  m.dwTypeData = text;
  m.cch = sizeof text;
  GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &m);
  return text;
}

// The middle of a bar entry in the form's client coordinates (the bar lies just above
// the client area): each entry is its label's width in the menu font plus six pixels
// on either side.
inline POINT BarEntryPoint(HWND form, int entry) {
  const HMENU bar = GetMenu(form);
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = 0;
  int width = 0;
  for (int i = 0; i <= entry; ++i) {
    const std::string text = ItemText(bar, i);
    RECT r{};
    DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    x += width;
    width = r.right + 12;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return POINT{x + width / 2, -GetSystemMetrics(SM_CYMENU) / 2};
}

// The open popup menu, or null.
inline HWND OpenPopup() { return w32x::FindTopLevelWindow("#32768"); }

// Clicks a bar entry; its popup opens in a menu loop of its own, where the next
// script step runs. Time passes first, so that two clicks never make a double click.
inline bool ClickBarEntry(HWND form, int entry) {
  w32x::AdvanceVirtualClock(1000);
  const POINT p = BarEntryPoint(form, entry);
  return w32x::Click(form, p.x, p.y);
}

// Clicks item `index` of the open popup, which holds `count` items of one height (no
// separators) inside a three-pixel frame.
inline bool ClickPopupItem(int index, int count) {
  const HWND popup = OpenPopup();
  if (!popup || count <= 0) return false;
  RECT client{};
  GetClientRect(popup, &client);
  const int itemHeight = (client.bottom - 6) / count;
  w32x::AdvanceVirtualClock(1000);
  return w32x::Click(popup, client.right / 2, 3 + index * itemHeight + itemHeight / 2);
}

}  // namespace menu_driver
