// The further control kinds: check box, radio button, group box, combo box, the edit
// boxes, list boxes, scroll bar, panel, vertically centred label, and the common
// controls, plus the status bar.
//
// Each kind sets ClassName and Style of the record that CurrentObject designates (and
// ExStyle where the kind has one), gives it LastForm as parent unless it has one, and
// creates a new window on every call. Each returns the window handle.
#pragma once

#include <cstdint>

#include "win32.h"

HWND CreateCheckBox();
HWND CreateRadioButton();
HWND CreateGroupBox();
HWND CreateComboBox();
HWND CreateEdit();
HWND CreateMultiLineEdit();
HWND CreateRichEdit();  // loads "RICHED20.DLL" first, on every call
HWND CreateListBox();
HWND CreateSortedListBox();
HWND CreateVCenteredLabel();
HWND CreatePanel();
HWND CreateScrollBar();
HWND CreateDateTimePicker();  // does not register the common classes itself
HWND CreateHeader();
HWND CreateReportListView();
HWND CreateIconListView();
HWND CreateProgressBar();  // presets TextColor 0x006B2108
HWND CreateTabControl();
HWND CreateToolbar();  // presets X 0, Y 0, Height 40
HWND CreateToolTip();  // a top-level window owned by Parent: no WS_CHILD, no child id
HWND CreateTrackBar();
HWND CreateTreeView();
HWND CreateUpDown();

// On the record of CurrentObject: sets class and style, registers the common-control
// classes (harmless when repeated), then creates the window as the other kinds do.
HWND CreateCommonControl(LPCSTR className, uint32_t style);

// On the record of CurrentObject: takes a new id and table entry on every call, and
// makes a bar docked along the bottom of LastForm, whatever Parent says. The form's
// StatusBar field is left to application code.
void CreateStatusBar();
