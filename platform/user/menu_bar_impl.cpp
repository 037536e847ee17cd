// The menu bar: the entries of a window's menu laid out left to right in the band at
// the top of its surface, drawn in the menu font on COLOR_MENU, and the window
// system's hooks that paint the band and pass presses on it to the menu loop.
//
// Choices where the platform leaves room: an entry is its label's width plus six
// pixels on each side; an entry with MFT_RIGHTJUSTIFY and those after it go to the
// right end of the bar; entries past the bar's right end are cut off (the bar keeps
// one row); a separator takes no room. The entry whose popup is open is drawn sunken.
#include "user/menu_bar.h"
#include "user/menu_model.h"

namespace user::menus {
namespace {

constexpr int kEntryPadding = 6;

bool BarRect(HWND window, RECT* out) { return GetMenuBarRect(window, out) != FALSE; }

int EntryWidth(HDC dc, const MenuItem& item) {
  if (item.type & MFT_SEPARATOR) return 0;
  if ((item.type & MFT_BITMAP) && item.bitmap) {
    BITMAP bm{};
    if (GetObjectA(item.bitmap, sizeof(bm), &bm)) return bm.bmWidth + 2 * kEntryPadding;
  }
  std::string label, accelerator;
  SplitLabel(item.text, &label, &accelerator);
  return LabelWidth(dc, label) + 2 * kEntryPadding;
}

void PaintBar(HWND window, HDC dc, const RECT& bar) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  const Menu* menu = FindMenu(GetMenu(window));
  if (!menu) return;
  const std::vector<RECT> entries = LayoutBar(*menu, bar.right - bar.left, bar.bottom - bar.top);
  const int open = TrackedBarEntry(window);
  const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuItem& item = menu->items[i];
    RECT r = entries[i];
    if ((item.type & MFT_SEPARATOR) || r.right <= r.left) continue;
    if (static_cast<int>(i) == open) {
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
      OffsetRect(&r, 1, 1);
    }
    std::string label, accelerator;
    SplitLabel(item.text, &label, &accelerator);
    DrawLabel(dc, label, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, (item.state & MFS_GRAYED) != 0, false,
              GetSysColor(COLOR_MENUTEXT));
  }
  SelectObject(dc, oldFont);
}

void BarMouseDown(HWND window, POINT inBar) {
  const int entry = BarEntryAt(window, inBar);
  if (entry >= 0) TrackBar(window, entry);
}

BOOL IsMenuHandle(HMENU menu) { return FindMenu(menu) != nullptr; }

}  // namespace

std::vector<RECT> LayoutBar(const Menu& menu, int width, int height) {
  std::vector<RECT> entries;
  entries.reserve(menu.items.size());
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ oldFont = dc ? SelectObject(dc, MenuFont()) : nullptr;
  int x = 0;
  size_t rightFrom = menu.items.size();
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    if ((item.type & MFT_RIGHTJUSTIFY) && rightFrom == menu.items.size()) rightFrom = i;
    const int w = dc ? EntryWidth(dc, item) : 0;
    entries.push_back(RECT{x, 0, x + w, height});
    x += w;
  }
  if (dc) {
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
  }
  if (rightFrom < entries.size() && x < width) {
    const int shift = width - x;
    for (size_t i = rightFrom; i < entries.size(); ++i) OffsetRect(&entries[i], shift, 0);
  }
  return entries;
}

int BarEntryAt(HWND window, POINT inBar) {
  RECT bar;
  const Menu* menu = FindMenu(GetMenu(window));
  if (!menu || !BarRect(window, &bar)) return -1;
  if (inBar.y < 0 || inBar.y >= bar.bottom - bar.top || inBar.x >= bar.right - bar.left) return -1;
  const std::vector<RECT> entries = LayoutBar(*menu, bar.right - bar.left, bar.bottom - bar.top);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (menu->items[i].type & MFT_SEPARATOR) continue;
    if (PtInRect(&entries[i], inBar)) return static_cast<int>(i);
  }
  return -1;
}

bool BarEntryScreenRect(HWND window, int entry, RECT* out) {
  RECT bar;
  const Menu* menu = FindMenu(GetMenu(window));
  if (!menu || entry < 0 || static_cast<size_t>(entry) >= menu->items.size() || !BarRect(window, &bar)) return false;
  const std::vector<RECT> entries = LayoutBar(*menu, bar.right - bar.left, bar.bottom - bar.top);
  *out = entries[static_cast<size_t>(entry)];
  OffsetRect(out, bar.left, bar.top);
  return true;
}

void RegisterMenuBar() {
  RegisterPopupClass();
  MenuBarHooks hooks;
  hooks.paint = PaintBar;
  hooks.mouse_down = BarMouseDown;
  hooks.mnemonic = TrackBarByMnemonic;
  hooks.keyboard = TrackBarByKeyboard;
  hooks.is_menu = IsMenuHandle;
  SetMenuBarHooks(hooks);
}

}  // namespace user::menus
