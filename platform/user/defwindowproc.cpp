// DefWindowProcA: what a window does with the messages its procedure leaves alone.
// It never posts WM_QUIT; closing a window destroys it and nothing more.
#include <algorithm>
#include <cstring>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

LRESULT ControlColor(UINT msg, HDC dc) {
  switch (msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORSCROLLBAR:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    default:  // message boxes, buttons, dialogs and static controls
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Whether the last key pressed was Alt, down on its own since: its release then opens
// the menu bar.
bool g_alt_alone = false;

LRESULT SysCommand(Window* w, WPARAM command, LPARAM lparam) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      if (!(w->cls->style & CS_NOCLOSE)) Send(w, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE:
      ShowWindowInternal(w, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindowInternal(w, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      ShowWindowInternal(w, SW_RESTORE);
      return 0;
    case SC_MOVE:
      MoveOrSizeByKeyboard(w, false);
      return 0;
    case SC_SIZE:
      MoveOrSizeByKeyboard(w, true);
      return 0;
    case SC_KEYMENU:
      // Alt+Space opens the system menu, Alt with another character the bar entry
      // whose mnemonic it is.
      if (lparam == ' ') {
        if (w->style & WS_SYSMENU) OpenSystemMenu(w);
      } else if (lparam == 0) {
        // F10 or Alt alone: the menu bar in keyboard mode.
        MenuBarKeyboard(w);
      } else if (lparam > ' ' && lparam <= 0xFF) {
        MenuBarMnemonic(w, static_cast<char>(lparam));
      }
      return 0;
    default:
      return 0;
  }
}

LRESULT NcButtonDown(Window* w, WPARAM hit, LPARAM lparam) {
  const POINT screen{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (static_cast<int>(hit)) {
    case HTVSCROLL:
    case HTHSCROLL:
      TrackWindowScrollBar(w, static_cast<int>(hit), screen);
      break;
    case HTMENU:
      MenuBarMouseDown(w, screen);
      break;
    case HTCLOSE:
      Send(w, WM_SYSCOMMAND, SC_CLOSE, lparam);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT GetText(const Window* w, WPARAM max, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || max == 0) return 0;
  const size_t n = std::min(w->text.size(), static_cast<size_t>(max) - 1);
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

}  // namespace
}  // namespace user

using namespace user;

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      return DefNcCalcSize(w, wParam, lParam);
    case WM_NCHITTEST:
      return DefNcHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      DefNcPaint(w);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return NcButtonDown(w, wParam, lParam);

    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = ClassBrush(w->cls->background);
      if (!brush || !wParam) return 0;
      RECT r = ClientRectIn(w);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }

    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(w, wParam, lParam);
    case WM_SYSCHAR:
      // Alt with a character: the top-level window's system menu (Space) or menu bar.
      if (wParam >= ' ' && wParam <= 0xFF) {
        Window* top = TopLevelOf(w);
        if (top) Send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      }
      return 0;
    case WM_SYSKEYDOWN:
      // A first press of Alt may become the menu bar's key; any other key in between
      // makes it a modifier.
      g_alt_alone = wParam == VK_MENU && !(lParam & (1 << 30));
      // Alt+F4 asks the top-level window to close.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        Window* top = TopLevelOf(w);
        if (top && !(top->cls->style & CS_NOCLOSE)) PostMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      // F10 opens the bar; Shift+F10 is the context menu's key instead.
      if (wParam == VK_F10 && !(lParam & (1 << 30)) && !(GetKeyState(VK_SHIFT) & 0x8000)) {
        if (Window* top = TopLevelOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_KEYDOWN:
      g_alt_alone = false;
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && g_alt_alone) {
        g_alt_alone = false;
        if (Window* top = TopLevelOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;

    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (IsTop(w)) {
        UpdateHostTitle(w);
      } else if ((w->frame_style & WS_CAPTION) == WS_CAPTION && VisibleInTree(w)) {
        w->ncpaint = true;
        UpdateNeedsPaint(w);
      }
      return TRUE;
    case WM_GETTEXT:
      return GetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());

    // A window's own icons, apart from its class's: each call returns the one it
    // replaces. Choice: ICON_SMALL2 gives the small icon, as no icon is made from the
    // big one.
    case WM_SETICON: {
      HICON* slot = wParam == ICON_BIG ? &w->icon_big : wParam == ICON_SMALL ? &w->icon_small : nullptr;
      if (!slot) return 0;
      HICON previous = *slot;
      *slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->icon_big);
      if (wParam == ICON_SMALL || wParam == ICON_SMALL2) return reinterpret_cast<LRESULT>(w->icon_small);
      return 0;

    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      WindowRef keep(w);
      if (!(pos->flags & kSwpNoClientMove)) Send(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
      if (keep.alive() && (!(pos->flags & kSwpNoClientSize) || (pos->flags & kSwpStateChanged))) {
        const WPARAM type = w->state == ShowState::Maximized   ? SIZE_MAXIMIZED
                            : w->state == ShowState::Minimized ? SIZE_MINIMIZED
                                                               : SIZE_RESTORED;
        Send(w, WM_SIZE, type, MAKELPARAM(Width(w->client), Height(w->client)));
      }
      return 0;
    }

    case WM_SETCURSOR:
      // The parent decides first; then the class cursor for the client area.
      if (!IsTop(w) && !w->desktop && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (static_cast<int16_t>(LOWORD(lParam)) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    case WM_MOUSEACTIVATE:
      if (!IsTop(w) && !w->desktop) {
        if (const LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && w->state != ShowState::Minimized) SetFocusInternal(w);
      return 0;
    case WM_CANCELMODE:
      if (Sys().capture == w) ReleaseCapture();
      return 0;
    case WM_SETREDRAW:
      // The platform's way: the visible bit changes, silently.
      if (wParam) w->style |= WS_VISIBLE;
      else w->style &= ~WS_VISIBLE;
      return 0;

    case WM_MOUSEWHEEL:
      if (!IsTop(w) && !w->desktop) return Send(w->parent, WM_MOUSEWHEEL, wParam, lParam);
      return 0;

    // A list box with LBS_WANTKEYBOARDINPUT asks its parent what a key should do; -1
    // tells it to do its own default action.
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;

    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColor(msg, reinterpret_cast<HDC>(wParam));

    default:
      // WM_SHOWWINDOW, WM_GETMINMAXINFO (filled before it is sent), WM_PARENTNOTIFY,
      // WM_NOTIFY, WM_DRAWITEM, WM_COMMAND, WM_SETFONT, WM_GETFONT, WM_GETDLGCODE,
      // WM_CHAR and the rest: nothing to do.
      return 0;
  }
}
W32_CATCH_OUT_OF_MEMORY(0)
