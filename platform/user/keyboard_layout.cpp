// The US English layout's table: one row a key, giving its virtual key, its scan
// code and name, and the character it types unshifted.
#include "user/keyboard_layout.h"

#include <cstring>

#include "win32/user.h"

namespace user {

namespace {

// The lookups below scan these rows from the top and stop at the first match, so row order decides
// which of two rows sharing a virtual key or a scan code answers.
struct KeyRow {
  // Not unique: VK_RETURN and VK_SNAPSHOT each have a plain and an extended row. Shift, Ctrl and
  // Alt appear only as their left and right keys.
  uint32_t vk;
  // Extended keys hold 0xE000 plus the low byte, the same form GetKeyNameTextA builds from bit 24
  // of lParam. 0x4C stands in two rows, VK_NUMPAD5 and VK_CLEAR.
  uint32_t scan;
  const char* name;
  // 0 marks a key that types nothing; letters are held as capitals.
  char character;
};

// The numeric keypad's keys carry their Num Lock names; the extended keys that share
// their scan codes (Home, arrows, ...) are rows of their own, after them.
constexpr KeyRow kKeys[] = {
    {VK_ESCAPE, 0x01, "Esc", 0x1B},
    {'1', 0x02, "1", '1'},
    {'2', 0x03, "2", '2'},
    {'3', 0x04, "3", '3'},
    {'4', 0x05, "4", '4'},
    {'5', 0x06, "5", '5'},
    {'6', 0x07, "6", '6'},
    {'7', 0x08, "7", '7'},
    {'8', 0x09, "8", '8'},
    {'9', 0x0A, "9", '9'},
    {'0', 0x0B, "0", '0'},
    {VK_OEM_MINUS, 0x0C, "-", '-'},
    {VK_OEM_PLUS, 0x0D, "=", '='},
    {VK_BACK, 0x0E, "Backspace", '\b'},
    {VK_TAB, 0x0F, "Tab", '\t'},
    {'Q', 0x10, "Q", 'Q'},
    {'W', 0x11, "W", 'W'},
    {'E', 0x12, "E", 'E'},
    {'R', 0x13, "R", 'R'},
    {'T', 0x14, "T", 'T'},
    {'Y', 0x15, "Y", 'Y'},
    {'U', 0x16, "U", 'U'},
    {'I', 0x17, "I", 'I'},
    {'O', 0x18, "O", 'O'},
    {'P', 0x19, "P", 'P'},
    {VK_OEM_4, 0x1A, "[", '['},
    {VK_OEM_6, 0x1B, "]", ']'},
    {VK_RETURN, 0x1C, "Enter", '\r'},
    {VK_LCONTROL, 0x1D, "Ctrl", 0},
    {'A', 0x1E, "A", 'A'},
    {'S', 0x1F, "S", 'S'},
    {'D', 0x20, "D", 'D'},
    {'F', 0x21, "F", 'F'},
    {'G', 0x22, "G", 'G'},
    {'H', 0x23, "H", 'H'},
    {'J', 0x24, "J", 'J'},
    {'K', 0x25, "K", 'K'},
    {'L', 0x26, "L", 'L'},
    {VK_OEM_1, 0x27, ";", ';'},
    {VK_OEM_7, 0x28, "'", '\''},
    {VK_OEM_3, 0x29, "`", '`'},
    {VK_LSHIFT, 0x2A, "Shift", 0},
    {VK_OEM_5, 0x2B, "\\", '\\'},
    {'Z', 0x2C, "Z", 'Z'},
    {'X', 0x2D, "X", 'X'},
    {'C', 0x2E, "C", 'C'},
    {'V', 0x2F, "V", 'V'},
    {'B', 0x30, "B", 'B'},
    {'N', 0x31, "N", 'N'},
    {'M', 0x32, "M", 'M'},
    {VK_OEM_COMMA, 0x33, ",", ','},
    {VK_OEM_PERIOD, 0x34, ".", '.'},
    {VK_OEM_2, 0x35, "/", '/'},
    {VK_RSHIFT, 0x36, "Right Shift", 0},
    {VK_MULTIPLY, 0x37, "Num *", '*'},
    {VK_LMENU, 0x38, "Alt", 0},
    {VK_SPACE, 0x39, "Space", ' '},
    {VK_CAPITAL, 0x3A, "Caps Lock", 0},
    {VK_F1, 0x3B, "F1", 0},
    {VK_F2, 0x3C, "F2", 0},
    {VK_F3, 0x3D, "F3", 0},
    {VK_F4, 0x3E, "F4", 0},
    {VK_F5, 0x3F, "F5", 0},
    {VK_F6, 0x40, "F6", 0},
    {VK_F7, 0x41, "F7", 0},
    {VK_F8, 0x42, "F8", 0},
    {VK_F9, 0x43, "F9", 0},
    {VK_F10, 0x44, "F10", 0},
    {VK_PAUSE, 0x45, "Pause", 0},
    {VK_SCROLL, 0x46, "Scroll Lock", 0},
    {VK_NUMPAD7, 0x47, "Num 7", '7'},
    {VK_NUMPAD8, 0x48, "Num 8", '8'},
    {VK_NUMPAD9, 0x49, "Num 9", '9'},
    {VK_SUBTRACT, 0x4A, "Num -", '-'},
    {VK_NUMPAD4, 0x4B, "Num 4", '4'},
    {VK_NUMPAD5, 0x4C, "Num 5", '5'},
    {VK_NUMPAD6, 0x4D, "Num 6", '6'},
    {VK_ADD, 0x4E, "Num +", '+'},
    {VK_NUMPAD1, 0x4F, "Num 1", '1'},
    {VK_NUMPAD2, 0x50, "Num 2", '2'},
    {VK_NUMPAD3, 0x51, "Num 3", '3'},
    {VK_NUMPAD0, 0x52, "Num 0", '0'},
    {VK_DECIMAL, 0x53, "Num Del", '.'},
    {VK_SNAPSHOT, 0x54, "Sys Req", 0},
    {VK_OEM_102, 0x56, "\\", '\\'},
    {VK_F11, 0x57, "F11", 0},
    {VK_F12, 0x58, "F12", 0},
    {VK_F13, 0x64, "F13", 0},
    {VK_F14, 0x65, "F14", 0},
    {VK_F15, 0x66, "F15", 0},
    {VK_F16, 0x67, "F16", 0},
    {VK_F17, 0x68, "F17", 0},
    {VK_F18, 0x69, "F18", 0},
    {VK_F19, 0x6A, "F19", 0},
    {VK_F20, 0x6B, "F20", 0},
    {VK_F21, 0x6C, "F21", 0},
    {VK_F22, 0x6D, "F22", 0},
    {VK_F23, 0x6E, "F23", 0},
    {VK_F24, 0x76, "F24", 0},
    {VK_CLEAR, 0x4C, "Num 5", 0},
    // Extended keys.
    {VK_RETURN, 0xE01C, "Num Enter", 0},
    {VK_RCONTROL, 0xE01D, "Right Ctrl", 0},
    {VK_DIVIDE, 0xE035, "Num /", '/'},
    {VK_RMENU, 0xE038, "Right Alt", 0},
    {VK_NUMLOCK, 0xE045, "Num Lock", 0},
    {VK_HOME, 0xE047, "Home", 0},
    {VK_UP, 0xE048, "Up", 0},
    {VK_PRIOR, 0xE049, "Page Up", 0},
    {VK_LEFT, 0xE04B, "Left", 0},
    {VK_RIGHT, 0xE04D, "Right", 0},
    {VK_END, 0xE04F, "End", 0},
    {VK_DOWN, 0xE050, "Down", 0},
    {VK_NEXT, 0xE051, "Page Down", 0},
    {VK_INSERT, 0xE052, "Insert", 0},
    {VK_DELETE, 0xE053, "Delete", 0},
    {VK_SNAPSHOT, 0xE037, "Prnt Scrn", 0},
    {VK_LWIN, 0xE05B, "Left Windows", 0},
    {VK_RWIN, 0xE05C, "Right Windows", 0},
    {VK_APPS, 0xE05D, "Application", 0},
};

// The keys without a side are their left keys.
uint32_t Sided(uint32_t vk) {
  // The table has no row for a key without a side, so a search for VK_SHIFT itself would find
  // nothing. Keys that already name a side pass through unchanged.
  switch (vk) {
    case VK_SHIFT:
      return VK_LSHIFT;
    case VK_CONTROL:
      return VK_LCONTROL;
    case VK_MENU:
      return VK_LMENU;
    default:
      return vk;
  }
}

// Folds both sides into one key, so the side is lost: VK_RCONTROL becomes VK_CONTROL, which Sided
// would turn into VK_LCONTROL.
uint32_t Unsided(uint32_t vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

}  // namespace

uint32_t ScanCodeOfKey(uint32_t vk) {
  const uint32_t key = Sided(vk);
  for (const KeyRow& row : kKeys) {
    // The first row wins: VK_RETURN gives 0x1C, not the keypad's 0xE01C, and VK_SNAPSHOT gives
    // 0x54, not 0xE037. Moving the extended rows up would change both.
    if (row.vk == key) return row.scan;
  }
  // No row has scan code 0, so 0 can only mean that the key was not found.
  return 0;
}

namespace {

// The keypad's digit keys read as the keys they are without Num Lock (Home, Up,
// ..., Clear for the 5), as the layout's own table has them.
bool IsKeypadMovementKey(uint32_t scan) { return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E; }

}  // namespace

// Not an exact inverse of ScanCodeOfKey: VK_NUMPAD7 maps to 0x47, but 0x47 comes back as VK_HOME.
uint32_t KeyOfScanCode(uint32_t scan, bool sided) {
  // Must come before the keypad step, whose range includes 0x4C: 0xE04C has no row and would give
  // 0. A plain search would stop at VK_NUMPAD5, which stands above VK_CLEAR.
  if (scan == 0x4C) return VK_CLEAR;
  // Turns 0x47 into 0xE047, the row of VK_HOME. Keypad minus (0x4A) and plus (0x4E) are left out
  // because they have no extended row to land on. Codes that arrive with the prefix lie outside
  // the range and stay as they are.
  if (IsKeypadMovementKey(scan)) scan |= 0xE000;
  for (const KeyRow& row : kKeys) {
    // For 0x36 this gives VK_RSHIFT when sided and VK_SHIFT otherwise.
    if (row.scan == scan) return sided ? row.vk : Unsided(row.vk);
  }
  return 0;
}

// Searches without Sided, so VK_SHIFT matches no row; the result is 0 all the same, as for its
// left and right keys. VK_RETURN meets the main Enter row first and gives '\r', not the 0 of the
// keypad row.
char CharacterOfKey(uint32_t vk) {
  for (const KeyRow& row : kKeys) {
    if (row.vk == vk) return row.character;
  }
  return 0;
}

// Takes the scan code as given, without the keypad step of KeyOfScanCode: 0x47 is "Num 7" here and
// only 0xE047 is "Home". The result points to a string literal, so callers must not free it.
const char* NameOfScanCode(uint32_t scan) {
  for (const KeyRow& row : kKeys) {
    if (row.scan == scan) return row.name;
  }
  // GetKeyNameTextA tests for this null and answers with an empty string and length 0.
  return nullptr;
}

}  // namespace user
