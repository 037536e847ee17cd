// The message-parameter helpers and object-selection macros of the platform's
// <windowsx.h>, over the declarations of <windows.h>.
#pragma once

#include "windows.h"

#ifndef GET_X_LPARAM
// The cast to short sign-extends the low word, so a position left of the origin stays negative: a
// low word of 0xFFF6 gives -10, where LOWORD alone would give 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#endif
#ifndef GET_Y_LPARAM
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// A handle is as wide as a pointer, so this one needs the LongPtr call; the 32-bit GetWindowLongA
// used for the styles would cut it short in a 64-bit build.
#define GetWindowInstance(hwnd) ((HMODULE)GetWindowLongPtrA((hwnd), GWLP_HINSTANCE))
#define GetWindowStyle(hwnd) ((DWORD)GetWindowLongA((hwnd), GWL_STYLE))
#define GetWindowExStyle(hwnd) ((DWORD)GetWindowLongA((hwnd), GWL_EXSTYLE))
#define GetWindowOwner(hwnd) GetWindow((hwnd), GW_OWNER)
// Starts a walk over the children in Z order, which GetNextSibling continues until it gives NULL.
// Restacking or destroying children during the walk changes what comes next, so fetch the next
// sibling before doing either.
#define GetFirstChild(hwnd) GetTopWindow(hwnd)
#define GetNextSibling(hwnd) GetWindow((hwnd), GW_HWNDNEXT)
#define GetPrevSibling(hwnd) GetWindow((hwnd), GW_HWNDPREV)
#define GetWindowID(hwnd) GetDlgCtrlID(hwnd)
#define SetWindowRedraw(hwnd, redraw) ((void)SendMessageA((hwnd), WM_SETREDRAW, (WPARAM)(BOOL)(redraw), 0L))

#define DeletePen(hpen) DeleteObject((HGDIOBJ)(HPEN)(hpen))
// The result is the pen that was selected before. Keep it and select it back before DeletePen,
// since a pen must not be deleted while a device context holds it. The brush, font and bitmap
// pairs below work the same way.
#define SelectPen(hdc, hpen) ((HPEN)SelectObject((hdc), (HGDIOBJ)(HPEN)(hpen)))
// The cast checks nothing: an index that names a brush or font would come back typed as a pen.
#define GetStockPen(i) ((HPEN)GetStockObject(i))
#define DeleteBrush(hbr) DeleteObject((HGDIOBJ)(HBRUSH)(hbr))
#define SelectBrush(hdc, hbr) ((HBRUSH)SelectObject((hdc), (HGDIOBJ)(HBRUSH)(hbr)))
#define GetStockBrush(i) ((HBRUSH)GetStockObject(i))
#define DeleteFont(hfont) DeleteObject((HGDIOBJ)(HFONT)(hfont))
#define SelectFont(hdc, hfont) ((HFONT)SelectObject((hdc), (HGDIOBJ)(HFONT)(hfont)))
#define GetStockFont(i) ((HFONT)GetStockObject(i))
#define DeleteBitmap(hbm) DeleteObject((HGDIOBJ)(HBITMAP)(hbm))
#define SelectBitmap(hdc, hbm) ((HBITMAP)SelectObject((hdc), (HGDIOBJ)(HBITMAP)(hbm)))
#define DeleteRgn(hrgn) DeleteObject((HGDIOBJ)(HRGN)(hrgn))

// Going through DWORD keeps the low 32 bits of the pointer-sized result, and int then restores the
// sign, so an error result of -1 still reads as -1. The other int-valued macros below rely on the
// same pair of casts.
#define Button_GetCheck(hwnd) ((int)(DWORD)SendMessageA((hwnd), BM_GETCHECK, 0L, 0L))
#define Button_SetCheck(hwnd, check) ((void)SendMessageA((hwnd), BM_SETCHECK, (WPARAM)(int)(check), 0L))
#define Button_GetState(hwnd) ((int)(DWORD)SendMessageA((hwnd), BM_GETSTATE, 0L, 0L))
#define Button_SetState(hwnd, state) ((UINT)(DWORD)SendMessageA((hwnd), BM_SETSTATE, (WPARAM)(int)(state), 0L))
// The redraw flag travels in the low word of lParam, so it is reduced to TRUE or FALSE first; a
// nonzero value such as 0x10000 would otherwise lose its set bit and read as FALSE.
#define Button_SetStyle(hwnd, style, redraw) \
  ((void)SendMessageA((hwnd), BM_SETSTYLE, (WPARAM)LOWORD(style), MAKELPARAM(((redraw) ? TRUE : FALSE), 0)))

#define Edit_GetTextLength(hwnd) GetWindowTextLengthA(hwnd)
// The limit counts the terminating null, so a buffer for the whole text needs Edit_GetTextLength
// plus one.
#define Edit_GetText(hwnd, text, max) GetWindowTextA((hwnd), (text), (max))
#define Edit_SetText(hwnd, text) SetWindowTextA((hwnd), (text))
#define Edit_LimitText(hwnd, max) ((void)SendMessageA((hwnd), EM_LIMITTEXT, (WPARAM)(max), 0L))
#define Edit_GetLineCount(hwnd) ((int)(DWORD)SendMessageA((hwnd), EM_GETLINECOUNT, 0L, 0L))
// Both positions are passed without a cast, so they must convert to the message parameters by
// themselves. A start of 0 with an end of -1 selects all the text.
#define Edit_SetSel(hwnd, start, end) ((void)SendMessageA((hwnd), EM_SETSEL, (start), (end)))
#define Edit_ReplaceSel(hwnd, text) ((void)SendMessageA((hwnd), EM_REPLACESEL, 0L, (LPARAM)(LPCSTR)(text)))
#define Edit_GetModify(hwnd) ((BOOL)(DWORD)SendMessageA((hwnd), EM_GETMODIFY, 0L, 0L))
#define Edit_SetModify(hwnd, modified) ((void)SendMessageA((hwnd), EM_SETMODIFY, (WPARAM)(UINT)(modified), 0L))
#define Edit_SetReadOnly(hwnd, readOnly) \
  ((BOOL)(DWORD)SendMessageA((hwnd), EM_SETREADONLY, (WPARAM)(BOOL)(readOnly), 0L))

#define ListBox_GetCount(hwnd) ((int)(DWORD)SendMessageA((hwnd), LB_GETCOUNT, 0L, 0L))
#define ListBox_ResetContent(hwnd) ((BOOL)(DWORD)SendMessageA((hwnd), LB_RESETCONTENT, 0L, 0L))
// Use the returned index for later calls on the new item: in a sorted list box the string need not
// land at the end.
#define ListBox_AddString(hwnd, text) ((int)(DWORD)SendMessageA((hwnd), LB_ADDSTRING, 0L, (LPARAM)(LPCSTR)(text)))
#define ListBox_InsertString(hwnd, index, text) \
  ((int)(DWORD)SendMessageA((hwnd), LB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(LPCSTR)(text)))
// Later items move down by one, so a loop that deletes several should run from the highest index
// to the lowest.
#define ListBox_DeleteString(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), LB_DELETESTRING, (WPARAM)(int)(index), 0L))
#define ListBox_GetCurSel(hwnd) ((int)(DWORD)SendMessageA((hwnd), LB_GETCURSEL, 0L, 0L))
#define ListBox_SetCurSel(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), LB_SETCURSEL, (WPARAM)(int)(index), 0L))
// No buffer size goes with the message, so the buffer must already have room for
// ListBox_GetTextLen plus one characters.
#define ListBox_GetText(hwnd, index, buffer) \
  ((int)(DWORD)SendMessageA((hwnd), LB_GETTEXT, (WPARAM)(int)(index), (LPARAM)(LPSTR)(buffer)))
#define ListBox_GetTextLen(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), LB_GETTEXTLEN, (WPARAM)(int)(index), 0L))
// Unlike the int results, this one skips DWORD and keeps its full width, so a pointer stored as
// item data survives in a 64-bit build.
#define ListBox_GetItemData(hwnd, index) \
  ((LRESULT)(ULONG_PTR)SendMessageA((hwnd), LB_GETITEMDATA, (WPARAM)(int)(index), 0L))
#define ListBox_SetItemData(hwnd, index, data) \
  ((int)(DWORD)SendMessageA((hwnd), LB_SETITEMDATA, (WPARAM)(int)(index), (LPARAM)(data)))

#define ComboBox_GetCount(hwnd) ((int)(DWORD)SendMessageA((hwnd), CB_GETCOUNT, 0L, 0L))
#define ComboBox_ResetContent(hwnd) ((int)(DWORD)SendMessageA((hwnd), CB_RESETCONTENT, 0L, 0L))
#define ComboBox_AddString(hwnd, text) ((int)(DWORD)SendMessageA((hwnd), CB_ADDSTRING, 0L, (LPARAM)(LPCSTR)(text)))
#define ComboBox_InsertString(hwnd, index, text) \
  ((int)(DWORD)SendMessageA((hwnd), CB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(LPCSTR)(text)))
#define ComboBox_DeleteString(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), CB_DELETESTRING, (WPARAM)(int)(index), 0L))
#define ComboBox_GetCurSel(hwnd) ((int)(DWORD)SendMessageA((hwnd), CB_GETCURSEL, 0L, 0L))
#define ComboBox_SetCurSel(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), CB_SETCURSEL, (WPARAM)(int)(index), 0L))
// As with ListBox_GetText, the caller must size the buffer beforehand, here from
// ComboBox_GetLBTextLen plus one.
#define ComboBox_GetLBText(hwnd, index, buffer) \
  ((int)(DWORD)SendMessageA((hwnd), CB_GETLBTEXT, (WPARAM)(int)(index), (LPARAM)(LPSTR)(buffer)))
#define ComboBox_GetLBTextLen(hwnd, index) ((int)(DWORD)SendMessageA((hwnd), CB_GETLBTEXTLEN, (WPARAM)(int)(index), 0L))

// SB_CTL makes hwnd the scroll bar control itself, not a window that has scroll bars along its
// edges.
#define ScrollBar_SetPos(hwnd, pos, redraw) SetScrollPos((hwnd), SB_CTL, (pos), (redraw))
#define ScrollBar_GetPos(hwnd) GetScrollPos((hwnd), SB_CTL)
#define ScrollBar_SetRange(hwnd, posMin, posMax, redraw) SetScrollRange((hwnd), SB_CTL, (posMin), (posMax), (redraw))
