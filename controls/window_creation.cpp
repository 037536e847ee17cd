#include "controls/window_creation.h"

#include "controls/control_table.h"
#include "controls/object_pointers.h"
#include "core/app_class.h"
#include "core/process_context.h"

HWND MainWindow = nullptr;
HWND LastForm = nullptr;
HFONT DefaultFont = nullptr;
RECT GeometryRect = {};
POINT ParentClientOrigin = {};

HWND CreateControlWindow() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  // Id 0 is also the main form's id, so the main form created a second time gets a
  // new id and a second entry.
  if (r.ControlId == 0) r.ControlId = RegisterTableEntry(TableEntryKind::Control, &r);
  if (!r.ClassName) r.ClassName = AppClassName;
  // A child gets its id as child-window id; a top-level window gets no menu.
  const HMENU idOrMenu = (r.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<intptr_t>(r.ControlId)) : nullptr;
  // Messages during creation find no record by handle: Handle is stored only after.
  r.Handle = CreateWindowExA(r.ExStyle, r.ClassName, r.Caption, r.Style, r.X, r.Y, r.Width, r.Height, r.Parent,
                             idOrMenu, AppInstance, nullptr);
  r.Font = DefaultFont;
  SendMessageA(r.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont), FALSE);
  return r.Handle;
}

namespace {

void CreateFormWith(bool titled, uint32_t style) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ExStyle = WS_EX_CONTROLPARENT | (MainWindow ? WS_EX_NOPARENTNOTIFY : 0);
  if (titled) r.Caption = ApplicationTitle;
  r.Style = style;
  r.Parent = MainWindow;
  CreateControlWindow();
  LastForm = r.Handle;
  if (!MainWindow) MainWindow = r.Handle;
}

}  // namespace

void CreateForm() { CreateFormWith(true, WS_OVERLAPPEDWINDOW); }

void CreatePlainForm() { CreateFormWith(false, 0); }

void DefaultParent(ControlRecord& record) {
  if (!record.Parent) record.Parent = LastForm;
}

void ApplyStyle(ControlRecord& record, uint32_t style) {
  SetWindowLongA(record.Handle, GWL_STYLE, static_cast<LONG>(style));
}

void ReadGeometry() {
  ControlRecord& r = ReadAs<ControlRecord>();
  ParentClientOrigin = {0, 0};
  // The origin always assumes a sizing frame and a caption, whatever the parent's style;
  // whether the record is a child is read from its Style field, not from the window.
  if ((r.Style & WS_CHILD) && GetWindowRect(r.Parent, &GeometryRect)) {
    ParentClientOrigin.x = GeometryRect.left + GetSystemMetrics(SM_CXFRAME);
    ParentClientOrigin.y = GeometryRect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    const ControlRecord* parent = FindRecordByHandle(r.Parent);
    if (parent && parent->Menu) ParentClientOrigin.y += GetSystemMetrics(SM_CYMENU);
  }
  if (!r.Handle || !GetWindowRect(r.Handle, &GeometryRect)) return;
  r.X = GeometryRect.left - ParentClientOrigin.x;
  r.Y = GeometryRect.top - ParentClientOrigin.y;
  r.Width = GeometryRect.right - GeometryRect.left;
  r.Height = GeometryRect.bottom - GeometryRect.top;
}
