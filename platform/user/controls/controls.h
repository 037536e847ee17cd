// The system controls of the user library ("STATIC", "BUTTON") and the message box's
// window class, and what they share: per-window state in the window's extra bytes,
// notifications and colour requests to the parent, the control font and the
// pictures a control shows. Everything goes through the public Win32 calls.
#pragma once

#include <functional>
#include <string>

#include "w32x/control_state.h"
#include "win32/gdi.h"
#include "win32/user.h"

namespace user::controls {

void RegisterStaticClass();
void RegisterButtonClass();
// The message box uses the dialog class; this records the thread the window system
// belongs to, the only one a box can be made on.
void RecordMessageBoxThread();

// Every control keeps its state behind w32x::ControlState (w32x/control_state.h):
// the pointer in the first extra bytes, kStateBytes of them registered by each class,
// and the state kept until the outermost message of a destroyed control returns.
inline constexpr int kStateBytes = w32x::kControlStateBytes;

// The style a window is created with; 0 without creation data.
inline DWORD CreatedStyle(const CREATESTRUCTA* create) { return create ? static_cast<DWORD>(create->style) : 0; }

// Registers a global class of the system controls: `style` with CS_GLOBALCLASS, the
// state bytes, the system cursor `cursor`, no background brush.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor);

// The control's style bits as an unsigned value.
inline DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// Sends WM_COMMAND (id in the low word, code in the high, lParam the control) to the
// control's parent.
void NotifyParent(HWND control, WORD code);

// Asks the parent for the colours of a control about to be drawn (WM_CTLCOLORSTATIC,
// WM_CTLCOLORBTN). The parent sets the DC's colours and returns the background brush;
// without a parent, or if it returns none, the DC gets the system's default colours
// (window text on the 3-D face) and the brush is the face's.
HBRUSH ControlColors(HWND control, HDC dc, UINT message);

// Selects the control's font, or SYSTEM_FONT when it has none; returns the previous font.
HGDIOBJ SelectControlFont(HDC dc, HFONT font);

// The cell of the control's font (SelectControlFont) on a DC of `window`: its height
// and average character width, at least 1 each. `with_dc`, when given, runs on the
// same DC with the font still selected. False, with nothing written, when the window
// has no DC; the cell is left as it was when the font has no metrics.
bool MeasureControlFont(HWND window, HFONT font, int* height, int* average_width,
                        const std::function<void(HDC)>& with_dc = nullptr);

std::string WindowText(HWND window);

// Text as a disabled control shows it: once in the highlight colour one pixel down
// and to the right, then in the shadow colour on top, in transparent mode. The DC's
// colours and mode are restored afterwards.
void DrawDisabledText(HDC dc, const char* text, int count, RECT* rect, UINT format);

// Whether a handle is a picture of the type (IMAGE_BITMAP; IMAGE_ICON or IMAGE_CURSOR).
bool IsImageOfType(HANDLE image, UINT type);

// The picture's size; {0, 0} for a bad handle.
SIZE ImageSize(HANDLE image, UINT type);

// The picture a control shows, as BM_GETIMAGE and STM_GETIMAGE answer for the type
// asked (IMAGE_CURSOR asks for the icon): null unless the picture is of that type.
inline HANDLE ShownImage(HANDLE image, UINT image_type, WPARAM asked) {
  const UINT type = static_cast<UINT>(asked) == IMAGE_CURSOR ? IMAGE_ICON : static_cast<UINT>(asked);
  return image && image_type == type ? image : nullptr;
}

// Draws a bitmap (copied from a memory DC) or an icon at (x, y), scaled to
// width x height.
void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y, int width, int height);

// What WM_DRAWITEM carries for a control painted by its parent.
void SendDrawItem(HWND control, HDC dc, UINT control_type, UINT item_state);

}  // namespace user::controls
