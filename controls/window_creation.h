// Window creation from control records, the globals it maintains, and the geometry read.
#pragma once

#include <cstdint>

#include "controls/control_record.h"
#include "win32.h"

// The first form's window: target of the input copies and owner of every later form.
extern HWND MainWindow;

// The latest form's window: the default parent of new controls.
extern HWND LastForm;

// The stock ANSI_VAR_FONT that every new window receives, fetched by RegisterAppClass.
extern HFONT DefaultFont;

// The rectangle that the geometry and client-size reads let the system write into; it
// keeps whatever the last of them left in it.
extern RECT GeometryRect;

// The screen position of the parent's client area, as ReadGeometry computes it.
extern POINT ParentClientOrigin;

// On the record of CurrentObject: registers it if its id is 0, creates its window from
// the first ten fields, gives it DefaultFont without a redraw, returns the handle.
HWND CreateControlWindow();

// On the record of CurrentObject: makes it a top-level form of style
// WS_OVERLAPPEDWINDOW captioned ApplicationTitle, owned by MainWindow, and creates it;
// maintains MainWindow and LastForm.
void CreateForm();

// As CreateForm, with style 0 and the record's own caption.
void CreatePlainForm();

// A record without a Parent goes into LastForm.
void DefaultParent(ControlRecord& record);

// Writes the style to the record's window. The caller stores the same value in Style.
void ApplyStyle(ControlRecord& record, uint32_t style);

// On the record of ReadObject: refreshes X, Y, Width and Height from its window's
// rectangle (a child's position relative to its parent's client area, taken as the
// area inside a sizing frame and caption, and a menu bar where the parent has one).
// Without a window, or when its rectangle cannot be read, the fields keep their values.
void ReadGeometry();
