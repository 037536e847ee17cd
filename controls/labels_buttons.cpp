#include "controls/labels_buttons.h"

#include "controls/class_names.h"
#include "controls/control_record.h"
#include "controls/object_pointers.h"
#include "controls/window_creation.h"
#include "core/process_context.h"

namespace {

// Predefined pictures of the system lie below these bounds (the OBM_ bitmaps below
// 32768, the IDI_ icons from 32512 up to 32600).
constexpr uintptr_t kSystemBitmapBound = 0x8000;
constexpr uintptr_t kSystemIconBound = 0x7F58;

struct Picture {
  HANDLE handle = nullptr;
  WPARAM type = IMAGE_BITMAP;
};

// The picture named in IconName, then the one in BitmapName, which supersedes it; each
// step writes its new style to the window before the picture is loaded.
template <class IconStyle, class BitmapStyle>
Picture ApplyPictureStyles(ControlRecord& r, IconStyle iconStyle, BitmapStyle bitmapStyle) {
  Picture picture;
  if (r.IconName) {
    r.Style = iconStyle(r.Style);
    ApplyStyle(r, r.Style);
    picture = {LoadIconImage(r.IconName), IMAGE_ICON};
  }
  if (r.BitmapName) {
    r.Style = bitmapStyle(r.Style);
    ApplyStyle(r, r.Style);
    picture = {LoadBitmapImage(r.BitmapName), IMAGE_BITMAP};
  }
  return picture;
}

}  // namespace

HWND CreateChildOfClass(LPCSTR className, uint32_t style) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ClassName = className;
  r.Style = style;
  DefaultParent(r);
  return CreateControlWindow();
}

void CreateButton() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ClassName = StandardClassNames.Button;
  if (!r.Handle) {
    r.Style = PushButtonStyle;
    DefaultParent(r);
    CreateControlWindow();
  }
  // Only the two picture bits change; the rest of the button's style stays.
  const Picture picture = ApplyPictureStyles(
      r, [](uint32_t style) { return (style & ~uint32_t{BS_BITMAP}) | BS_ICON; },
      [](uint32_t style) { return (style & ~uint32_t{BS_ICON}) | BS_BITMAP; });
  if (picture.handle) SendMessageA(r.Handle, BM_SETIMAGE, picture.type, reinterpret_cast<LPARAM>(picture.handle));
}

void CreateLabel() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  r.ClassName = StandardClassNames.Static;
  if (!r.Handle) {
    r.Style = TextLabelStyle;
    DefaultParent(r);
    CreateControlWindow();
  }
  // The label's whole style is replaced; the control takes its picture's size, while
  // the record keeps its Width and Height.
  const Picture picture = ApplyPictureStyles(
      r, [](uint32_t) { return IconLabelStyle; }, [](uint32_t) { return BitmapLabelStyle; });
  if (picture.handle) SendMessageA(r.Handle, STM_SETIMAGE, picture.type, reinterpret_cast<LPARAM>(picture.handle));
}

HWND CreateCanvas() { return CreateChildOfClass(ExtendedClassNames.Static, CanvasStyle); }

HBITMAP LoadBitmapImage(LPCSTR name) {
  const bool system = reinterpret_cast<uintptr_t>(name) < kSystemBitmapBound;
  return LoadBitmapA(system ? nullptr : AppInstance, name);
}

HICON LoadIconImage(LPCSTR name) {
  const bool system = reinterpret_cast<uintptr_t>(name) < kSystemIconBound;
  return LoadIconA(system ? nullptr : AppInstance, name);
}
