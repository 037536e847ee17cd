// The class names of the control kinds, constant texts in static storage that records'
// ClassName fields point at. Two groups, each in its stored order; "BUTTON",
// "LISTBOX" and "STATIC" are in both, and which copy a record points to makes no
// difference to the window.
#pragma once

// Used by CreateButton, CreateLabel and the standard kinds.
struct StandardClassNameGroup {
  char Button[sizeof "BUTTON"];
  char ComboBox[sizeof "COMBOBOX"];
  char Edit[sizeof "EDIT"];
  char ListBox[sizeof "LISTBOX"];
  char RichEdit[sizeof "RichEdit20a"];
  char Static[sizeof "STATIC"];
  char StatusBar[sizeof "STATUSCLASSNAME"];
  char RichEditLibrary[sizeof "RICHED20.DLL"];  // the library that registers RichEdit
};

// Used by CreateCanvas and the extended kinds.
struct ExtendedClassNameGroup {
  char Button[sizeof "BUTTON"];
  char DateTimePicker[sizeof "SysDateTimePick32"];
  char Header[sizeof "SysHeader32"];
  char ListBox[sizeof "LISTBOX"];
  char ListView[sizeof "SysListView32"];
  char ProgressBar[sizeof "msctls_progress32"];
  char ScrollBar[sizeof "SCROLLBAR"];
  char Static[sizeof "STATIC"];
  char TabControl[sizeof "SysTabControl32"];
  char Toolbar[sizeof "ToolbarWindow32"];
  char ToolTip[sizeof "tooltips_class32"];
  char TrackBar[sizeof "msctls_trackbar32"];
  char TreeView[sizeof "SysTreeView32"];
  char UpDown[sizeof "msctls_updown32"];
};

inline constexpr StandardClassNameGroup StandardClassNames = {
    "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "RichEdit20a", "STATIC", "STATUSCLASSNAME", "RICHED20.DLL",
};

inline constexpr ExtendedClassNameGroup ExtendedClassNames = {
    "BUTTON",          "SysDateTimePick32", "SysHeader32",      "LISTBOX",
    "SysListView32",   "msctls_progress32", "SCROLLBAR",        "STATIC",
    "SysTabControl32", "ToolbarWindow32",   "tooltips_class32", "msctls_trackbar32",
    "SysTreeView32",   "msctls_updown32",
};
