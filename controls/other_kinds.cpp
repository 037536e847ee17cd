/*
 * Creates the further control kinds on the record that CurrentObject designates. Most creators
 * pass a class, style and extended style to CreateKind, which branches to CreateCommonControl or
 * CreateChildOfClass; the multi-line edits go through CreateMultiLineKind. The record is filled
 * before the window is made, since creation reads its fields. The status bar takes a path of its
 * own and registers its table entry itself.
 */
#include "controls/other_kinds.h"

#include "controls/class_names.h"
#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/labels_buttons.h"
#include "controls/object_pointers.h"
#include "controls/window_creation.h"

namespace {

constexpr uint32_t kClientEdge = WS_EX_CLIENTEDGE;
constexpr uint32_t kMultiLineEditStyle = 0x543151C4;
constexpr uint32_t kStatusBarStyle = 0x50000000;

// The kinds that differ only in class, style and extended style.
struct Kind {
  LPCSTR className;
  uint32_t style;
  uint32_t exStyle;  // 0: the record keeps its own
  bool common;       // created through CreateCommonControl
};

// The extended style goes into the record first because creation reads it from there. Where the
// kind has 0, a value left by the application or by an earlier creation stays in force.
HWND CreateKind(const Kind& kind) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  if (kind.exStyle) r.ExStyle = kind.exStyle;
  if (kind.common) return CreateCommonControl(kind.className, kind.style);
  return CreateChildOfClass(kind.className, kind.style);
}

// The plain and the rich edit box share everything but the class, so a style change here reaches
// both.
HWND CreateMultiLineKind(LPCSTR className) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ClassName = className;
  r.ExStyle = kClientEdge;
  r.Style = kMultiLineEditStyle;
  DefaultParent(r);
  return CreateControlWindow();
}

// References, so the class names are read from the tables at the time of each call.
const auto& S = StandardClassNames;
const auto& X = ExtendedClassNames;

}  // namespace

HWND CreateCheckBox() { return CreateKind({S.Button, 0x50010003, 0, false}); }
HWND CreateRadioButton() { return CreateKind({S.Button, 0x50010009, 0, false}); }
HWND CreateGroupBox() { return CreateKind({X.Button, 0x50014107, 0, false}); }
HWND CreateComboBox() { return CreateKind({S.ComboBox, 0x50211303, 0, false}); }
HWND CreateEdit() { return CreateKind({S.Edit, 0x50010180, kClientEdge, false}); }
HWND CreateListBox() { return CreateKind({S.ListBox, 0x50A105C1, 0, false}); }
HWND CreateSortedListBox() { return CreateKind({X.ListBox, 0x50A105C3, 0, false}); }
HWND CreateVCenteredLabel() { return CreateKind({S.Static, 0x50000300, 0, false}); }
HWND CreatePanel() { return CreateKind({X.Static, 0x52400100, 0, false}); }
HWND CreateScrollBar() { return CreateKind({X.ScrollBar, 0x50010000, 0, false}); }
HWND CreateDateTimePicker() { return CreateKind({X.DateTimePicker, 0x50000000, 0, false}); }
HWND CreateHeader() { return CreateKind({X.Header, 0x50010002, 0, true}); }
HWND CreateReportListView() { return CreateKind({X.ListView, 0x50010201, 0, true}); }
HWND CreateIconListView() { return CreateKind({X.ListView, 0x50010200, 0, true}); }
HWND CreateTabControl() { return CreateKind({X.TabControl, 0x56011000, 0, true}); }
HWND CreateToolTip() { return CreateKind({X.ToolTip, 0x00000001, 0, true}); }
HWND CreateTrackBar() { return CreateKind({X.TrackBar, 0x50010040, 0, true}); }
HWND CreateTreeView() { return CreateKind({X.TreeView, 0x50010004, kClientEdge, true}); }
HWND CreateUpDown() { return CreateKind({X.UpDown, 0x50010036, 0, true}); }

HWND CreateMultiLineEdit() { return CreateMultiLineKind(S.Edit); }

// If the load fails and the class is not yet registered, creation finds no class and fails.
HWND CreateRichEdit() {
  // The library registers the class; its handle is neither examined nor kept.
  LoadLibraryA(S.RichEditLibrary);
  return CreateMultiLineKind(S.RichEdit);
}

HWND CreateProgressBar() {
  CurrentAs<ControlRecord>().TextColor = 0x006B2108;
  return CreateKind({X.ProgressBar, 0x50000001, 0, true});
}

// Position and height are overwritten on every call; Width stays as the record has it, 480 by
// default.
HWND CreateToolbar() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.X = 0;
  r.Y = 0;
  r.Height = 40;
  return CreateKind({X.Toolbar, 0x50010000, 0, true});
}

HWND CreateCommonControl(LPCSTR className, uint32_t style) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ClassName = className;
  r.Style = style;
  // Has to precede the creation below, which needs the class to exist.
  InitCommonControls();
  DefaultParent(r);
  return CreateControlWindow();
}

void CreateStatusBar() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  InitCommonControls();
  // The class text is only recorded: the bar is made by CreateStatusWindowA.
  r.ClassName = S.StatusBar;
  r.Style = kStatusBarStyle;
  DefaultParent(r);
  // The id is drawn before the window exists because it becomes the bar's child id. If creation
  // then fails, Handle is null while the id and its entry stay taken.
  const int32_t id = RegisterTableEntry(TableEntryKind::Control, &r);
  r.ControlId = id;
  r.Handle = CreateStatusWindowA(kStatusBarStyle, nullptr, LastForm, static_cast<UINT>(id));
}
