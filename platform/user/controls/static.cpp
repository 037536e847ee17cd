// The "STATIC" class: text labels, pictures (SS_BITMAP, SS_ICON), filled rectangles,
// frames and etched lines, and owner-drawn statics that the parent paints through
// WM_DRAWITEM.
//
// A static never erases its background (WM_ERASEBKGND does nothing): text and picture
// statics fill their own client area with the brush the parent answers to
// WM_CTLCOLORSTATIC, and owner-drawn ones leave it to the parent, so what lies under
// them shows through. Without SS_NOTIFY a static is transparent to the mouse
// (HTTRANSPARENT), so clicks reach the window below it.
#include <memory>

#include "user/controls/controls.h"

namespace user::controls {
namespace {

struct StaticState final : w32x::ControlState {
  using ControlState::ControlState;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
  // A picture the control loaded itself from its window text at creation; it goes
  // with the control unless STM_SETIMAGE hands it back to the caller.
  bool owns_image = false;
};

DWORD TypeOf(DWORD style) { return style & SS_TYPEMASK; }

bool AcceptsImage(DWORD style, UINT type) {
  switch (TypeOf(style)) {
    case SS_BITMAP:
      return type == IMAGE_BITMAP;
    case SS_ICON:
      return type == IMAGE_ICON || type == IMAGE_CURSOR;
    default:
      return false;
  }
}

void ReleaseOwnedImage(StaticState* state) {
  if (!state->owns_image || !state->image) return;
  if (state->image_type == IMAGE_BITMAP) {
    DeleteObject(state->image);
  } else {
    DestroyIcon(static_cast<HICON>(state->image));
  }
  state->owns_image = false;
}

// A picture control takes its picture's size, keeping its top-left corner, unless
// it centres the picture or scales it to the control.
void FitToImage(HWND window, const StaticState* state) {
  const DWORD style = StyleOf(window);
  if (!state->image || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
  const SIZE size = ImageSize(state->image, state->image_type);
  if (size.cx <= 0 || size.cy <= 0) return;
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HANDLE SetImage(HWND window, StaticState* state, UINT type, HANDLE image) {
  const DWORD style = StyleOf(window);
  if (!AcceptsImage(style, type)) return nullptr;
  if (image && !IsImageOfType(image, type)) return nullptr;
  const HANDLE previous = state->image;
  // The caller gets the previous picture back and owns it from now on.
  state->owns_image = false;
  state->image = image;
  state->image_type = type == IMAGE_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
  FitToImage(window, state);
  InvalidateRect(window, nullptr, TRUE);
  return previous;
}

UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (TypeOf(style)) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      format = DT_LEFT | DT_SINGLELINE;
      break;
    case SS_LEFTNOWORDWRAP:
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  return format;
}

void PaintText(HWND window, const StaticState* state, HDC dc, const RECT& client, DWORD style) {
  const HBRUSH brush = ControlColors(window, dc, WM_CTLCOLORSTATIC);
  if (!state->Alive()) return;
  FillRect(dc, &client, brush);
  const std::string text = WindowText(window);
  if (text.empty()) return;
  const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
  RECT box = client;
  const UINT format = TextFormat(style);
  // A disabled static shows its text greyed, except the simple kind.
  if ((style & WS_DISABLED) && TypeOf(style) != SS_SIMPLE) {
    DrawDisabledText(dc, text.data(), static_cast<int>(text.size()), &box, format);
  } else {
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format);
  }
  SelectObject(dc, oldFont);
}

void PaintImage(HWND window, const StaticState* state, HDC dc, const RECT& client, DWORD style) {
  const HBRUSH brush = ControlColors(window, dc, WM_CTLCOLORSTATIC);
  if (!state->Alive()) return;
  if (!state->image) {
    FillRect(dc, &client, brush);
    return;
  }
  const SIZE size = ImageSize(state->image, state->image_type);
  const int cw = client.right - client.left;
  const int ch = client.bottom - client.top;
  int x = 0, y = 0, w = size.cx, h = size.cy;
  if (style & SS_REALSIZECONTROL) {
    w = cw;
    h = ch;
  } else if (style & SS_CENTERIMAGE) {
    x = (cw - w) / 2;
    y = (ch - h) / 2;
  }
  if (state->image_type == IMAGE_BITMAP) {
    // Around a centred bitmap the control shows the colour of the bitmap's top-left
    // pixel, so the picture seems to extend to the edges.
    HBRUSH fill = brush;
    HBRUSH corner = nullptr;
    if ((style & SS_CENTERIMAGE) && !(style & SS_REALSIZECONTROL)) {
      const HDC source = CreateCompatibleDC(dc);
      const HGDIOBJ old = source ? SelectObject(source, state->image) : nullptr;
      if (old) {
        const COLORREF color = GetPixel(source, 0, 0);
        SelectObject(source, old);
        if (color != CLR_INVALID) corner = CreateSolidBrush(color);
      }
      if (source) DeleteDC(source);
      if (corner) fill = corner;
    }
    // Only the parts the bitmap leaves uncovered are filled.
    const RECT bands[] = {
        {client.left, client.top, client.right, y},
        {client.left, y + h, client.right, client.bottom},
        {client.left, y, x, y + h},
        {x + w, y, client.right, y + h},
    };
    for (const RECT& band : bands) FillRect(dc, &band, fill);
    if (corner) DeleteObject(corner);
  } else {
    FillRect(dc, &client, brush);
  }
  DrawImage(dc, state->image, state->image_type, x, y, w, h);
}

void PaintShape(HDC dc, RECT client, DWORD type) {
  switch (type) {
    case SS_BLACKRECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYRECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND));
      break;
    case SS_WHITERECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_BLACKFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND));
      break;
    case SS_WHITEFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT);
      break;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
      break;
    default:
      break;
  }
}

void Paint(HWND window, StaticState* state) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window, &client);
  const DWORD style = StyleOf(window);
  const DWORD type = TypeOf(style);
  switch (type) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      PaintText(window, state, dc, client, style);
      break;
    case SS_ICON:
    case SS_BITMAP:
      PaintImage(window, state, dc, client, style);
      break;
    case SS_OWNERDRAW: {
      // The parent draws on the paint DC with the control's font selected; nothing
      // is erased first, so the canvas is transparent over what lies below.
      const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
      SendDrawItem(window, dc, ODT_STATIC, (style & WS_DISABLED) ? ODS_DISABLED : 0);
      SelectObject(dc, oldFont);
      break;
    }
    default:
      PaintShape(dc, client, type);
      break;
  }
  if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  EndPaint(window, &ps);
}

// SS_ICON and SS_BITMAP statics created with a window text load the picture of that
// name from the creating module.
void LoadImageFromText(HWND window, StaticState* state, const CREATESTRUCTA* create) {
  const DWORD type = TypeOf(static_cast<DWORD>(create->style));
  if ((type != SS_ICON && type != SS_BITMAP) || !create->lpszName || !create->lpszName[0]) return;
  if (type == SS_BITMAP) {
    state->image = LoadImageA(create->hInstance, create->lpszName, IMAGE_BITMAP, 0, 0, 0);
    state->image_type = IMAGE_BITMAP;
    state->owns_image = state->image != nullptr;
  } else {
    const UINT flags = (create->style & SS_REALSIZEIMAGE) ? LR_SHARED : LR_SHARED | LR_DEFAULTSIZE;
    state->image = LoadImageA(create->hInstance, create->lpszName, IMAGE_ICON, 0, 0, flags);
    state->image_type = IMAGE_ICON;
  }
  FitToImage(window, state);
}

LRESULT StaticState::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = this->window();
  StaticState* const state = this;
  switch (message) {
    case WM_CREATE:
      LoadImageFromText(window, state, reinterpret_cast<const CREATESTRUCTA*>(lparam));
      return 0;
    case WM_NCDESTROY:
      ReleaseOwnedImage(state);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCHITTEST:
      if (!(StyleOf(window) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
      if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, wparam ? STN_ENABLE : STN_DISABLE);
      if (Alive()) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wparam, lparam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_STYLECHANGED:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(
          SetImage(window, state, static_cast<UINT>(wparam), reinterpret_cast<HANDLE>(lparam)));
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(window, state, IMAGE_ICON, reinterpret_cast<HANDLE>(wparam)));
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(ShownImage(state->image, state->image_type, wparam));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(ShownImage(state->image, state->image_type, IMAGE_ICON));
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass("STATIC", w32x::ControlProc<StaticState>, CS_DBLCLKS, IDC_ARROW); }

}  // namespace user::controls
