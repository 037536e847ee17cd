// What the standard controls share: the colour request for their fields and the
// case rules of the ANSI code page.
#include "user/controls/std_controls.h"

namespace user::controls {

// Plain and accented small letters sit 32 above their capitals, so 0xE9 becomes 0xC9. The switch
// holds the pairs with another distance, and a byte without a capital comes back unchanged.
char AnsiUpper(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // 0xF7 is the division sign, not a letter; 0xFF would land on 0xDF, so the switch maps it.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A:
      return static_cast<char>(0x8A);
    case 0x9C:
      return static_cast<char>(0x8C);
    case 0x9E:
      return static_cast<char>(0x8E);
    case 0xFF:
      return static_cast<char>(0x9F);
    default:
      return ch;
  }
}

char AnsiLower(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A:
      return static_cast<char>(0x9A);
    case 0x8C:
      return static_cast<char>(0x9C);
    case 0x8E:
      return static_cast<char>(0x9E);
    case 0x9F:
      return static_cast<char>(0xFF);
    default:
      return ch;
  }
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(AnsiLower(*a));
    const auto y = static_cast<unsigned char>(AnsiLower(*b));
    // A shorter string ends the loop through its zero byte, which differs from the other's: "ab"
    // against "ABC" gives 0 - 'c', a negative result.
    if (x != y || x == 0) return static_cast<int>(x) - static_cast<int>(y);
  }
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (!*text || AnsiLower(*text) != AnsiLower(*prefix)) return false;
  }
  return true;
}

// Sends `message` to `asked`, or to the parent when that is null. The receiver may destroy the
// control while answering, so painting code checks Alive() afterwards.
HBRUSH FieldColors(HWND control, HDC dc, UINT message, HWND asked) {
  if (!asked) asked = GetParent(control);
  HBRUSH brush = nullptr;
  if (asked) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(asked, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  // With a brush returned, the text and background colours the receiver left in `dc` stand.
  if (brush) return brush;
  int back = COLOR_WINDOW;
  if (message == WM_CTLCOLORSTATIC) back = COLOR_BTNFACE;
  if (message == WM_CTLCOLORSCROLLBAR) back = COLOR_SCROLLBAR;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(back));
  return GetSysColorBrush(back);
}

}  // namespace user::controls
