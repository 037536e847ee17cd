// The dialog manager: the dialog class and DefDlgProcA, dialogs made from templates
// (modeless, and modal with a loop of their own), EndDialog and the dialog units.
//
// A dialog is an ordinary top-level or child window of the dialog class, or of a class
// whose procedure is DefDlgProcA. DefDlgProcA hands each message to the dialog
// procedure kept at DWLP_DLGPROC first and does its own part only when that returns
// FALSE. What the dialog manager needs besides the three documented slots (the font,
// its base units, the default button, the end of a modal run) lives in a table beside
// the window, dropped when the window goes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/out_of_memory.h"
#include "user/dialog.h"
#include "user/dialog_template.h"
#include "win32/gdi.h"
#include "win32/kernel.h"

namespace user::dialogs {
namespace {

std::unordered_map<HWND, std::unique_ptr<DialogState>>& States() {
  static std::unordered_map<HWND, std::unique_ptr<DialogState>> states;
  return states;
}

void DropState(HWND dialog) { States().erase(dialog); }

int Scale(int value, int base, int divisor) {
  // MulDiv's rounding: half away from zero.
  const long long product = static_cast<long long>(value) * base;
  return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor));
}

// The messages whose answer is the dialog procedure's own return value rather than
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

bool IsChildStyle(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0; }

HWND TopLevelOf(HWND window) {
  while (window && IsChildStyle(window)) window = GetParent(window);
  return window;
}

// The first control with WS_TABSTOP, which WM_INITDIALOG names in wParam.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// Where the focus goes when the dialog gets it: the control that had it last, or the
// first tab stop.
HWND FocusTarget(HWND dialog, const DialogState* state) {
  if (state && state->savedFocus && IsWindow(state->savedFocus) && IsChild(dialog, state->savedFocus)) {
    return state->savedFocus;
  }
  return FirstTabStop(dialog);
}

bool NeedsState(UINT message) {
  switch (message) {
    case WM_SETFONT:
    case WM_GETFONT:
    case DM_GETDEFID:
    case DM_SETDEFID:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
      return true;
    default:
      return false;
  }
}

LRESULT DefaultAction(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // The first messages of creation need no state, so a window subclassed away from
  // this procedure right after creation never gets one.
  DialogState* state = NeedsState(message) ? StateOf(dialog) : nullptr;
  switch (message) {
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wparam);
      return 0;
    case WM_GETFONT:
      return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
      return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (!state) return FALSE;
      state->defaultId = static_cast<int>(wparam);
      UpdateDefaultButton(dialog, GetFocus());
      return TRUE;
    case WM_NEXTDLGCTL: {
      // lParam's low word set: wParam is the control; otherwise the next or (wParam
      // non-zero) previous tab stop after the focus.
      HWND target =
          LOWORD(lparam) ? reinterpret_cast<HWND>(wparam) : GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
      if (target && IsChild(dialog, target)) FocusControl(dialog, target);
      return 0;
    }
    case WM_CLOSE: {
      // As if Cancel were pressed, unless there is a Cancel button and it is disabled.
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the dialog was left.
      if (!state) break;
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) state->savedFocus = focus;
        return 0;
      }
      if (const HWND target = FocusTarget(dialog, state)) {
        FocusControl(dialog, target);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (const HWND target = FocusTarget(dialog, state)) FocusControl(dialog, target);
      return 0;
    case WM_ERASEBKGND: {
      // The brush is WM_CTLCOLORDLG's answer, which the dialog procedure may give;
      // DefWindowProcA's is the 3-D face.
      const auto brush =
          reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dialog)));
      if (!brush) break;
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
      return TRUE;
    }
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(dialog, message, wparam, lparam);
      DropState(dialog);
      return result;
    }
    default:
      break;
  }
  return DefWindowProcA(dialog, message, wparam, lparam);
}

// The pixel rectangle of a template's dialog-unit rectangle.
RECT ToPixels(const DialogState& state, int x, int y, int cx, int cy) {
  return RECT{Scale(x, state.baseX, 4), Scale(y, state.baseY, 8), Scale(x + cx, state.baseX, 4),
              Scale(y + cy, state.baseY, 8)};
}

HFONT CreateTemplateFont(const DialogTemplate& tmpl) {
  LOGFONTA lf{};
  // Points at 96 dpi.
  lf.lfHeight = -Scale(tmpl.pointSize, 96, 72);
  lf.lfWeight = tmpl.weight;
  lf.lfItalic = tmpl.italic ? 1 : 0;
  lf.lfCharSet = tmpl.charset;
  std::strncpy(lf.lfFaceName, tmpl.faceName.c_str(), sizeof(lf.lfFaceName) - 1);
  return CreateFontIndirectA(&lf);
}

// Puts a picture named by ordinal into a static control that shows pictures.
void LoadItemPicture(HWND control, HINSTANCE instance, const DialogItem& item) {
  const DWORD type = item.style & SS_TYPEMASK;
  LPCSTR name = MAKEINTRESOURCEA(item.title.ordinal);
  HANDLE image = nullptr;
  UINT imageType = IMAGE_ICON;
  if (type == SS_ICON) {
    image = LoadIconA(instance, name);
  } else if (type == SS_BITMAP) {
    image = LoadBitmapA(instance, name);
    imageType = IMAGE_BITMAP;
  }
  if (image) SendMessageA(control, STM_SETIMAGE, imageType, reinterpret_cast<LPARAM>(image));
}

HWND CreateItem(HWND dialog, HINSTANCE instance, const DialogState& state, const DialogItem& item) {
  const RECT r = ToPixels(state, item.x, item.y, item.cx, item.cy);
  const char* text = item.title.isOrdinal ? "" : item.title.text.c_str();
  void* data = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
  const HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text,
                                       (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP), r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, data);
  if (!control) return nullptr;
  if (state.font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  if (item.title.isOrdinal && lstrcmpiA(item.className.c_str(), "STATIC") == 0) {
    LoadItemPicture(control, instance, item);
  }
  return control;
}

// Makes the dialog and its controls, sends WM_INITDIALOG and sets the first focus. A
// modeless dialog is shown here when its template says WS_VISIBLE; a modal one is
// shown by its loop whatever the template says.
HWND CreateFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM initParam,
                        bool modal) {
  DialogTemplate tmpl;
  if (!ReadDialogTemplate(data, size, &tmpl)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }

  if (tmpl.className.isOrdinal) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }

  auto state = std::make_unique<DialogState>();
  // The menu bar the template names comes from the module's menu resources; a dialog
  // whose menu cannot be loaded is not made.
  if (!tmpl.menu.Empty()) {
    state->ownedMenu =
        LoadMenuA(instance, tmpl.menu.isOrdinal ? MAKEINTRESOURCEA(tmpl.menu.ordinal) : tmpl.menu.text.c_str());
    if (!state->ownedMenu) return nullptr;
  }
  if (tmpl.hasFont) {
    state->font = state->ownedFont = CreateTemplateFont(tmpl);
  }
  BaseUnitsOf(state->font ? state->font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &state->baseX,
              &state->baseY);
  const bool child = (tmpl.style & WS_CHILD) != 0;
  HWND owner = child ? parent : TopLevelOf(parent);

  DWORD style = tmpl.style & ~static_cast<DWORD>(WS_VISIBLE);
  DWORD exStyle = tmpl.exStyle;
  if (tmpl.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (tmpl.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  const RECT area = ToPixels(*state, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
  RECT frame{0, 0, area.right - area.left, area.bottom - area.top};
  AdjustWindowRectEx(&frame, style, !child && state->ownedMenu, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  POINT at{area.left, area.top};
  if (!child) {
    if (tmpl.style & DS_CENTER) {
      RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      if (owner) GetWindowRect(owner, &around);
      at = {around.left + (around.right - around.left - width) / 2,
            around.top + (around.bottom - around.top - height) / 2};
    } else if (owner && !(tmpl.style & DS_ABSALIGN)) {
      // Template coordinates count from the owner's client area.
      ClientToScreen(owner, &at);
    }
  }

  const char* className = kDialogClassName;
  std::string customClass;
  if (!tmpl.className.text.empty()) {
    customClass = tmpl.className.text;
    className = customClass.c_str();
  }
  const HWND dialog = CreateWindowExA(exStyle, className, tmpl.title.c_str(), style, at.x, at.y, width, height, owner,
                                      child ? nullptr : state->ownedMenu, instance, nullptr);
  if (!dialog) return nullptr;
  // The state replaces any made during creation by a stray message.
  DropState(dialog);
  DialogState* live = state.get();
  States()[dialog] = std::move(state);
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

  if (live->font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(live->font), FALSE);
  for (const DialogItem& item : tmpl.items) {
    if (!IsWindow(dialog)) return nullptr;
    if (!CreateItem(dialog, instance, *StateOf(dialog), item) && !(tmpl.style & DS_NOFAILCREATE)) {
      DestroyWindow(dialog);
      return nullptr;
    }
  }
  if (!IsWindow(dialog)) return nullptr;
  // The default button is the first one created with BS_DEFPUSHBUTTON.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      StateOf(dialog)->defaultId = GetDlgCtrlID(c);
      break;
    }
  }

  const HWND first = FirstTabStop(dialog);
  const LRESULT initResult = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dialog)) return nullptr;
  // TRUE: the focus goes to the control WM_INITDIALOG named. FALSE: the procedure has
  // set it itself. Either way activation brings the focus back there.
  if (initResult && first) {
    FocusControl(dialog, first);
  } else if (const HWND focus = GetFocus(); focus && IsChild(dialog, focus)) {
    StateOf(dialog)->savedFocus = focus;
  }
  if (!modal && (tmpl.style & WS_VISIBLE)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

// A template resource's bytes, found by name among RT_DIALOG resources.
const void* FindTemplate(HINSTANCE instance, LPCSTR name, size_t* size) {
  const HRSRC info = FindResourceA(instance, name, RT_DIALOG);
  if (!info) return nullptr;
  const HGLOBAL loaded = LoadResource(instance, info);
  *size = SizeofResource(instance, info);
  return loaded ? LockResource(loaded) : nullptr;
}

// No template reached through a bare pointer is larger than this; reading stops there.
constexpr size_t kUnboundedTemplate = 0x7FFFFFFF;

INT_PTR RunModal(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM initParam) {
  const HWND dialog = CreateFromTemplate(instance, data, size, parent, proc, initParam, true);
  if (!dialog) return -1;
  const HWND owner = GetWindow(dialog, GW_OWNER);
  const bool disableOwner = owner && IsWindowEnabled(owner);
  DialogState* state = StateOf(dialog);
  if (!state->ended) {
    if (disableOwner) {
      EnableWindow(owner, FALSE);
      state->disabledOwner = owner;
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  bool quit = false;
  WPARAM quitCode = 0;
  const bool tellIdle = owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
  MSG msg;
  while (IsWindow(dialog) && !StateOf(dialog)->ended) {
    // Each time the queue runs dry the owner hears that the dialog waits.
    if (tellIdle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && IsWindow(owner)) {
      SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      if (!IsWindow(dialog) || StateOf(dialog)->ended) break;
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  INT_PTR result = 0;
  if (IsWindow(dialog)) result = StateOf(dialog)->result;
  // The owner comes back before the dialog goes, so that activation returns to it.
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

}  // namespace

DialogState::~DialogState() {
  // The font was sent to the controls, which are gone or going with the dialog.
  if (ownedFont) DeleteObject(ownedFont);
  if (ownedMenu) DestroyMenu(ownedMenu);
}

DialogState* StateOf(HWND dialog) {
  if (!IsWindow(dialog)) return nullptr;
  auto& slot = States()[dialog];
  if (!slot) {
    slot = std::make_unique<DialogState>();
    BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &slot->baseX, &slot->baseY);
  }
  return slot.get();
}

void BaseUnitsOf(HFONT font, int* baseX, int* baseY) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, kLetters, 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  *baseX = std::max<int>(1, (extent.cx / 26 + 1) / 2);
  *baseY = std::max<int>(1, tm.tmHeight);
}

void RegisterDialogClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kDialogClassName;
  RegisterClassExA(&wc);
}

}  // namespace user::dialogs

using namespace user::dialogs;

LRESULT DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) try {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, msg, wParam, lParam);
    if (!IsWindow(hDlg)) return handled;
    if (handled) return ReturnsDirectly(msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    // WM_INITDIALOG's FALSE means the procedure has set the focus itself.
    if (msg == WM_INITDIALOG) return FALSE;
  } else if (msg == WM_INITDIALOG) {
    return TRUE;
  }
  return DefaultAction(hDlg, msg, wParam, lParam);
}
W32_CATCH_OUT_OF_MEMORY(0)

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam) try {
  return CreateFromTemplate(hInstance, lpTemplate, kUnboundedTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) try {
  size_t size = 0;
  const void* data = FindTemplate(hInstance, lpTemplateName, &size);
  if (!data) return nullptr;
  return CreateFromTemplate(hInstance, data, size, hWndParent, lpDialogFunc, dwInitParam, false);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) try {
  return RunModal(hInstance, hDialogTemplate, kUnboundedTemplate, hWndParent, lpDialogFunc, dwInitParam);
}
W32_CATCH_OUT_OF_MEMORY(-1)

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) try {
  size_t size = 0;
  const void* data = FindTemplate(hInstance, lpTemplateName, &size);
  if (!data) return -1;
  return RunModal(hInstance, data, size, hWndParent, lpDialogFunc, dwInitParam);
}
W32_CATCH_OUT_OF_MEMORY(-1)

BOOL EndDialog(HWND hDlg, INT_PTR nResult) try {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DialogState* state = StateOf(hDlg);
  state->ended = true;
  state->result = nResult;
  if (state->disabledOwner) {
    const HWND owner = state->disabledOwner;
    state->disabledOwner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  // The dialog disappears at once; the modal loop destroys it when it next looks.
  ShowWindow(hDlg, SW_HIDE);
  PostMessageA(hDlg, WM_NULL, 0, 0);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

LONG GetDialogBaseUnits(void) try {
  int baseX = 0, baseY = 0;
  BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
  return MAKELONG(baseX, baseY);
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) try {
  if (!lpRect || !IsWindow(hDlg)) {
    SetLastError(lpRect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DialogState* state = StateOf(hDlg);
  lpRect->left = Scale(lpRect->left, state->baseX, 4);
  lpRect->right = Scale(lpRect->right, state->baseX, 4);
  lpRect->top = Scale(lpRect->top, state->baseY, 8);
  lpRect->bottom = Scale(lpRect->bottom, state->baseY, 8);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
