// SDL keys to Win32 virtual keys.
#include "host/sdl/sdl_keyboard.h"

#include "win32/user.h"

namespace host::sdl {
namespace {

// Virtual keys of the platform that the declarations above the host do not name.
constexpr uint32_t kVkSnapshot = 0x2C;
constexpr uint32_t kVkLeftWin = 0x5B, kVkRightWin = 0x5C, kVkApps = 0x5D;
// The keypad digits run upwards from here, so FromScancode adds the digit itself: 9 gives 0x69.
constexpr uint32_t kVkNumpad0 = 0x60;
constexpr uint32_t kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F;
constexpr uint32_t kVkNumLock = 0x90, kVkScroll = 0x91;
// These name keys rather than characters: the switch in FromScancode ties each one to a fixed key
// position, whatever the layout prints there.
constexpr uint32_t kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE;
constexpr uint32_t kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE;
constexpr uint32_t kVkOem102 = 0xE2;

// Keypad keys 1..9, 0 and the decimal point without Num Lock.
constexpr uint32_t kKeypadNavigation[11] = {VK_END,  VK_DOWN, VK_NEXT,  VK_LEFT,   VK_CLEAR, VK_RIGHT,
                                            VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT, VK_DELETE};

// Goes by the key's position alone: ranges first, where SDL's scancodes and the virtual keys both
// run in order, then one case per remaining key. Returns 0 for a position without an entry, such
// as F13.
uint32_t FromScancode(SDL_Scancode scancode, bool numLock) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL numbers the 0 key after 9, while '0' comes before '1', so 0 cannot join this range and has
  // its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
    const int index = scancode - SDL_SCANCODE_KP_1;  // 1..9, 0, point
    // The range above keeps the index within 0 to 10, which is exactly the table's size. Keypad 7
    // has index 6: VK_HOME here, or 0x60 + 1 + 6 = 0x67 with Num Lock.
    if (!numLock) return kKeypadNavigation[index];
    if (index < 9) return kVkNumpad0 + 1 + index;
    return index == 9 ? kVkNumpad0 : kVkDecimal;
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_RETURN:
      return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER:
      // The same key as the main Return, so callers cannot tell the two apart by the result.
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_MINUS:
      return kVkOemMinus;
    case SDL_SCANCODE_EQUALS:
      return kVkOemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
      return kVkOem4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return kVkOem6;
    case SDL_SCANCODE_BACKSLASH:
      return kVkOem5;
    case SDL_SCANCODE_NONUSHASH:
      return kVkOem5;
    case SDL_SCANCODE_SEMICOLON:
      return kVkOem1;
    case SDL_SCANCODE_APOSTROPHE:
      return kVkOem7;
    case SDL_SCANCODE_GRAVE:
      return kVkOem3;
    case SDL_SCANCODE_COMMA:
      return kVkOemComma;
    case SDL_SCANCODE_PERIOD:
      return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
      return kVkOem2;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return kVkOem102;
    case SDL_SCANCODE_CAPSLOCK:
      return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN:
      return kVkSnapshot;
    case SDL_SCANCODE_SCROLLLOCK:
      return kVkScroll;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return kVkNumLock;
    case SDL_SCANCODE_KP_DIVIDE:
      return kVkDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return kVkMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return kVkSubtract;
    case SDL_SCANCODE_KP_PLUS:
      return kVkAdd;
    case SDL_SCANCODE_APPLICATION:
      return kVkApps;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      // Left and right Shift, Ctrl and Alt each fold into one key; only the two GUI keys stay
      // distinct.
      return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return VK_MENU;
    case SDL_SCANCODE_LGUI:
      return kVkLeftWin;
    case SDL_SCANCODE_RGUI:
      return kVkRightWin;
    default:
      return 0;
  }
}

}  // namespace

uint32_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, uint16_t sdlModifiers) {
  // A layout's letter wins over position: on a French keyboard the key in the US Q position has
  // keycode SDLK_a and gives 'A'. Keycodes that are neither Latin letters nor digits, as on a
  // Cyrillic layout, fall through to the position, as do the keypad's, which lie outside both
  // ranges.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  return FromScancode(scancode, (sdlModifiers & KMOD_NUM) != 0);
}

uint32_t ModifiersFromSdl(uint16_t sdlModifiers) {
  uint32_t modifiers = 0;
  // Each KMOD mask here joins a left and a right bit, so either side's key sets the flag. Lock
  // states and the GUI keys are dropped.
  if (sdlModifiers & KMOD_SHIFT) modifiers |= MK_SHIFT;
  if (sdlModifiers & KMOD_CTRL) modifiers |= MK_CONTROL;
  if (sdlModifiers & KMOD_ALT) modifiers |= kModAlt;
  return modifiers;
}

int ControlCharacterFor(uint32_t vk, uint32_t modifiers) {
  const bool ctrl = (modifiers & MK_CONTROL) != 0;
  switch (vk) {
    case VK_RETURN:
      // Ctrl turns Return into a line feed and Backspace into DEL; Ctrl+Tab types nothing.
      return ctrl ? 0x0A : 0x0D;
    case VK_BACK:
      return ctrl ? 0x7F : 0x08;
    case VK_TAB:
      return ctrl ? -1 : 0x09;
    case VK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  // With Alt as well, Ctrl may be half of AltGr, whose characters come as text.
  if (ctrl && !(modifiers & kModAlt) && vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
  return -1;
}

}  // namespace host::sdl
