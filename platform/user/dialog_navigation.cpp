// The dialog manager's keyboard interface: IsDialogMessageA, the tab and group order
// (GetNextDlgTabItem, GetNextDlgGroupItem), mnemonics, and the default push button
// that follows the focus.
//
// Controls are visited in Z-order, which is template order. A control takes part when
// it is visible and enabled. A group runs from a control with WS_GROUP up to, not
// including, the next one with WS_GROUP. Each control says through WM_GETDLGCODE which
// keys it keeps for itself.
#include <cctype>
#include <string>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/dialog.h"

namespace user::dialogs {
namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The control's own bits: a dialog not shown yet still has an order.
bool Eligible(HWND control) {
  const DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
  return controls;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == control) return static_cast<int>(i);
  }
  return -1;
}

// The direct child of the dialog that holds `window` (a combo box's edit, say).
HWND ControlOf(HWND dialog, HWND window) {
  while (window && GetParent(window) != dialog) window = GetParent(window);
  return window;
}

LRESULT CodeOf(HWND control, MSG* msg) {
  return control ? SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void SetButtonType(HWND button, DWORD type) { SendMessageA(button, BM_SETSTYLE, type, TRUE); }

// Sends the dialog the command a button would send for a click.
void Choose(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The letter after a single '&' of the text, or 0.
int MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

// A mnemonic chooses its control: a label hands the focus to the next control that
// takes it, a push button is clicked, a check box or radio button focused and clicked.
bool TakeMnemonic(HWND dialog, int ch) {
  const int key = std::tolower(ch);
  if (key == 0) return false;
  for (HWND control : ControlsOf(dialog)) {
    if (!Eligible(control)) continue;
    const LRESULT code = CodeOf(control, nullptr);
    if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    if (MnemonicOf(TextOf(control)) != key) continue;
    if (code & DLGC_STATIC) {
      // A label or group box: the focus goes to the next control after it that is a tab stop.
      const std::vector<HWND> controls = ControlsOf(dialog);
      const int at = IndexOf(controls, control);
      for (size_t i = static_cast<size_t>(at) + 1; i < controls.size(); ++i) {
        if (Eligible(controls[i]) && !(CodeOf(controls[i], nullptr) & DLGC_STATIC)) {
          FocusControl(dialog, controls[i]);
          break;
        }
      }
      return true;
    }
    if (code & DLGC_BUTTON) {
      if (!IsPushButton(code)) FocusControl(dialog, control);
      SendMessageA(control, BM_CLICK, 0, 0);
      return true;
    }
    FocusControl(dialog, control);
    return true;
  }
  return false;
}

}  // namespace

void UpdateDefaultButton(HWND dialog, HWND focus) {
  DialogState* state = StateOf(dialog);
  if (!state) return;
  const HWND focused = ControlOf(dialog, focus);
  const bool pushFocused = focused && IsPushButton(CodeOf(focused, nullptr));
  const HWND target = pushFocused ? focused : (state->defaultId ? GetDlgItem(dialog, state->defaultId) : nullptr);
  for (HWND control : ControlsOf(dialog)) {
    const LRESULT code = CodeOf(control, nullptr);
    if (!IsPushButton(code)) continue;
    const bool wantDefault = control == target;
    if (wantDefault != ((code & DLGC_DEFPUSHBUTTON) != 0)) {
      SetButtonType(control, wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    }
  }
}

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  if (DialogState* state = StateOf(dialog)) state->savedFocus = control;
  if (CodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  if (IsWindow(dialog)) UpdateDefaultButton(dialog, GetFocus());
}

}  // namespace user::dialogs

using namespace user::dialogs;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) try {
  if (!IsWindow(hDlg) || (hCtl && !IsChild(hDlg, hCtl))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND> controls = ControlsOf(hDlg);
  const int count = static_cast<int>(controls.size());
  if (count == 0) return nullptr;
  const int start = hCtl ? IndexOf(controls, ControlOf(hDlg, hCtl)) : (bPrevious ? 0 : count - 1);
  const int step = bPrevious ? -1 : 1;
  for (int n = 1; n <= count; ++n) {
    const HWND candidate = controls[static_cast<size_t>(((start + step * n) % count + count) % count)];
    if ((StyleOf(candidate) & WS_TABSTOP) && Eligible(candidate)) return candidate;
  }
  return hCtl;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) try {
  if (!IsWindow(hDlg) || (hCtl && !IsChild(hDlg, hCtl))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND> controls = ControlsOf(hDlg);
  const int count = static_cast<int>(controls.size());
  if (count == 0) return nullptr;
  const int at = hCtl ? IndexOf(controls, ControlOf(hDlg, hCtl)) : (bPrevious ? 0 : count - 1);
  // The group holding `at`: back to its WS_GROUP control, on to the next one.
  int first = at;
  while (first > 0 && !(StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < count && !(StyleOf(controls[static_cast<size_t>(last + 1)]) & WS_GROUP)) ++last;
  const int size = last - first + 1;
  const int step = bPrevious ? -1 : 1;
  for (int n = 1; n <= size; ++n) {
    const int index = first + (((at - first) + step * n) % size + size) % size;
    const HWND candidate = controls[static_cast<size_t>(index)];
    if (Eligible(candidate)) return candidate;
  }
  return controls[static_cast<size_t>(at)];
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) try {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  const HWND focus = GetFocus();
  const bool focusInside = focus && (focus == hDlg || IsChild(hDlg, focus));
  const HWND target = focusInside ? focus : lpMsg->hwnd;
  switch (lpMsg->message) {
    case WM_KEYDOWN: {
      const LRESULT code = CodeOf(target, lpMsg);
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (lpMsg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (const HWND next = GetNextDlgTabItem(hDlg, focusInside && focus != hDlg ? focus : nullptr, shift)) {
            FocusControl(hDlg, next);
          }
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if ((code & DLGC_WANTARROWS) || !focusInside || focus == hDlg) break;
          const bool back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
          const HWND next = GetNextDlgGroupItem(hDlg, focus, back);
          if (next && next != ControlOf(hDlg, focus)) {
            FocusControl(hDlg, next);
            // Moving onto an automatic radio button checks it.
            const LRESULT nextCode = CodeOf(next, nullptr);
            const DWORD type = StyleOf(next) & BS_TYPEMASK;
            if ((nextCode & DLGC_RADIOBUTTON) && type == BS_AUTORADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          const HWND control = focusInside ? ControlOf(hDlg, focus) : nullptr;
          if (control && IsPushButton(CodeOf(control, nullptr))) {
            Choose(hDlg, GetDlgCtrlID(control));
          } else {
            const LRESULT defId = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
            Choose(hDlg, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK);
          }
          return TRUE;
        }
        case VK_ESCAPE:
          Choose(hDlg, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      const LRESULT code = CodeOf(target, lpMsg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      // The characters of Tab, Enter and Esc were used by their key presses.
      if (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B) return TRUE;
      if (TakeMnemonic(hDlg, static_cast<int>(lpMsg->wParam & 0xFF))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      // Alt with a letter: a mnemonic whatever the focused control wants.
      if (TakeMnemonic(hDlg, static_cast<int>(lpMsg->wParam & 0xFF))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  // A click may have moved the focus onto or off a push button.
  if (IsWindow(hDlg)) {
    const HWND after = GetFocus();
    if (after != focus && after && IsChild(hDlg, after)) {
      if (DialogState* state = StateOf(hDlg)) state->savedFocus = after;
      UpdateDefaultButton(hDlg, after);
    }
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
