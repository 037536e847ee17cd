// The painting of popup menus: the raised frame, the items with their check marks,
// labels, accelerators and submenu arrows, the highlighted item and separators.
#include <algorithm>

#include "user/menu_popup.h"

namespace user::menus {
namespace {

// x and y are the top left of a 7 x 7 cell. The radio dot spans x + 1 to x + 5, as Ellipse leaves
// out the right and bottom edges, so it sits centred in that cell.
void DrawCheck(HDC dc, int x, int y, COLORREF color, bool radio) {
  if (radio) {
    const HBRUSH brush = CreateSolidBrush(color);
    const HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, x + 1, y + 1, x + 6, y + 6);
    // The old pen and brush go back first: GDI does not delete an object that is still selected
    // into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return;
  }
  static const char* const kCheck[7] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 7; ++col) {
      if (kCheck[row][col] == 'X') SetPixelV(dc, x + col, y + row, color);
    }
  }
}

// Copies the bitmap opaquely at its own size, so neither highlight nor greying shows through it.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP bm{};
  if (!GetObjectA(bitmap, sizeof(bm), &bm)) return;
  const HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  if (const HGDIOBJ old = SelectObject(source, bitmap)) {
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
  }
  DeleteDC(source);
}

void DrawSubmenuArrow(HDC dc, const RECT& r, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  const int cx = r.right - kArrowColumn / 2 - 2;
  const int cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const RECT column{cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i};
    FillRect(dc, &column, brush);
  }
  DeleteObject(brush);
}

}  // namespace

void PaintPopup(HWND window, const PopupView& view) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  const Menu* menu = FindMenu(view.menu);
  // Every return after BeginPaint succeeds must pass EndPaint, which ends the paint cycle; without
  // the menu only the empty frame is drawn.
  if (!menu) {
    EndPaint(window, &ps);
    return;
  }
  const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  // The menu's items and the laid-out rectangles are separate lists; the smaller count keeps both
  // indices in range should they differ.
  const size_t count = std::min(menu->items.size(), view.items.size());
  for (size_t i = 0; i < count; ++i) {
    const MenuItem& item = menu->items[i];
    const RECT r = view.items[i];
    if (item.type & MFT_SEPARATOR) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool hot = static_cast<int>(i) == view.hot;
    const bool grey = (item.state & MFS_GRAYED) != 0;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF color = GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const COLORREF mark = grey ? GetSysColor(hot ? COLOR_GRAYTEXT : COLOR_BTNSHADOW) : color;
    // Centres the seven rows: an item from 0 to 18 has its mark on rows 6 to 12.
    const int markY = (r.top + r.bottom) / 2 - 3;
    if (item.state & MFS_CHECKED) {
      if (item.checked) {
        DrawBitmap(dc, item.checked, r.left + 1, r.top + 1);
      } else {
        DrawCheck(dc, r.left + (kCheckColumn - 7) / 2, markY, mark, (item.type & MFT_RADIOCHECK) != 0);
      }
    } else if (item.unchecked) {
      DrawBitmap(dc, item.unchecked, r.left + 1, r.top + 1);
    }
    // An owner-drawn item already has its highlight and mark; its label and arrow are not drawn
    // here.
    if (item.type & MFT_OWNERDRAW) continue;
    if ((item.type & MFT_BITMAP) && item.bitmap) {
      DrawBitmap(dc, item.bitmap, r.left + kCheckColumn, r.top + 1);
    } else {
      std::string label, accelerator;
      SplitLabel(item.text, &label, &accelerator);
      const RECT text{r.left + kCheckColumn, r.top, view.accelerator_x - kAcceleratorGap, r.bottom};
      DrawLabel(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, grey, hot, color);
      // Accelerators share one x for the whole popup and so line up in a column. DT_NOPREFIX keeps
      // an & in them literal.
      const RECT keys{view.accelerator_x, r.top, r.right - kArrowColumn, r.bottom};
      DrawLabel(dc, accelerator, keys, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, grey, hot, color);
    }
    if (FindMenu(item.submenu)) DrawSubmenuArrow(dc, r, mark);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

}  // namespace user::menus
