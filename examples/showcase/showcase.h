// "Showcase": one form with a control of every kind the run-time layer offers, a menu
// bar and a status bar. The status bar tells what the user did last, read back from
// the controls themselves: what was typed into the name box, the list entry picked,
// the list view row clicked, the menu item chosen.
#pragma once

#include <cstdint>

#include "core/runtime.h"

extern ControlRecord ShowcaseForm;
extern ControlRecord ShowcaseStatusBar;
extern ControlRecord Toolbar;
extern ControlRecord NameLabel;
extern ControlRecord NameEdit;
extern ControlRecord NotesEdit;
extern ControlRecord RichNotes;
extern ControlRecord FruitList;
extern ControlRecord VegetableList;
extern ControlRecord ColourCombo;
extern ControlRecord Slider;
extern ControlRecord ScrollBar;
extern ControlRecord Progress;
extern ControlRecord CountEdit;
extern ControlRecord CountUpDown;
extern ControlRecord OptionsGroup;
extern ControlRecord ShowPanelCheck;
extern ControlRecord SmallRadio;
extern ControlRecord LargeRadio;
extern ControlRecord Panel;
extern ControlRecord DatePicker;
extern ControlRecord Header;
extern ControlRecord Tabs;
extern ControlRecord RowsView;
extern ControlRecord IconsView;
extern ControlRecord Tree;
extern ControlRecord NameTip;

extern MenuItemRecord FileMenu;
extern MenuItemRecord ClearItem;
extern MenuItemRecord ExitItem;
extern MenuItemRecord ViewMenu;
extern MenuItemRecord TogglePanelItem;
extern MenuItemRecord StepProgressItem;

// What the status bar shows; a string of the run-time's own, rebuilt on every event.
extern StringDescriptor StatusText;

// Whether the panel is shown; the check box and View > Toggle panel switch it.
extern int32_t PanelShown;

inline constexpr char ShowcaseTitle[] = "Run-time showcase";
inline constexpr char ReadyText[] = "Ready";

// The command ids of the toolbar's buttons. They lie above every control id the form
// hands out, so a button's WM_COMMAND reaches no record; its NM_CLICK reaches the
// toolbar's OnClick.
inline constexpr int32_t FirstToolbarCommand = 4001;

// Builds and shows the window: everything before the message loop.
void BuildShowcase();
