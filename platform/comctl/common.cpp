/*
 * Gives the control classes their shared registration, parent messages, font measurement, drawing
 * and docking. Parent messages are sent synchronously, so a handler finishes before the control
 * continues. Docking turns a position request into a full rectangle, first filling gaps from the
 * bar's current place.
 */
#include "comctl/comctl.h"

namespace comctl {

bool RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kStateBytes;
  wc.hCursor = cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  if (RegisterClassExA(&wc)) return true;
  // Registered before is as good; otherwise the registration's own error stays.
  const DWORD error = GetLastError();
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExA(nullptr, name, &existing)) return true;
  // GetClassInfoExA may have replaced the error, so the one from registration is put back.
  SetLastError(error);
  return false;
}

// header may be the first member of a larger notification structure; the parent receives its
// address and can write answers into it.
LRESULT Control::Notify(UINT code, NMHDR* header) const {
  const HWND parent = GetParent(window());
  if (!parent) return 0;
  const int id = Id();
  header->hwndFrom = window();
  header->idFrom = static_cast<UINT_PTR>(id);
  header->code = code;
  return SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
}

void Control::Command(WORD id, WORD code) const {
  const HWND parent = GetParent(window());
  if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window()));
}

int FontHeight(HFONT font) {
  const HDC dc = GetDC(nullptr);
  // Without a screen DC or text metrics the height is 13.
  if (!dc) return 13;
  TEXTMETRICA tm{};
  int height = 13;
  {
    // The inner block ends before ReleaseDC, so the previous font is selected back while the DC is
    // still held.
    SelectScope select(dc, FontOrDefault(font));
    if (GetTextMetricsA(dc, &tm)) height = tm.tmHeight;
  }
  ReleaseDC(nullptr, dc);
  return height;
}

int TextWidth(HFONT font, std::string_view text) {
  if (text.empty()) return 0;
  const HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  SIZE size{};
  {
    SelectScope select(dc, FontOrDefault(font));
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  }
  ReleaseDC(nullptr, dc);
  return size.cx;
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  const HPEN pen = CreatePen(PS_SOLID, 1, color);
  if (!pen) return;
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // A pen must not be deleted while selected, so the old one returns first.
  if (old) SelectObject(dc, old);
  DeleteObject(pen);
}

RECT RectInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  const HWND parent = GetParent(window);
  // GetParent returns the owner for a popup, whose rectangle stays in screen coordinates; hence
  // the WS_CHILD test.
  if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

RECT DockedRect(HWND window, DWORD style, int height, bool bottomByDefault, const RECT& requested) {
  if (style & CCS_NORESIZE) return requested;
  RECT r = requested;
  r.bottom = r.top + height;
  if (style & CCS_NOPARENTALIGN) return r;
  const HWND parent = GetParent(window);
  RECT area{};
  if (parent) GetClientRect(parent, &area);
  r.left = 0;
  r.right = area.right;
  // CCS_BOTTOM is both bits together, so the masked pair is compared. In a client area 300 high, a
  // bottom bar of 20 gets top 280 and bottom 300.
  switch (style & (CCS_TOP | CCS_NOMOVEY)) {
    case CCS_TOP:
      r.top = 0;
      break;
    case CCS_NOMOVEY:
      r.top = requested.top;
      break;
    case CCS_BOTTOM:
      r.top = area.bottom - height;
      break;
    default:
      r.top = bottomByDefault ? area.bottom - height : 0;
      break;
  }
  r.bottom = r.top + height;
  return r;
}

void DockWindowPos(HWND window, DWORD style, int height, bool bottomByDefault, WINDOWPOS* pos) {
  if ((pos->flags & (SWP_NOSIZE | SWP_NOMOVE)) == (SWP_NOSIZE | SWP_NOMOVE)) return;
  // A request may carry just a move or just a size; the current rectangle supplies the other half.
  RECT requested = RectInParent(window);
  if (!(pos->flags & SWP_NOMOVE)) OffsetRect(&requested, pos->x - requested.left, pos->y - requested.top);
  if (!(pos->flags & SWP_NOSIZE)) {
    requested.right = requested.left + pos->cx;
    requested.bottom = requested.top + pos->cy;
  }
  const RECT docked = DockedRect(window, style, height, bottomByDefault, requested);
  pos->x = docked.left;
  pos->y = docked.top;
  pos->cx = docked.right - docked.left;
  pos->cy = docked.bottom - docked.top;
  // Clearing both flags makes the docked position and size take effect even if the request held
  // one of them.
  pos->flags &= ~static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE);
}

}  // namespace comctl
