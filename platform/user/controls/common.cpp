/*
 * Supplies the class registration, parent messaging, font, text and picture steps that control
 * window procedures build on. Nothing is kept here between calls: each function works from the
 * window, DC or handle passed in. Requests to the parent go through SendMessageA, so the parent's
 * handler finishes before the function returns. Functions that select a font or bitmap for their
 * own use put the previous object back before giving up the DC.
 */
#include "user/controls/controls.h"

#include <algorithm>

#include "user/image.h"

namespace user::controls {

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kStateBytes;
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  const int id = GetDlgCtrlID(control);
  // The parent's handler runs inside this call and may destroy the control, so a caller must not
  // assume the window still exists afterwards.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlColors(HWND control, HDC dc, UINT message) {
  const HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  if (!brush) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // System colour brushes belong to the system, and a brush from the parent stays the parent's,
    // so callers must not delete the result.
    brush = GetSysColorBrush(COLOR_BTNFACE);
  }
  return brush;
}

HGDIOBJ SelectControlFont(HDC dc, HFONT font) {
  // A font that can't be selected gives null too, and then takes the same SYSTEM_FONT path as no
  // font.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  if (!old) old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  return old;
}

bool MeasureControlFont(HWND window, HFONT font, int* height, int* averageWidth,
                        const std::function<void(HDC)>& withDc) {
  const HDC dc = GetDC(window);
  if (!dc) return false;
  const HGDIOBJ old = SelectControlFont(dc, font);
  TEXTMETRICA tm{};
  if (GetTextMetricsA(dc, &tm)) {
    *height = std::max<int>(1, tm.tmHeight);
    *averageWidth = std::max<int>(1, tm.tmAveCharWidth);
  }
  // Runs even when the metrics call failed, so the callback can't rely on the two outputs having
  // been set.
  if (withDc) withDc(dc);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return true;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  // Drops the terminator's extra byte and any shortfall: for "OK" the buffer is 3 bytes, 2 are
  // copied and the size becomes 2.
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void DrawDisabledText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  // The offset goes on a copy, so the second pass still draws at the caller's position: left 10,
  // top 4 gives a highlight at 11, 5.
  RECT shifted = *rect;
  OffsetRect(&shifted, 1, 1);
  DrawTextA(dc, text, count, &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextA(dc, text, count, rect, format);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

bool IsImageOfType(HANDLE image, UINT type) {
  if (!image) return false;
  switch (type) {
    case IMAGE_BITMAP:
      return GetObjectType(image) == OBJ_BITMAP;
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
      // Only the success of the size query matters; the size itself is discarded.
      SIZE size;
      return image::GetIconSize(static_cast<HICON>(image), &size);
    }
    default:
      return false;
  }
}

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE size{0, 0};
  if (type == IMAGE_BITMAP) {
    BITMAP bm{};
    if (GetObjectA(image, sizeof(bm), &bm)) size = {bm.bmWidth, bm.bmHeight};
  } else if (!image::GetIconSize(static_cast<HICON>(image), &size)) {
    size = {0, 0};
  }
  return size;
}

void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y, int width, int height) {
  if (type != IMAGE_BITMAP) {
    DrawIconEx(dc, x, y, static_cast<HICON>(image), width, height, 0, nullptr, DI_NORMAL);
    return;
  }
  const SIZE size = ImageSize(image, IMAGE_BITMAP);
  const HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  const HGDIOBJ old = SelectObject(source, image);
  // Null when the handle is no bitmap or is already selected into another DC; nothing is drawn
  // then.
  if (old) {
    if (width == size.cx && height == size.cy) {
      BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
      StretchBlt(dc, x, y, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    // The bitmap must leave the memory DC before that is deleted.
    SelectObject(source, old);
  }
  DeleteDC(source);
}

void SendDrawItem(HWND control, HDC dc, UINT controlType, UINT itemState) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = controlType;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  item.itemID = 0;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState;
  item.hwndItem = control;
  item.hDC = dc;
  GetClientRect(control, &item.rcItem);
  // The structure lives on this stack frame, so the parent may use the pointer only while handling
  // the message.
  SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace user::controls
