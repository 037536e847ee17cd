/*
 * Carries property changes from a record to its window and reads client sizes back. Writers work
 * on CurrentObject, while the client-size readers use ReadObject and share GeometryRect as their
 * buffer. Style changes start from the record's Style, and WriteStyle passes the result to both
 * window and record.
 */
#include "controls/properties.h"

#include "controls/control_record.h"
#include "controls/object_pointers.h"
#include "controls/window_creation.h"

void ApplyPosition() {
  const ControlRecord& r = CurrentAs<ControlRecord>();
  if (r.Handle) SetWindowPos(r.Handle, nullptr, r.X, r.Y, r.Width, r.Height, SWP_NOZORDER);
}

void ApplyMove() {
  const ControlRecord& r = CurrentAs<ControlRecord>();
  MoveWindow(r.Handle, r.X, r.Y, r.Width, r.Height, TRUE);
}

// On a 1920 x 1080 screen a 480 x 320 record gets X 720 and Y 380; a width of 2500 is cut to 1920
// and X becomes 0. The 64-bit subtraction keeps a large negative Width from overflowing.
void CenterOnScreen() {
  ControlRecord& r = CurrentAs<ControlRecord>();
  // After the clamp the free space is never negative, so halving rounds down.
  const int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  if (screenWidth < r.Width) r.Width = screenWidth;
  r.X = static_cast<int32_t>((int64_t{screenWidth} - r.Width) / 2);
  const int32_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (screenHeight < r.Height) r.Height = screenHeight;
  r.Y = static_cast<int32_t>((int64_t{screenHeight} - r.Height) / 2);
}

void ShowAndUpdate() {
  const ControlRecord& r = CurrentAs<ControlRecord>();
  ShowWindow(r.Handle, SW_SHOWNORMAL);
  UpdateWindow(r.Handle);
}

void SetVisible(int32_t visible) {
  ShowWindow(CurrentAs<ControlRecord>().Handle, visible != 0 ? SW_SHOWNORMAL : SW_HIDE);
}

void SetCaption(LPCSTR text) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  SetWindowTextA(r.Handle, text);
  r.Caption = text;
}

// A client rectangle starts at (0, 0), so its right edge is the width.
int32_t GetClientWidth() {
  GetClientRect(ReadAs<ControlRecord>().Handle, &GeometryRect);
  return GeometryRect.right;
}

int32_t GetClientHeight() {
  GetClientRect(ReadAs<ControlRecord>().Handle, &GeometryRect);
  return GeometryRect.bottom;
}

namespace {

void WriteStyle(ControlRecord& r, uint32_t style) {
  ApplyStyle(r, style);
  r.Style = style;
}

}  // namespace

void SetSizeable(int32_t sizeable) {
  ControlRecord& r = CurrentAs<ControlRecord>();
  // The fixed frame sets the maximized-state bit (bit 24), not WS_BORDER. No
  // SWP_FRAMECHANGED follows.
  const uint32_t style = sizeable != 0 ? (r.Style | WS_THICKFRAME) & ~uint32_t{WS_MAXIMIZE}
                                       : (r.Style | WS_MAXIMIZE) & ~uint32_t{WS_THICKFRAME};
  WriteStyle(r, style);
}

void SetStyleBit(int32_t bit, int32_t value) {
  // Must precede the shift, which is undefined outside 0 to 31. Bit 16 with value 0 turns a Style
  // of 0x00CF0000 into 0x00CE0000.
  if (bit < 0 || bit > 31) return;
  ControlRecord& r = CurrentAs<ControlRecord>();
  const uint32_t mask = uint32_t{1} << bit;
  WriteStyle(r, value != 0 ? r.Style | mask : r.Style & ~mask);
}
