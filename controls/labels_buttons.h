// The label, the push button and the canvas, the generic creation of a child control of
// a class, and the loaders of the pictures that labels and buttons show.
#pragma once

#include <cstdint>

#include "win32.h"

// Styles of these kinds: WS_CHILD | WS_VISIBLE plus
inline constexpr uint32_t PushButtonStyle = 0x50010000;   // WS_TABSTOP, BS_PUSHBUTTON
inline constexpr uint32_t TextLabelStyle = 0x50000100;    // SS_NOTIFY, SS_LEFT
inline constexpr uint32_t IconLabelStyle = 0x50000103;    // SS_NOTIFY, SS_ICON
inline constexpr uint32_t BitmapLabelStyle = 0x5000010E;  // SS_NOTIFY, SS_BITMAP
inline constexpr uint32_t CanvasStyle = 0x5000010D;       // SS_NOTIFY, SS_OWNERDRAW

// On the record of CurrentObject: sets its class and style, gives it LastForm as parent
// unless it has one, and creates a new window (always, whether or not it has one).
HWND CreateChildOfClass(LPCSTR className, uint32_t style);

// On the record of CurrentObject. The first call creates the button or label; every
// call then applies the pictures named in IconName and BitmapName (the bitmap wins when
// both are set). A button changes only its BS_ICON and BS_BITMAP bits; a label's whole
// style is replaced by the picture style. The style is written before the picture is
// sent; a picture that fails to load leaves the new style and sends nothing.
void CreateButton();
void CreateLabel();

// On the record of CurrentObject: an owner-drawn STATIC control whose OnPaint runs on
// its parent's WM_DRAWITEM. Every call creates another window.
HWND CreateCanvas();

// A name below 0x8000 (bitmaps) or 0x7F58 (icons) is a predefined picture of the
// system; anything else is a resource of the program, by name or integer id. The whole
// pointer-sized value is compared, so a name's address never passes for an id.
// 0 when nothing could be loaded.
HBITMAP LoadBitmapImage(LPCSTR name);
HICON LoadIconImage(LPCSTR name);
