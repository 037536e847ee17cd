// The standard controls with a white field and the scroll bar: "EDIT", the rich edit
// class, "LISTBOX", "COMBOBOX" (with its drop-down list, "ComboLBox") and "SCROLLBAR".
// Like the other system controls they are written on the public Win32 calls only.
#pragma once

#include <cstdint>

#include "win32/gdi.h"
#include "win32/user.h"

namespace user::controls {

void RegisterEditClass();
void RegisterListBoxClasses();  // "LISTBOX" and the combo box's "ComboLBox"
void RegisterComboBoxClass();
void RegisterScrollBarClass();
// Makes "RICHED20.DLL" loadable; loading it registers the rich edit class.
void RegisterRichEditLibrary();

// The edit window procedure; `rich` selects the rich edit variant (CR breaks, its own
// background colour, notifications by event mask, no colour requests to the parent).
LRESULT EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool rich);

// Input as the field controls take it: one wheel notch of kWheelDelta scrolls
// kWheelLines lines, and a drag that leaves the field scrolls on the timer kDragTimer
// every kDragTimerMs.
inline constexpr int kWheelDelta = 120;
inline constexpr int kWheelLines = 3;
inline constexpr UINT_PTR kDragTimer = 1;
inline constexpr UINT kDragTimerMs = 50;

// Whether a key is down now (GetKeyState).
inline bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// A message parameter that carries a 32-bit signed number.
inline int ToInt(WPARAM value) { return static_cast<int>(static_cast<int32_t>(value)); }
inline int ToInt(LPARAM value) { return static_cast<int>(static_cast<int32_t>(value)); }

// Asks for the colours of a control's field (WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX,
// WM_CTLCOLORSTATIC, WM_CTLCOLORSCROLLBAR): the parent, or `asked` when given. When no
// brush comes back, the DC gets the platform's defaults: window text on the window
// colour for edit and list fields, on the 3-D face for static (read-only) fields, and
// the scroll bar colour for scroll bars.
HBRUSH FieldColors(HWND control, HDC dc, UINT message, HWND asked = nullptr);

// Private messages between a combo box and its list, at the top of the class-private
// range (WM_USER to 0x7FFF), far from every documented list and combo message.
//
// The list tells the combo box what the user did (wParam one of the codes below).
inline constexpr UINT kComboListNotify = 0x7F00;
inline constexpr WPARAM kComboListChosen = 1;    // the user picked the item under the pointer
inline constexpr WPARAM kComboListCanceled = 2;  // a click outside, or the capture was lost
// Sent by the combo box to its list: wParam TRUE when the list opens (the highlight
// starts on the selection and follows the pointer), FALSE when it closes.
inline constexpr UINT kComboListTrack = 0x7F01;
// Sent by the combo box to its list: moves the highlight of an open list (wParam the
// key: VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END); returns the highlighted item.
inline constexpr UINT kComboListKey = 0x7F02;
// Returns the highlighted item of an open list, LB_ERR if none.
inline constexpr UINT kComboListGetHot = 0x7F03;

// The class of a combo box's list.
inline constexpr char kComboListClass[] = "ComboLBox";

// Case mapping of the ANSI code page (1252): ES_UPPERCASE, ES_LOWERCASE, and the
// case-insensitive order and search of list and combo boxes.
char AnsiUpper(char ch);
char AnsiLower(char ch);
// Compares as the lower-case forms compare, byte by byte: <0, 0 or >0.
int CompareNoCase(const char* a, const char* b);
// Whether `text` starts with `prefix`, regardless of case.
bool StartsWithNoCase(const char* text, const char* prefix);

}  // namespace user::controls
