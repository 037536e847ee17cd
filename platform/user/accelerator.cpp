// Keyboard accelerators: tables loaded from RT_ACCELERATOR resources or made from
// ACCEL arrays, and TranslateAcceleratorA, which turns a matching key into
// WM_COMMAND (or WM_SYSCOMMAND) for the window.
//
// A resource holds 8-byte ACCELTABLEENTRY records (flags, key, command, padding),
// the last with 0x80 in its flags. Loading the same resource again gives the same
// table, as the platform shares loaded tables. Handles are never reused, so a
// destroyed table is never mistaken for a new one.
//
// Matching: a VIRTKEY entry matches WM_KEYDOWN or WM_SYSKEYDOWN of its virtual key
// with exactly its Shift, Ctrl and Alt state; an ASCII entry matches WM_CHAR or
// WM_SYSCHAR of its character with its Alt state. The first entry that matches wins.
// Commands in the window menu's range (SC_ codes, 0xF000 and up) go as WM_SYSCOMMAND,
// the others as WM_COMMAND, both with 1 in wParam's high word. When the command is an
// item of the window's menu, WM_INITMENU and WM_INITMENUPOPUP come first, as if the
// menu were opened, unless the window is disabled or the mouse is captured; a
// command whose item is grey, or any menu item of a minimized window, is not sent,
// and the key still counts as translated. Menu bars are never highlighted here, so
// NOINVERT changes nothing that shows.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "kernel/out_of_memory.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace {

constexpr DWORD kErrorInvalidData = 13;
constexpr BYTE kFlagsMask = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
constexpr WORD kEntryLast = 0x80;
constexpr size_t kEntrySize = 8;
constexpr UINT kFirstSystemCommand = 0xF000;

struct Tables {
  std::mutex mutex;
  std::map<uintptr_t, std::vector<ACCEL>> tables;
  std::map<HRSRC, uintptr_t> loaded;  // resource -> its shared table
  uintptr_t next = 0x30000;
};

Tables& TheTables() {
  static Tables* tables = new Tables;
  return *tables;
}

// Called with the mutex held.
HACCEL AddTable(Tables& t, std::vector<ACCEL> entries) {
  const uintptr_t handle = t.next++;
  t.tables.emplace(handle, std::move(entries));
  return reinterpret_cast<HACCEL>(handle);
}

bool Lookup(HACCEL accel, std::vector<ACCEL>* out) {
  Tables& t = TheTables();
  std::lock_guard lock(t.mutex);
  const auto it = t.tables.find(reinterpret_cast<uintptr_t>(accel));
  if (it == t.tables.end()) return false;
  *out = it->second;
  return true;
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

bool Matches(const ACCEL& entry, const MSG& msg) {
  const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  // Bit 29 of a key message's lParam is its context code: Alt held.
  const bool alt = ((static_cast<DWORD>(msg.lParam) >> 29) & 1) != 0 || KeyDown(VK_MENU);
  if (entry.key != static_cast<WORD>(msg.wParam)) return false;
  if (alt != ((entry.fVirt & FALT) != 0)) return false;
  if (entry.fVirt & FVIRTKEY) {
    return keyMessage && KeyDown(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
           KeyDown(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0);
  }
  return charMessage;
}

// Where a command sits in a menu bar: the popup below the bar that holds it (null
// when the bar holds it itself) and that popup's position.
struct MenuPlace {
  bool found = false;
  HMENU popup = nullptr;
  int position = 0;
  UINT state = 0;
};

bool FindInMenu(HMENU menu, UINT command, int depth, MenuPlace* place) {
  if (depth > 16) return false;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.hSubMenu) {
      if (FindInMenu(info.hSubMenu, command, depth + 1, place)) {
        if (depth == 0) {
          place->popup = info.hSubMenu;
          place->position = i;
        }
        return true;
      }
    } else if (info.wID == command && !(info.fType & MFT_SEPARATOR)) {
      place->found = true;
      place->state = info.fState;
      return true;
    }
  }
  return false;
}

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel) try {
  if (!paccel || cAccel <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> entries(paccel, paccel + cAccel);
  for (ACCEL& e : entries) e.fVirt &= kFlagsMask;
  Tables& t = TheTables();
  std::lock_guard lock(t.mutex);
  return AddTable(t, std::move(entries));
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName) try {
  if (!lpTableName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HRSRC info = FindResourceA(hInstance, lpTableName, RT_ACCELERATOR);
  if (!info) return nullptr;
  const HGLOBAL data = LoadResource(hInstance, info);
  const auto* bytes = static_cast<const uint8_t*>(data ? LockResource(data) : nullptr);
  if (!bytes) return nullptr;
  const DWORD size = SizeofResource(hInstance, info);

  Tables& t = TheTables();
  std::lock_guard lock(t.mutex);
  if (const auto it = t.loaded.find(info); it != t.loaded.end() && t.tables.count(it->second)) {
    return reinterpret_cast<HACCEL>(it->second);
  }
  std::vector<ACCEL> entries;
  bool ended = false;
  for (size_t pos = 0; pos + kEntrySize <= size && !ended; pos += kEntrySize) {
    auto word = [&](size_t at) { return static_cast<WORD>(bytes[pos + at] | bytes[pos + at + 1] << 8); };
    const WORD flags = word(0);
    ended = (flags & kEntryLast) != 0;
    entries.push_back(ACCEL{static_cast<BYTE>(flags & kFlagsMask), word(2), word(4)});
  }
  if (!ended) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  const HACCEL accel = AddTable(t, std::move(entries));
  t.loaded[info] = reinterpret_cast<uintptr_t>(accel);
  return accel;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  Tables& t = TheTables();
  std::lock_guard lock(t.mutex);
  if (t.tables.erase(reinterpret_cast<uintptr_t>(hAccel)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::erase_if(t.loaded, [hAccel](const auto& entry) { return entry.second == reinterpret_cast<uintptr_t>(hAccel); });
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) try {
  std::vector<ACCEL> entries;
  if (!Lookup(hAccelSrc, &entries)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Without a destination the count of entries is returned.
  if (!lpAccelDst) return static_cast<int>(entries.size());
  const size_t count = cAccelEntries <= 0 ? 0 : std::min(entries.size(), static_cast<size_t>(cAccelEntries));
  for (size_t i = 0; i < count; ++i) lpAccelDst[i] = entries[i];
  return static_cast<int>(count);
}
W32_CATCH_OUT_OF_MEMORY(0)

int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) try {
  if (!hWnd || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::vector<ACCEL> entries;
  if (!Lookup(hAccTable, &entries)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!lpMsg) return 0;
  const ACCEL* match = nullptr;
  for (const ACCEL& entry : entries) {
    if (Matches(entry, *lpMsg)) {
      match = &entry;
      break;
    }
  }
  if (!match) return 0;

  const UINT command = match->cmd;
  const bool system = command >= kFirstSystemCommand;
  const HMENU menu = system ? nullptr : GetMenu(hWnd);
  MenuPlace place;
  if (menu) FindInMenu(menu, command, 0, &place);
  if (place.found) {
    if (IsIconic(hWnd)) return 1;
    if (IsWindowEnabled(hWnd) && !GetCapture()) {
      SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
      if (!IsWindow(hWnd)) return 1;
      if (place.popup) {
        SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place.popup), MAKELPARAM(place.position, FALSE));
        if (!IsWindow(hWnd)) return 1;
      }
      // The program may have changed the item's state in WM_INITMENUPOPUP.
      MenuPlace again;
      FindInMenu(menu, command, 0, &again);
      place.state = again.found ? again.state : 0;
    }
    if (place.state & (MF_GRAYED | MF_DISABLED)) return 1;
  }
  if (system) {
    SendMessageA(hWnd, WM_SYSCOMMAND, MAKEWPARAM(command, 1), MAKELPARAM(0, 0xFFFF));
  } else {
    SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  }
  return 1;
}
W32_CATCH_OUT_OF_MEMORY(0)
