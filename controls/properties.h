// Geometry, visibility, caption and style properties of control records.
//
// Statement patterns of application code (the record is the one the statement names):
//   write X, Y, Width or Height      CurrentObject := record; field := value; ApplyPosition
//     (of a label: ApplyMove)
//   read X, Y, Width or Height       ReadObject := record; ReadGeometry; read the field
//   read the client width or height  ReadObject := record; GetClientWidth / GetClientHeight
//   write visibility, caption, sizing frame, maximize box (SetStyleBit(16, v)), show,
//   centre                           CurrentObject := record; the operation
// A write to a record without a window only stores the field; creation uses it later.
#pragma once

#include <cstdint>

#include "win32.h"

// On CurrentObject: SetWindowPos to X, Y, Width, Height without changing the Z-order,
// if the record has a window.
void ApplyPosition();

// On CurrentObject: MoveWindow to X, Y, Width, Height with repainting.
void ApplyMove();

// On CurrentObject: shrinks Width and Height to the screen where they exceed it and
// sets X and Y to centre the record. The window is not moved.
void CenterOnScreen();

// On CurrentObject: shows the window in its normal state and paints it at once.
void ShowAndUpdate();

// On CurrentObject: shows (non-zero) or hides (0) the window; the record is unchanged.
void SetVisible(int32_t visible);

// On CurrentObject: sets the window text, then keeps the pointer (not a copy) in
// Caption.
void SetCaption(LPCSTR text);

// On ReadObject: the client area's width or height. GeometryRect receives the client
// rectangle; for a record without a window the query fails, GeometryRect keeps what it
// held and the result is its right or bottom edge.
int32_t GetClientWidth();
int32_t GetClientHeight();

// On CurrentObject: non-zero sets WS_THICKFRAME and clears WS_MAXIMIZE; 0 sets
// WS_MAXIMIZE and clears WS_THICKFRAME. Written to the window, then to Style.
void SetSizeable(int32_t sizeable);

// On CurrentObject: sets (non-zero) or clears (0) one bit, 0 to 31, of the window's
// style and of Style. A bit number outside 0 to 31 changes nothing.
void SetStyleBit(int32_t bit, int32_t value);
