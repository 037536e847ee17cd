// The "BUTTON" class: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
//
// A button is pressed by the left mouse button or the space bar. While the mouse
// button is held the control keeps the capture and shows itself pressed only while
// the pointer is over it; releasing it there clicks. A click toggles an automatic
// check box, checks an automatic radio button (unchecking the other radio buttons of
// its group) and sends BN_CLICKED to the parent. Disabled buttons take no input and
// send nothing.
//
// Push buttons paint with system colours only; the brush the parent answers to
// WM_CTLCOLORBTN would fill what lies outside the face, and the face covers the whole
// control. Check boxes, radio buttons and group boxes ask with WM_CTLCOLORSTATIC, as
// on the platform, and fill their background with the answer.
#include <algorithm>

#include "user/controls/controls.h"

namespace user::controls {
namespace {

constexpr int kCheckBoxSize = 13;  // the glyph of DrawFrameControl's check box
constexpr int kRadioSize = 12;
constexpr int kCheckTextGap = 4;   // from the glyph to the text
constexpr int kGroupTextLeft = 8;  // the caption's place on the group frame
constexpr int kGroupTextPad = 2;   // frame cleared either side of the caption

struct ButtonState final : w32x::ControlState {
  using ControlState::ControlState;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // the pressed look, BST_PUSHED
  bool focused = false;
  bool tracking = false;    // the left button went down here and the control has the capture
  bool space_down = false;  // the space bar went down here
};

enum class Kind { Push, Check, Radio, Group, OwnerDraw };

Kind KindOf(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::Radio;
    case BS_GROUPBOX:
      return Kind::Group;
    case BS_OWNERDRAW:
      return Kind::OwnerDraw;
    default:
      return Kind::Push;
  }
}

bool IsThreeState(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_3STATE || type == BS_AUTO3STATE;
}

// A change of look shows at once, except while the parent waits to be painted: the
// parent paints first (it may paint over its children), then the button.
void Repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  const HWND parent = GetParent(window);
  if (!parent || !GetUpdateRect(parent, nullptr, FALSE)) UpdateWindow(window);
}

void SetPushed(HWND window, ButtonState* state, bool pushed) {
  if (state->pushed == pushed) return;
  state->pushed = pushed;
  Repaint(window);
}

void SetCheck(HWND window, ButtonState* state, UINT check) {
  if (state->check == check) return;
  state->check = check;
  Repaint(window);
}

// The other radio buttons of the group: from the nearest sibling at or before this
// button that has WS_GROUP up to the next one that has it.
void UncheckGroup(HWND window) {
  HWND first = window;
  while (!(StyleOf(first) & WS_GROUP)) {
    const HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling != first && (StyleOf(sibling) & WS_GROUP)) break;
    if (sibling == window) continue;
    if (SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

void Click(HWND window, ButtonState* state) {
  switch (StyleOf(window) & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
      SetCheck(window, state, state->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
      break;
    case BS_AUTO3STATE:
      SetCheck(window, state, (state->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(window, state, BST_CHECKED);
      UncheckGroup(window);
      break;
    default:
      break;
  }
  NotifyParent(window, BN_CLICKED);
}

void CancelPress(HWND window, ButtonState* state) {
  state->space_down = false;
  if (state->tracking) {
    state->tracking = false;
    if (GetCapture() == window) ReleaseCapture();
  }
  SetPushed(window, state, false);
}

// --- Painting ---------------------------------------------------------------------

UINT HorizontalAlign(DWORD style, UINT fallback) {
  switch (style & BS_CENTER) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    case BS_CENTER:
      return DT_CENTER;
    default:
      return fallback;
  }
}

// Draws the caption in box with the alignment styles; a multi-line caption is
// wrapped and placed as a block. Returns the rectangle the text covers.
RECT DrawCaption(HDC dc, const std::string& text, RECT box, DWORD style, UINT horizontal, bool disabled) {
  UINT format = HorizontalAlign(style, horizontal);
  const DWORD vertical = style & BS_VCENTER;
  RECT covered = box;
  if (style & BS_MULTILINE) {
    format |= DT_WORDBREAK;
    RECT measure = box;
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    const int height = measure.bottom - measure.top;
    if (vertical == BS_TOP) {
      box.bottom = box.top + height;
    } else if (vertical == BS_BOTTOM) {
      box.top = box.bottom - height;
    } else {
      box.top += (box.bottom - box.top - height) / 2;
      box.bottom = box.top + height;
    }
    covered = box;
  } else {
    format |= DT_SINGLELINE;
    format |= vertical == BS_TOP ? DT_TOP : vertical == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
    RECT measure = box;
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    const int width = measure.right - measure.left;
    const int height = measure.bottom - measure.top;
    const UINT h = format & (DT_CENTER | DT_RIGHT);
    covered.left = h == DT_CENTER  ? box.left + (box.right - box.left - width) / 2
                   : h == DT_RIGHT ? box.right - width
                                   : box.left;
    covered.right = covered.left + width;
    covered.top = (format & DT_BOTTOM)    ? box.bottom - height
                  : (format & DT_VCENTER) ? box.top + (box.bottom - box.top - height) / 2
                                          : box.top;
    covered.bottom = covered.top + height;
  }
  if (disabled) {
    DrawDisabledText(dc, text.data(), static_cast<int>(text.size()), &box, format);
  } else {
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format);
  }
  return covered;
}

bool ShowsImage(DWORD style, const ButtonState* state) { return state->image && (style & (BS_ICON | BS_BITMAP)); }

void DrawCentredImage(HDC dc, const ButtonState* state, const RECT& box) {
  const SIZE size = ImageSize(state->image, state->image_type);
  const int x = box.left + (box.right - box.left - size.cx) / 2;
  const int y = box.top + (box.bottom - box.top - size.cy) / 2;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  DrawImage(dc, state->image, state->image_type, x, y, size.cx, size.cy);
  RestoreDC(dc, saved);
}

void PaintPush(HWND window, const ButtonState* state, HDC dc, RECT client, DWORD style) {
  ControlColors(window, dc, WM_CTLCOLORBTN);
  if (!state->Alive()) return;
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const bool disabled = style & WS_DISABLED;
  // The pressed look of BS_PUSHLIKE check boxes and radio buttons is their check.
  const bool pushed = state->pushed || ((style & BS_PUSHLIKE) && state->check != BST_UNCHECKED);
  RECT face = client;
  if (pushed) {
    // Pressed: a black frame round a shadow-coloured one, the face flat inside.
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
    FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&face, -1, -1);
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    if (isDefault) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&face, -1, -1);
    }
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
  }

  RECT content = client;
  InflateRect(&content, -4, -4);
  if (pushed) OffsetRect(&content, 1, 1);
  if (ShowsImage(style, state)) {
    DrawCentredImage(dc, state, content);
  } else if (!(style & (BS_ICON | BS_BITMAP))) {
    const std::string text = WindowText(window);
    if (!text.empty()) {
      const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawCaption(dc, text, content, style, DT_CENTER, disabled);
      SetTextColor(dc, oldColor);
      SetBkMode(dc, oldMode);
      SelectObject(dc, oldFont);
    }
  }
  if (state->focused) {
    RECT focus = client;
    const int inset = isDefault || pushed ? 4 : 3;
    InflateRect(&focus, -inset, -inset);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheck(HWND window, const ButtonState* state, HDC dc, RECT client, DWORD style, bool radio) {
  const HBRUSH brush = ControlColors(window, dc, WM_CTLCOLORSTATIC);
  if (!state->Alive()) return;
  FillRect(dc, &client, brush);
  const bool disabled = style & WS_DISABLED;
  const int glyph = radio ? kRadioSize : kCheckBoxSize;
  const bool glyphRight = style & BS_LEFTTEXT;
  RECT box;
  box.left = glyphRight ? client.right - glyph : client.left;
  box.right = box.left + glyph;
  const DWORD vertical = style & BS_VCENTER;
  box.top = vertical == BS_TOP      ? client.top
            : vertical == BS_BOTTOM ? client.bottom - glyph
                                    : client.top + (client.bottom - client.top - glyph) / 2;
  box.bottom = box.top + glyph;

  UINT frame = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (state->check == BST_CHECKED) frame |= DFCS_CHECKED;
  if (state->check == BST_INDETERMINATE && !radio && IsThreeState(style)) frame |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (state->pushed) frame |= DFCS_PUSHED;
  if (disabled) frame |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, frame);

  RECT textBox = client;
  if (glyphRight) {
    textBox.right = box.left - kCheckTextGap;
  } else {
    textBox.left = box.right + kCheckTextGap;
  }
  RECT covered{};
  if (ShowsImage(style, state)) {
    DrawCentredImage(dc, state, textBox);
    covered = textBox;
  } else {
    const std::string text = WindowText(window);
    if (text.empty()) return;
    const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
    covered = DrawCaption(dc, text, textBox, style, DT_LEFT, disabled);
    SelectObject(dc, oldFont);
  }
  if (state->focused) {
    RECT focus = covered;
    InflateRect(&focus, 1, 1);
    IntersectRect(&focus, &focus, &client);
    DrawFocusRect(dc, &focus);
  }
}

void PaintGroup(HWND window, const ButtonState* state, HDC dc, RECT client, DWORD style) {
  const HBRUSH brush = ControlColors(window, dc, WM_CTLCOLORSTATIC);
  if (!state->Alive()) return;
  const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The frame runs through the middle of the caption's line; the inside is left alone,
  // so the controls the group holds stay visible whatever the Z-order.
  RECT frame = client;
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::string text = WindowText(window);
  if (!text.empty()) {
    RECT caption{client.left + kGroupTextLeft, client.top, client.right - kGroupTextLeft, client.top + tm.tmHeight};
    RECT measure = caption;
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
    caption.right = std::min(caption.right, measure.right);
    const RECT clear{caption.left - kGroupTextPad, caption.top, caption.right + kGroupTextPad, caption.bottom};
    FillRect(dc, &clear, brush);
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
    if (style & WS_DISABLED) {
      DrawDisabledText(dc, text.data(), static_cast<int>(text.size()), &caption, format);
    } else {
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &caption, format);
    }
  }
  SelectObject(dc, oldFont);
}

void PaintOwnerDraw(HWND window, const ButtonState* state, HDC dc, DWORD style) {
  ControlColors(window, dc, WM_CTLCOLORBTN);
  if (!state->Alive()) return;
  UINT itemState = 0;
  if (state->pushed) itemState |= ODS_SELECTED;
  if (state->focused) itemState |= ODS_FOCUS;
  if (style & WS_DISABLED) itemState |= ODS_DISABLED;
  const HGDIOBJ oldFont = SelectControlFont(dc, state->font);
  SendDrawItem(window, dc, ODT_BUTTON, itemState);
  SelectObject(dc, oldFont);
}

void Paint(HWND window, const ButtonState* state) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window, &client);
  const DWORD style = StyleOf(window);
  const Kind kind = KindOf(style);
  if ((kind == Kind::Check || kind == Kind::Radio) && (style & BS_PUSHLIKE)) {
    PaintPush(window, state, dc, client, style);
  } else {
    switch (kind) {
      case Kind::Push:
        PaintPush(window, state, dc, client, style);
        break;
      case Kind::Check:
        PaintCheck(window, state, dc, client, style, false);
        break;
      case Kind::Radio:
        PaintCheck(window, state, dc, client, style, true);
        break;
      case Kind::Group:
        PaintGroup(window, state, dc, client, style);
        break;
      case Kind::OwnerDraw:
        PaintOwnerDraw(window, state, dc, style);
        break;
    }
  }
  EndPaint(window, &ps);
}

// --- Messages ---------------------------------------------------------------------

LRESULT DialogCode(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

void OnButtonDown(HWND window, ButtonState* state) {
  if (!IsWindowEnabled(window)) return;
  if (GetFocus() != window) SetFocus(window);
  if (!state->Alive()) return;
  // Taking the capture tells the window that had it, which may destroy us.
  SetCapture(window);
  if (!state->Alive()) return;
  state->tracking = true;
  SetPushed(window, state, true);
}

void OnButtonUp(HWND window, ButtonState* state, LPARAM lparam) {
  if (!state->tracking) return;
  state->tracking = false;
  RECT client;
  GetClientRect(window, &client);
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const bool inside = PtInRect(&client, at);
  SetPushed(window, state, false);
  if (!state->Alive()) return;
  if (GetCapture() == window) ReleaseCapture();
  if (inside && state->Alive() && IsWindowEnabled(window)) Click(window, state);
}

LRESULT ButtonState::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = this->window();
  ButtonState* const state = this;
  const DWORD style = StyleOf(window);
  switch (message) {
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCHITTEST:
      if (KindOf(style) == Kind::Group) return HTTRANSPARENT;
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_LBUTTONDBLCLK: {
      const DWORD type = style & BS_TYPEMASK;
      // Radio, owner-drawn and user buttons report double clicks as such; the others
      // only with BS_NOTIFY, and take the second click as a press.
      const bool reports =
          type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON;
      if (IsWindowEnabled(window) && (reports || (style & BS_NOTIFY))) NotifyParent(window, BN_DOUBLECLICKED);
      if (!reports && Alive()) OnButtonDown(window, state);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnButtonDown(window, state);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        RECT client;
        GetClientRect(window, &client);
        SetPushed(window, state, PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(window, state, lparam);
      return 0;
    case WM_CAPTURECHANGED:
      // Someone else took the capture: the press is abandoned.
      if (state->tracking && reinterpret_cast<HWND>(lparam) != window) {
        state->tracking = false;
        SetPushed(window, state, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && !(lparam & (1 << 30)) && IsWindowEnabled(window)) {
        state->space_down = true;
        SetPushed(window, state, true);
      }
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE && state->space_down) {
        state->space_down = false;
        const bool wasPushed = state->pushed;
        SetPushed(window, state, false);
        if (wasPushed && !state->tracking && Alive()) Click(window, state);
      }
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      Repaint(window);
      if (style & BS_NOTIFY) NotifyParent(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      CancelPress(window, state);
      Repaint(window);
      if (style & BS_NOTIFY) NotifyParent(window, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if (!wparam) CancelPress(window, state);
      Repaint(window);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wparam, lparam);
      Repaint(window);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) Repaint(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
      return DialogCode(style);
    case WM_STYLECHANGED:
      Repaint(window);
      return 0;
    case BM_GETCHECK:
      return KindOf(style) == Kind::Check || KindOf(style) == Kind::Radio ? state->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      const Kind kind = KindOf(style);
      if (kind != Kind::Check && kind != Kind::Radio) return 0;
      UINT newCheck = static_cast<UINT>(wparam) & 3;
      if (newCheck == BST_INDETERMINATE && !IsThreeState(style)) newCheck = BST_CHECKED;
      if (newCheck > BST_INDETERMINATE) newCheck = BST_CHECKED;
      SetCheck(window, state, newCheck);
      return 0;
    }
    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(window, state, wparam != 0);
      return 0;
    case BM_SETSTYLE:
      // Choice: the button type changes (the dialog manager moves the default frame
      // this way); the other style bits stay.
      SetWindowLongA(window, GWL_STYLE,
                     static_cast<LONG>((style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wparam & BS_TYPEMASK)));
      if (LOWORD(lparam)) Repaint(window);
      return 0;
    case BM_CLICK:
      // The platform simulates the press and release at the control's corner.
      if (IsWindowEnabled(window)) {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (Alive()) SendMessageA(window, WM_LBUTTONUP, 0, 0);
      }
      return 0;
    case BM_SETIMAGE: {
      const UINT type = static_cast<UINT>(wparam);
      if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) return 0;
      const HANDLE previous = state->image;
      state->image = reinterpret_cast<HANDLE>(lparam);
      state->image_type = type == IMAGE_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
      Repaint(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(ShownImage(state->image, state->image_type, wparam));
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

void RegisterButtonClass() { RegisterControlClass("BUTTON", w32x::ControlProc<ButtonState>, CS_DBLCLKS, IDC_ARROW); }

}  // namespace user::controls
