// Window classes: registration, lookup by name or atom, and the class queries.
//
// Lookup follows the platform: a class registered by the caller's module wins, then
// the global classes (CS_GLOBALCLASS, which the system controls use) serve every
// module. Names match without regard to case. Choice: a null instance stands for the
// executable's own module, so windows created without an instance find its classes.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

#ifndef GCLP_MENUNAME
#define GCLP_MENUNAME (-8)
#endif
#ifndef GCLP_HMODULE
#define GCLP_HMODULE (-16)
#endif
#ifndef GCL_CBWNDEXTRA
#define GCL_CBWNDEXTRA (-18)
#endif
#ifndef GCL_CBCLSEXTRA
#define GCL_CBCLSEXTRA (-20)
#endif
#ifndef GCW_ATOM
#define GCW_ATOM (-32)
#endif
#ifndef GCLP_HICONSM
#define GCLP_HICONSM (-34)
#endif

namespace user {
namespace {

constexpr size_t kMaxClassName = 255;
constexpr int kMaxExtraBytes = 4096;

bool SameName(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

bool Matches(const WndClass& cls, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return SameName(cls.name, name);
}

bool IsGlobal(const WndClass& cls) { return (cls.style & CS_GLOBALCLASS) != 0; }

// A name "#n" stands for the integer atom n, as the system classes' names do
// ("#32770" is the dialog class, atom 0x8002); 0 for any other name.
ATOM IntegerAtomOf(const char* name, size_t len) {
  if (len < 2 || len > 6 || name[0] != '#') return 0;
  unsigned value = 0;
  for (size_t i = 1; i < len; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return value >= 0xC000 || value == 0 ? 0 : static_cast<ATOM>(value);
}

ATOM Register(const WNDCLASSEXA& wc) {
  System& sys = Sys();
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t len = strnlen(wc.lpszClassName, kMaxClassName + 1);
  if (len == 0 || len > kMaxClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (const auto& cls : sys.classes) {
    if (!SameName(cls->name, wc.lpszClassName)) continue;
    // A module may shadow a global class with a local one, not register a name twice.
    if (global ? IsGlobal(*cls) : (!IsGlobal(*cls) && cls->instance == wc.hInstance)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  if (sys.next_atom == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto cls = std::make_unique<WndClass>();
  cls->name.assign(wc.lpszClassName, len);
  const ATOM integer_atom = IntegerAtomOf(wc.lpszClassName, len);
  cls->atom = integer_atom ? integer_atom : sys.next_atom++;  // wraps to 0 after 0xFFFF: no atoms left
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->cls_extra = wc.cbClsExtra;
  cls->wnd_extra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->icon_small = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  cls->menu_name = wc.lpszMenuName;
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  const ATOM atom = cls->atom;
  sys.classes.push_back(std::move(cls));
  return atom;
}

}  // namespace

WndClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  if (!instance) instance = GetModuleHandleA(nullptr);
  WndClass* global = nullptr;
  for (const auto& cls : Sys().classes) {
    if (!Matches(*cls, name)) continue;
    if (!IsGlobal(*cls) && cls->instance == instance) return cls.get();
    if (IsGlobal(*cls) && !global) global = cls.get();
  }
  return global;
}

HBRUSH ClassBrush(HBRUSH background) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(background);
  if (value >= 1 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return background;
}

}  // namespace user

using namespace user;

ATOM RegisterClassExA(const WNDCLASSEXA* lpwcx) try {
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*lpwcx);
}
W32_CATCH_OUT_OF_MEMORY(0)

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) try {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = lpWndClass->style;
  wc.lpfnWndProc = lpWndClass->lpfnWndProc;
  wc.cbClsExtra = lpWndClass->cbClsExtra;
  wc.cbWndExtra = lpWndClass->cbWndExtra;
  wc.hInstance = lpWndClass->hInstance;
  wc.hIcon = lpWndClass->hIcon;
  wc.hCursor = lpWndClass->hCursor;
  wc.hbrBackground = lpWndClass->hbrBackground;
  wc.lpszMenuName = lpWndClass->lpszMenuName;
  wc.lpszClassName = lpWndClass->lpszClassName;
  return Register(wc);
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) try {
  System& sys = Sys();
  if (!lpClassName) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto it = sys.classes.begin(); it != sys.classes.end(); ++it) {
    WndClass& cls = **it;
    if (!Matches(cls, lpClassName) || cls.instance != hInstance) continue;
    if (cls.windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    sys.classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  if (!lpwcx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WndClass* cls = FindClass(lpszClass, hInstance);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  lpwcx->cbSize = sizeof(WNDCLASSEXA);
  lpwcx->style = cls->style;
  lpwcx->lpfnWndProc = cls->proc;
  lpwcx->cbClsExtra = cls->cls_extra;
  lpwcx->cbWndExtra = cls->wnd_extra;
  lpwcx->hInstance = cls->instance;
  lpwcx->hIcon = cls->icon;
  lpwcx->hCursor = cls->cursor;
  lpwcx->hbrBackground = cls->background;
  lpwcx->lpszMenuName = cls->menu_name;
  lpwcx->lpszClassName = IS_INTRESOURCE(lpszClass) ? cls->name.c_str() : lpszClass;
  lpwcx->hIconSm = cls->icon_small;
  // The platform returns the class atom as the BOOL.
  return cls->atom;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  if (!lpClassName || nMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string& name = w->cls->name;
  const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
  std::memcpy(lpClassName, name.data(), n);
  lpClassName[n] = '\0';
  return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  Window* w = CheckWindow(hWnd);
  if (!w) return 0;
  const WndClass& cls = *w->cls;
  if (nIndex >= 0) {
    if (static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) > cls.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR value = 0;
    std::memcpy(&value, cls.extra.data() + nIndex, sizeof(value));
    return value;
  }
  switch (nIndex) {
    case GCL_STYLE: return cls.style;
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls.proc);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(cls.icon_small);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(cls.instance);
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(cls.menu_name);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(cls.wnd_extra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(cls.cls_extra);
    case GCW_ATOM: return cls.atom;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}
