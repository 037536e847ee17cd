// What a window stores: SetWindowLongA/GetWindowLongA and their pointer forms, and the
// window text, which goes through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH so that
// controls can answer for it.
//
// A style write sends WM_STYLECHANGING (which may edit it) and WM_STYLECHANGED, and
// changes no geometry: the frame follows the new style with the next size change or
// SWP_FRAMECHANGED. The 32-bit forms cannot hold the procedure or instance pointers of
// a native 64-bit build and fail for them with ERROR_INVALID_INDEX.
#include <cstring>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

LONG_PTR ChangeStyle(Window* w, int index, DWORD value) {
  WindowRef keep(w);
  const DWORD old = index == GWL_STYLE ? w->style : w->ex_style;
  STYLESTRUCT ss{old, value};
  Send(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  if (!keep.alive()) return old;
  if (index == GWL_STYLE) {
    w->style = ss.styleNew;
    if (IsTop(w) && ((old ^ w->style) & WS_VISIBLE)) {
      ShowHostSurface(w, (w->style & WS_VISIBLE) != 0);
    }
  } else {
    // Topmost is a place in the Z-order, changed only with SetWindowPos.
    w->ex_style = (ss.styleNew & ~WS_EX_TOPMOST) | (old & WS_EX_TOPMOST);
  }
  STYLESTRUCT done{old, index == GWL_STYLE ? w->style : w->ex_style};
  Send(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&done));
  return old;
}

bool ExtraRange(const Window* w, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

// The value at `index`; `size` is 4 for the LONG forms and 8 for the pointer forms.
bool GetValue(Window* w, int index, size_t size, LONG_PTR* value) {
  if (index >= 0) {
    if (!ExtraRange(w, index, size)) return false;
    if (size == sizeof(LONG)) {
      LONG v;
      std::memcpy(&v, w->extra.data() + index, sizeof(v));
      *value = v;
    } else {
      std::memcpy(value, w->extra.data() + index, sizeof(*value));
    }
    return true;
  }
  switch (index) {
    case GWL_STYLE:
      *value = static_cast<LONG>(w->style);
      return true;
    case GWL_EXSTYLE:
      *value = static_cast<LONG>(w->ex_style);
      return true;
    case GWL_ID:
      *value = w->id;
      return true;
    case GWLP_USERDATA:
      *value = w->user_data;
      return true;
    case GWLP_HWNDPARENT: {
      Window* p = IsTop(w) ? w->owner : w->parent;
      *value = reinterpret_cast<LONG_PTR>(p ? p->handle : nullptr);
      return true;
    }
    case GWLP_WNDPROC:
      if (size == sizeof(LONG)) return false;
      *value = reinterpret_cast<LONG_PTR>(w->proc);
      return true;
    case GWLP_HINSTANCE:
      if (size == sizeof(LONG)) return false;
      *value = reinterpret_cast<LONG_PTR>(w->instance);
      return true;
    default:
      return false;
  }
}

bool SetValue(Window* w, int index, size_t size, LONG_PTR value, LONG_PTR* old) {
  if (!GetValue(w, index, size, old)) return false;
  if (index >= 0) {
    if (size == sizeof(LONG)) {
      const LONG v = static_cast<LONG>(value);
      std::memcpy(w->extra.data() + index, &v, sizeof(v));
    } else {
      std::memcpy(w->extra.data() + index, &value, sizeof(value));
    }
    return true;
  }
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      ChangeStyle(w, index, static_cast<DWORD>(value));
      return true;
    case GWL_ID:
      w->id = value;
      return true;
    case GWLP_USERDATA:
      w->user_data = value;
      return true;
    case GWLP_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return true;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return true;
    case GWLP_HWNDPARENT:
      // For a top-level window this is its owner; a child keeps its parent (SetParent
      // moves children).
      if (IsTop(w)) {
        Window* owner = FromHandle(reinterpret_cast<HWND>(value));
        w->owner = (owner && !owner->desktop && owner != w) ? TopLevelOf(owner) : nullptr;
      }
      return true;
    default:
      return false;
  }
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
  Window* w = CheckWindow(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  if (w->desktop || !SetValue(w, index, size, value, &old)) {
    SetLastError(w->desktop ? ERROR_ACCESS_DENIED : ERROR_INVALID_INDEX);
    return 0;
  }
  return old;
}

LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
  Window* w = CheckWindow(hwnd);
  if (!w) return 0;
  LONG_PTR value = 0;
  if (!GetValue(w, index, size, &value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

}  // namespace
}  // namespace user

using namespace user;

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) try {
  return static_cast<LONG>(SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}
W32_CATCH_OUT_OF_MEMORY(0)

LONG GetWindowLongA(HWND hWnd, int nIndex) { return static_cast<LONG>(GetLong(hWnd, nIndex, sizeof(LONG))); }

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) try {
  return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}
W32_CATCH_OUT_OF_MEMORY(0)

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) { return GetLong(hWnd, nIndex, sizeof(LONG_PTR)); }

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) try {
  Window* w = CheckWindow(hWnd);
  if (!w) return FALSE;
  return Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  Window* w = CheckWindow(hWnd);
  if (!lpString || nMaxCount <= 0) return 0;
  lpString[0] = '\0';
  if (!w) return 0;
  return static_cast<int>(Send(w, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  return static_cast<int>(Send(w, WM_GETTEXTLENGTH, 0, 0));
}
