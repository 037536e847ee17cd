// The control record: the static description of one window, form or control.
#pragma once

#include <cstdint>

#include "core/handler.h"
#include "win32.h"

// The first ten fields are CreateWindowExA's first ten arguments in their order, and
// CreateControlWindow hands them over as they stand. Integer fields stay 32-bit in the
// 64-bit build; handles, pointers and handlers have native size.
//
// A declared record opens as a 480 x 320 overlapped window at (80, 80); every other
// field is 0 ("not set"). Application code fills fields before and after creation.
struct ControlRecord {
  uint32_t ExStyle = 0;
  LPCSTR ClassName = nullptr;  // null at creation: the program's own class
  LPCSTR Caption = nullptr;    // not owned: must outlive every creation from it
  uint32_t Style = WS_OVERLAPPEDWINDOW;
  int32_t X = 80;  // a child's in the parent's client area, a form's on the screen
  int32_t Y = 80;
  int32_t Width = 480;  // outer size
  int32_t Height = 320;
  HWND Parent = nullptr;  // a control's parent, a form's owner
  int32_t ControlId = 0;  // index in ControlTable and child-window id

  HWND Handle = nullptr;
  LPCSTR IconName = nullptr;  // a resource name, or a small integer id
  LPCSTR BitmapName = nullptr;
  HFONT Font = nullptr;        // the font last given with WM_SETFONT
  HWND StatusBar = nullptr;    // re-laid out on every WM_SIZE of this form
  HMENU Menu = nullptr;        // the form's menu bar
  HBRUSH BackBrush = nullptr;  // answered to WM_CTLCOLOR* for this control
  COLORREF TextColor = 0;      // set on WM_CTLCOLOR*; 0 means none

  Handler OnClick = nullptr;
  Handler OnClose = nullptr;
  Handler OnKeyDown = nullptr;
  Handler OnKeyUp = nullptr;
  Handler OnDblClick = nullptr;
  Handler OnMouseDown = nullptr;
  Handler OnMouseUp = nullptr;
  Handler OnPaint = nullptr;
  Handler OnResize = nullptr;
  Handler OnShow = nullptr;
  MessageHandler OnMessage = nullptr;
  Handler OnMouseMove = nullptr;
};
