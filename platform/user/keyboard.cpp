// The keyboard's tables for programs: the whole key state at once, virtual keys and
// scan codes of the layout, and the names of keys.
#include <algorithm>
#include <cstring>

#include "user/keyboard_layout.h"
#include "user/window_system.h"

using namespace user;

// The state that GetKeyState reads, key by key: bit 0x80 down, bit 0x01 toggled.
BOOL GetKeyboardState(PBYTE lpKeyState) {
  if (lpKeyState == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(lpKeyState, Sys().keys, 256);
  return TRUE;
}

BOOL SetKeyboardState(LPBYTE lpKeyState) {
  if (lpKeyState == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(Sys().keys, lpKeyState, 256);
  return TRUE;
}

UINT MapVirtualKeyA(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      return ScanCodeOfKey(uCode) & 0xFF;
    case MAPVK_VK_TO_VSC_EX:
      return ScanCodeOfKey(uCode);
    case MAPVK_VSC_TO_VK:
      return KeyOfScanCode(uCode, false);
    case MAPVK_VSC_TO_VK_EX:
      return KeyOfScanCode(uCode, true);
    case MAPVK_VK_TO_CHAR:
      return static_cast<unsigned char>(CharacterOfKey(uCode));
    default:
      return 0;
  }
}

// lParam as a key message carries it: the scan code in bits 16-23, the extended-key
// flag in bit 24, and in bit 25 the caller's wish not to tell left from right.
int GetKeyNameTextA(LONG lParam, LPSTR lpString, int cchSize) {
  if (lpString == nullptr || cchSize <= 0) return 0;
  uint32_t scan = (static_cast<uint32_t>(lParam) >> 16) & 0xFF;
  if (lParam & (1 << 24)) scan |= 0xE000;
  if (lParam & (1 << 25)) {
    if (scan == 0x36) scan = 0x2A;                       // Right Shift reads as Shift
    if (scan == 0xE01D || scan == 0xE038) scan &= 0xFF;  // and the right Ctrl and Alt
  }
  const char* name = NameOfScanCode(scan);
  if (name == nullptr) {
    lpString[0] = '\0';
    return 0;
  }
  const size_t n = std::min(std::strlen(name), static_cast<size_t>(cchSize - 1));
  std::memcpy(lpString, name, n);
  lpString[n] = '\0';
  return static_cast<int>(n);
}
