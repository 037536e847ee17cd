// The window system's side of menu bars. A top-level window with a menu carries it as
// an opaque HMENU and keeps a bar of SM_CYMENU pixels at the top of its surface; the
// menu module, when present, registers these hooks once at start-up to draw the bar
// and to run its tracking when the bar is clicked. Without hooks the bar is an empty
// COLOR_MENU band and every non-null HMENU is accepted.
#pragma once

#include "win32/user.h"

namespace user {

struct MenuBarHooks {
  // Draws the bar. `dc` has its origin at the bar's top-left corner and is clipped to
  // `bar`, which is (0, 0, width, height) in those coordinates.
  void (*paint)(HWND window, HDC dc, const RECT& bar) = nullptr;
  // A left-button press on the bar at `in_bar` (the bar's coordinates).
  void (*mouse_down)(HWND window, POINT in_bar) = nullptr;
  // Alt with a letter: opens the entry whose mnemonic the letter is; false for none.
  bool (*mnemonic)(HWND window, char letter) = nullptr;
  // F10 or Alt pressed and released alone: the bar's first entry is selected, its popup
  // still closed, and the menu loop reads the keys.
  void (*keyboard)(HWND window) = nullptr;
  // Optional: whether a handle is a menu; SetMenu refuses others when this is set.
  BOOL (*is_menu)(HMENU menu) = nullptr;
};

// Called on the GUI thread before the first window with a menu is shown.
void SetMenuBarHooks(const MenuBarHooks& hooks);

// The bar of a top-level window in screen coordinates. FALSE, with `screen` emptied,
// for a window without a menu bar.
BOOL GetMenuBarRect(HWND window, RECT* screen);

}  // namespace user
