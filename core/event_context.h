// What the window procedure tells a handler about the event that called it, and the
// device context that the drawing statements draw on.
#pragma once

#include <cstdint>

#include "win32.h"

struct ControlRecord;

// WParam and LParam are native-sized because LParam carries pointers (a DRAWITEMSTRUCT,
// an NMHDR); Message and NotifyCode stay 32-bit.
struct EventContextRecord {
  HWND Sender;         // Handle of the record whose handler runs
  uint32_t Message;    // the message number
  WPARAM WParam;       // for keyboard and mouse input only the low word
  LPARAM LParam;       // unchanged
  int32_t NotifyCode;  // WM_COMMAND's high word, -2 for NM_CLICK, 0 for WM_PARENTNOTIFY
};

// Written immediately before a handler is called; not saved around it, so after a
// nested event it describes that event.
extern EventContextRecord EventContext;

// The DC of the paint in progress, 0 otherwise. The window procedure sets it only
// around an OnPaint call; application code may set it around GetDC and ReleaseDC.
extern HDC CanvasDc;

// The PAINTSTRUCT of the WM_PAINT route.
extern PAINTSTRUCT PaintInfo;

// Sender := the record's Handle, then Message, WParam and LParam, in this order.
void FillEventContext(const ControlRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam);
