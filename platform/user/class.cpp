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

namespace user {
namespace {

constexpr size_t kMaxClassName = 255;
// Bounds the extra bytes both at registration and when SetClassValue changes the sizes.
constexpr int kMaxExtraBytes = 4096;

bool SameName(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

// An integer passed in place of a name pointer (below 0x10000) is compared as an atom and must not
// be read as a string.
bool Matches(const WndClass& cls, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return SameName(cls.name, name);
}

bool IsGlobal(const WndClass& cls) { return (cls.style & CS_GLOBALCLASS) != 0; }

// A name "#n" stands for the integer atom n, as the system classes' names do
// ("#32770" is the dialog class, atom 0x8002); 0 for any other name.
ATOM IntegerAtomOf(const char* name, size_t len) {
  // Allows '#' and one to five digits, which keeps value at 99999 or less, so it can't overflow
  // before the range check.
  if (len < 2 || len > 6 || name[0] != '#') return 0;
  unsigned value = 0;
  for (size_t i = 1; i < len; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + static_cast<unsigned>(name[i] - '0');
  }
  // Integer atoms end at 0xBFFF; values from 0xC000 belong to string atoms. So "#49151" gives
  // 0xBFFF, while "#49152" gives 0 and the class takes its atom from next_atom like one with an
  // ordinary name.
  return value >= 0xC000 || value == 0 ? 0 : static_cast<ATOM>(value);
}

ATOM Register(const WNDCLASSEXA& wc) {
  System& sys = Sys();
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Scans at most 256 characters: a result of 256 means the name is too long, without reading
  // further to find its end.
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
  // The class is filled in completely before it joins the list, so an allocation failure on the
  // way leaves no half-made class for FindClass to return.
  auto cls = std::make_unique<WndClass>();
  cls->name.assign(wc.lpszClassName, len);
  const ATOM integerAtom = IntegerAtomOf(wc.lpszClassName, len);
  cls->atom = integerAtom ? integerAtom : sys.next_atom++;  // wraps to 0 after 0xFFFF: no atoms left
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->cls_extra = wc.cbClsExtra;
  cls->wnd_extra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->icon_small = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // Kept as the pointer itself, which may also be an integer resource id; GetClassInfoExA and
  // GCLP_MENUNAME give back the same value.
  cls->menu_name = wc.lpszMenuName;
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  // Read before the move below, which leaves cls null.
  const ATOM atom = cls->atom;
  sys.classes.push_back(std::move(cls));
  return atom;
}

}  // namespace

// A local class of the instance ends the search at once, while the first matching global class is
// only remembered, so the local one wins even when it was registered later. The list keeps
// ownership of the result, which is valid until the class is unregistered. Returns null without
// setting an error; callers choose their own.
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

// A background may be a system colour index plus 1 instead of a brush handle; the 1 keeps colour 0
// apart from a null brush. COLOR_WINDOW is 5, so a background of 6 becomes GetSysColorBrush(5).
// Null and real handles pass through unchanged.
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
  // Zeroing leaves hIconSm null, as WNDCLASSA has no small icon to copy.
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
    // The instance must equal the registered one, for global classes too; the fallback FindClass
    // makes to a global class is not applied here.
    if (!Matches(cls, lpClassName) || cls.instance != hInstance) continue;
    // Windows reach their class through w->cls, so a class can't be freed while any of its windows
    // remain.
    if (cls.windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // erase invalidates the iterator and destroys the class, so the loop must end here.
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
  // For a lookup by atom, lpszClass is a number, so the stored name is given instead; that pointer
  // lasts only as long as the class. Otherwise the caller gets its own pointer back.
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
  // Room for the terminator comes off first: "Button" with nMaxCount 4 copies 3 characters, "But",
  // and returns 3. With nMaxCount 1 only the terminator is written and 0 returned.
  const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
  std::memcpy(lpClassName, name.data(), n);
  lpClassName[n] = '\0';
  return static_cast<int>(n);
}

namespace user {
namespace {

// The class value at `index`; `size` is 4 for the LONG forms, which cannot carry the
// pointers of a 64-bit build, and 8 for the pointer forms.
bool GetClassValue(const WndClass& cls, int index, size_t size, ULONG_PTR* value) {
  // In a 32-bit build both sizes are 4, so the LONG forms count as wide there and may carry
  // pointers too.
  const bool wide = size == sizeof(ULONG_PTR);
  if (index >= 0) {
    // A nonnegative index is a byte offset into the extra bytes, and the whole value must fit.
    // With 8 extra bytes, index 4 works for size 4 (4 + 4 = 8) but not for size 8 (4 + 8 = 12).
    if (static_cast<size_t>(index) + size > cls.extra.size()) return false;
    if (wide) {
      // memcpy, because the offset need not be aligned for the value's type.
      std::memcpy(value, cls.extra.data() + index, sizeof(*value));
    } else {
      DWORD v;
      std::memcpy(&v, cls.extra.data() + index, sizeof(v));
      *value = v;
    }
    return true;
  }
  // These values fit in 32 bits, so both forms may read them. The pointer-sized ones come after
  // the wide check, so that a LONG form fails instead of returning a truncated pointer.
  switch (index) {
    case GCL_STYLE:
      *value = cls.style;
      return true;
    case GCL_CBWNDEXTRA:
      *value = static_cast<ULONG_PTR>(cls.wnd_extra);
      return true;
    case GCL_CBCLSEXTRA:
      *value = static_cast<ULONG_PTR>(cls.cls_extra);
      return true;
    case GCW_ATOM:
      *value = cls.atom;
      return true;
    default:
      break;
  }
  if (!wide) return false;
  switch (index) {
    case GCLP_WNDPROC:
      *value = reinterpret_cast<ULONG_PTR>(cls.proc);
      return true;
    case GCLP_HBRBACKGROUND:
      *value = reinterpret_cast<ULONG_PTR>(cls.background);
      return true;
    case GCLP_HCURSOR:
      *value = reinterpret_cast<ULONG_PTR>(cls.cursor);
      return true;
    case GCLP_HICON:
      *value = reinterpret_cast<ULONG_PTR>(cls.icon);
      return true;
    case GCLP_HICONSM:
      *value = reinterpret_cast<ULONG_PTR>(cls.icon_small);
      return true;
    case GCLP_HMODULE:
      *value = reinterpret_cast<ULONG_PTR>(cls.instance);
      return true;
    case GCLP_MENUNAME:
      *value = reinterpret_cast<ULONG_PTR>(cls.menu_name);
      return true;
    default:
      return false;
  }
}

// Changes reach the windows that use the value later: a new procedure or extra size
// serves windows created afterwards, a new brush or cursor the next erase or
// WM_SETCURSOR. The class's own extra bytes keep their number.
bool SetClassValue(WndClass& cls, int index, size_t size, ULONG_PTR value, ULONG_PTR* old, DWORD* error) {
  *error = ERROR_INVALID_INDEX;
  // Fetching the old value also validates the request: an unknown index, an offset past the extra
  // bytes or a pointer value through a LONG form fails here before anything changes. The writes
  // below rely on this and don't check bounds again. The atom can be read but not set, since
  // lookups use it.
  if (index == GCW_ATOM || !GetClassValue(cls, index, size, old)) return false;
  if (index >= 0) {
    if (size == sizeof(ULONG_PTR)) {
      std::memcpy(cls.extra.data() + index, &value, sizeof(value));
    } else {
      const DWORD v = static_cast<DWORD>(value);
      std::memcpy(cls.extra.data() + index, &v, sizeof(v));
    }
    return true;
  }
  switch (index) {
    case GCL_STYLE:
      cls.style = static_cast<UINT>(value);
      return true;
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA: {
      // Taken as signed, so a negative count is caught by the check rather than seen as a huge
      // one.
      const auto v = static_cast<LONG>(value);
      if (v < 0 || v > kMaxExtraBytes) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
      }
      (index == GCL_CBWNDEXTRA ? cls.wnd_extra : cls.cls_extra) = v;
      return true;
    }
    case GCLP_WNDPROC:
      // A class must keep a procedure, as Register demands too; the other handles and pointers may
      // be set to null.
      if (!value) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
      }
      cls.proc = reinterpret_cast<WNDPROC>(value);
      return true;
    case GCLP_HBRBACKGROUND:
      cls.background = reinterpret_cast<HBRUSH>(value);
      return true;
    case GCLP_HCURSOR:
      cls.cursor = reinterpret_cast<HCURSOR>(value);
      return true;
    case GCLP_HICON:
      cls.icon = reinterpret_cast<HICON>(value);
      return true;
    case GCLP_HICONSM:
      cls.icon_small = reinterpret_cast<HICON>(value);
      return true;
    case GCLP_HMODULE:
      cls.instance = reinterpret_cast<HINSTANCE>(value);
      return true;
    case GCLP_MENUNAME:
      cls.menu_name = reinterpret_cast<LPCSTR>(value);
      return true;
    default:
      return false;
  }
}

ULONG_PTR ReadClassLong(HWND hwnd, int index, size_t size) {
  Window* w = CheckWindow(hwnd);
  if (!w) return 0;
  ULONG_PTR value = 0;
  // A stored 0 and a failure both return 0, and success doesn't reset the last error. A caller
  // that must tell them apart clears the last error first.
  if (!w->cls || !GetClassValue(*w->cls, index, size, &value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

// Writes to the class shared by all its windows, not to hwnd alone, and returns the previous
// value, or 0 on failure.
ULONG_PTR WriteClassLong(HWND hwnd, int index, ULONG_PTR value, size_t size) {
  Window* w = CheckWindow(hwnd);
  if (!w) return 0;
  ULONG_PTR old = 0;
  DWORD error = ERROR_INVALID_INDEX;
  // The desktop test comes before SetClassValue, so the desktop's class is never modified.
  // SetClassValue replaces error when the index is right but the value isn't.
  if (!w->cls || w->desktop || !SetClassValue(*w->cls, index, size, value, &old, &error)) {
    SetLastError(w->desktop ? ERROR_ACCESS_DENIED : error);
    return 0;
  }
  return old;
}

}  // namespace
}  // namespace user

using namespace user;

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) { return ReadClassLong(hWnd, nIndex, sizeof(ULONG_PTR)); }

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return WriteClassLong(hWnd, nIndex, static_cast<ULONG_PTR>(dwNewLong), sizeof(ULONG_PTR));
}

DWORD GetClassLongA(HWND hWnd, int nIndex) { return static_cast<DWORD>(ReadClassLong(hWnd, nIndex, sizeof(DWORD))); }

DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  // Going through DWORD stops sign extension: -1 arrives as 0xFFFFFFFF in the 64-bit value. For
  // GCL_CBWNDEXTRA, SetClassValue turns that back into -1 and refuses it.
  return static_cast<DWORD>(WriteClassLong(hWnd, nIndex, static_cast<DWORD>(dwNewLong), sizeof(DWORD)));
}
