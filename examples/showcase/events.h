// The showcase's handlers. Each reads what it needs from EventContext and from the
// controls, and most of them tell the status bar what happened.
#pragma once

// The name box's notifications: on every change the status bar shows the text.
void NameChanged();
// Button releases and key releases over a list box: the entry selected now.
void ListEntryPicked();
// The colour box's notifications: the entry the user picked from its list.
void ColourPicked();
// A click on the report list view: the row's text and its second column.
void RowClicked();
// A click on the icon list view: the icon's label.
void IconClicked();
// A click on a toolbar button: its name.
void ToolbarClicked();
// The check box shows or hides the panel.
void ShowPanelClicked();
// A radio button: the size chosen.
void SizeClicked();

// Menu items.
void ClearChosen();
void ExitChosen();
void TogglePanelChosen();
void StepProgressChosen();

// The status bar shows the text.
void ShowStatus(const char* text);
