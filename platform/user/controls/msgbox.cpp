// MessageBoxA: a top-level window of the dialog class ("#32770"), subclassed by a
// procedure of its own, with an optional icon, the text and a row of push buttons,
// and a modal loop that runs until one of them is chosen.
//
// The loop is an ordinary GetMessageA / TranslateMessage / DispatchMessageA loop, so
// every window of the thread goes on being painted and answering input meanwhile;
// only the owner, if one is given, is disabled until the box goes. Keys meant for the
// box are taken before dispatch: Enter chooses the focused (or default) button, Esc
// cancels when the box has a Cancel button or only OK, Tab and the arrows move the
// focus, and a button's mnemonic letter chooses it. A WM_QUIT ends the box at once
// and is posted again for the caller's own loop.
//
// Layout, at the metrics of DEFAULT_GUI_FONT: 12-pixel margins, the 32 x 32 icon at
// the top left, the text beside it (wrapped at three quarters of the screen width),
// buttons of 75 x 23 pixels 6 apart, centred under both.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/controls/controls.h"
#include "win32/kernel.h"

namespace user::controls {
namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconTextGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextButtonGap = 14;
constexpr int kCaptionReserve = 48;  // the close box and a little air beside the title
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

// The thread the window system belongs to, where the class was registered. A box
// asked for on another thread cannot be created there.
std::atomic<DWORD> g_gui_thread{0};

struct ButtonSpec {
  int id;
  const char* caption;
};

struct BoxState {
  std::string text;
  HFONT font = nullptr;
  HICON icon = nullptr;
  RECT text_rect{};
  POINT icon_at{};
  std::vector<HWND> buttons;
  int default_id = 0;
  int cancel_id = 0;  // what Esc and the close box choose; 0 when they do nothing
  int result = 0;
  bool done = false;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {{IDOK, "OK"}};
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
    default:
      return {};
  }
}

LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

void End(HWND box, BoxState* state, int id) {
  if (state->done) return;
  state->result = id;
  state->done = true;
  // Wakes the loop if the choice was made outside a dispatch of its own.
  PostMessageA(box, WM_NULL, 0, 0);
}

void Paint(HWND box, const BoxState* state) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(box, &ps);
  if (!dc) return;
  if (state->icon) DrawIcon(dc, state->icon_at.x, state->icon_at.y, state->icon);
  const HGDIOBJ oldFont = SelectObject(dc, state->font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT r = state->text_rect;
  DrawTextA(dc, state->text.data(), static_cast<int>(state->text.size()), &r, kTextFormat);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(box, &ps);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  // The box's state belongs to the MessageBoxA call that runs it, and outlives the
  // window; the window only points at it, from the dialog's user slot.
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(box, DWLP_USER));
  if (!state) return DefWindowProcA(box, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      Paint(box, state);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        const HWND from = reinterpret_cast<HWND>(lparam);
        if (std::find(state->buttons.begin(), state->buttons.end(), from) != state->buttons.end()) {
          End(box, state, LOWORD(wparam));
        }
      }
      return 0;
    case WM_CLOSE:
      if (state->cancel_id) End(box, state, state->cancel_id);
      return 0;
    case WM_DESTROY:
      // Destroyed from outside (its owner went): the box ends without a choice.
      End(box, state, 0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(box, DWLP_USER, 0);
      return DefWindowProcA(box, message, wparam, lparam);
    default:
      return DefWindowProcA(box, message, wparam, lparam);
  }
}

int IndexOfFocus(const BoxState* state) {
  const HWND focus = GetFocus();
  for (size_t i = 0; i < state->buttons.size(); ++i) {
    if (state->buttons[i] == focus) return static_cast<int>(i);
  }
  return -1;
}

// Moves the focus and the default-button frame together, as dialogs do.
void FocusButton(BoxState* state, int index) {
  const int count = static_cast<int>(state->buttons.size());
  index = (index % count + count) % count;
  for (int i = 0; i < count; ++i) {
    SendMessageA(state->buttons[static_cast<size_t>(i)], BM_SETSTYLE, i == index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                 TRUE);
  }
  SetFocus(state->buttons[static_cast<size_t>(index)]);
}

// Handles the keys meant for the box; true when the message was used up.
bool TakeKey(HWND box, BoxState* state, const MSG& msg) {
  if (msg.hwnd != box && !IsChild(box, msg.hwnd)) return false;
  if (msg.message == WM_KEYDOWN) {
    const int focus = IndexOfFocus(state);
    switch (msg.wParam) {
      case VK_RETURN: {
        const int id = focus >= 0 ? GetDlgCtrlID(state->buttons[static_cast<size_t>(focus)]) : state->default_id;
        End(box, state, id);
        return true;
      }
      case VK_ESCAPE:
        if (state->cancel_id) End(box, state, state->cancel_id);
        return true;
      case VK_TAB:
        FocusButton(state, (focus < 0 ? 0 : focus) + ((GetKeyState(VK_SHIFT) < 0) ? -1 : 1));
        return true;
      case VK_LEFT:
      case VK_UP:
        FocusButton(state, (focus < 0 ? 0 : focus) - 1);
        return true;
      case VK_RIGHT:
      case VK_DOWN:
        FocusButton(state, (focus < 0 ? 0 : focus) + 1);
        return true;
      default:
        return false;
    }
  }
  if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
    const int key = std::tolower(static_cast<unsigned char>(msg.wParam));
    for (HWND button : state->buttons) {
      const std::string caption = WindowText(button);
      const size_t amp = caption.find('&');
      if (amp != std::string::npos && amp + 1 < caption.size() &&
          std::tolower(static_cast<unsigned char>(caption[amp + 1])) == key) {
        End(box, state, GetDlgCtrlID(button));
        return true;
      }
    }
    return msg.message == WM_SYSCHAR;
  }
  return false;
}

// The client size the text, the icon and the buttons need, and where each goes.
SIZE Layout(BoxState* state, const char* caption, int buttonCount) {
  // Measured on a memory DC: a screen DC would give the desktop its screen-sized
  // pixels (3 MiB at 1024 x 768) only to lay out text.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(dc, state->font);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int textLeft = kMargin + (state->icon ? kIconSize + kIconTextGap : 0);
  RECT text{textLeft, kMargin, textLeft + std::max(1, screenWidth * 3 / 4 - textLeft - kMargin), kMargin};
  DrawTextA(dc, state->text.data(), static_cast<int>(state->text.size()), &text, kTextFormat | DT_CALCRECT);
  SIZE title{};
  if (caption[0]) GetTextExtentPoint32A(dc, caption, static_cast<int>(std::strlen(caption)), &title);
  if (oldFont) SelectObject(dc, oldFont);
  DeleteDC(dc);

  int contentBottom = text.bottom;
  if (state->icon) {
    state->icon_at = {kMargin, kMargin};
    // A text shorter than the icon is centred beside it.
    const int textHeight = text.bottom - text.top;
    if (textHeight < kIconSize) OffsetRect(&text, 0, (kIconSize - textHeight) / 2);
    contentBottom = std::max(text.bottom, kMargin + kIconSize);
  }
  state->text_rect = text;
  const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
  const int width = std::max({static_cast<int>(text.right) + kMargin, buttonsWidth + 2 * kMargin,
                              static_cast<int>(title.cx) + kCaptionReserve});
  const int buttonsTop = contentBottom + kTextButtonGap;
  return SIZE{width, buttonsTop + kButtonHeight + kMargin};
}

}  // namespace

void RecordMessageBoxThread() { g_gui_thread.store(GetCurrentThreadId()); }

}  // namespace user::controls

using namespace user::controls;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) try {
  const DWORD guiThread = g_gui_thread.load();
  if (guiThread != 0 && guiThread != GetCurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return 0;
  }
  const std::vector<ButtonSpec> specs = ButtonsOf(type);
  if (specs.empty() || (owner && !IsWindow(owner))) {
    SetLastError(owner && !IsWindow(owner) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!caption) caption = "Error";

  BoxState state;
  state.text = text ? text : "";
  state.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (const LPCSTR icon = IconOf(type)) state.icon = LoadIconA(nullptr, icon);
  for (const ButtonSpec& spec : specs) {
    if (spec.id == IDCANCEL) state.cancel_id = IDCANCEL;
  }
  if (specs.size() == 1 && specs[0].id == IDOK) state.cancel_id = IDOK;
  const size_t defaultIndex = std::min<size_t>((type >> 8) & 0xF, specs.size() - 1);
  state.default_id = specs[defaultIndex].id;
  // Nothing allocates once the box holds a pointer to this state.
  state.buttons.reserve(specs.size());

  const SIZE client = Layout(&state, caption, static_cast<int>(specs.size()));
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_SYSTEMMODAL | MB_TOPMOST)) ? WS_EX_TOPMOST : 0);
  RECT frame{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the owner, or on the screen; kept on the screen either way.
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &around);
  int x = around.left + (around.right - around.left - width) / 2;
  int y = around.top + (around.bottom - around.top - height) / 2;
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const HWND box =
      CreateWindowExA(exStyle, kDialogClass, caption, style, x, y, width, height, owner, nullptr, instance, nullptr);
  if (!box) return 0;
  // Nothing of the box is shown before it is subclassed: it is created hidden, and the
  // dialog procedure does nothing of its own for the messages of creation.
  SetWindowLongPtrA(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
  SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc));

  const int buttonsWidth =
      static_cast<int>(specs.size()) * kButtonWidth + (static_cast<int>(specs.size()) - 1) * kButtonGap;
  int buttonX = (client.cx - buttonsWidth) / 2;
  const int buttonY = client.cy - kMargin - kButtonHeight;
  for (size_t i = 0; i < specs.size(); ++i) {
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                              (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const HWND button =
        CreateWindowExA(0, "BUTTON", specs[i].caption, buttonStyle, buttonX, buttonY, kButtonWidth, kButtonHeight, box,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(specs[i].id)), instance, nullptr);
    if (!button) {
      DestroyWindow(box);
      return 0;
    }
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    state.buttons.push_back(button);
    buttonX += kButtonWidth + kButtonGap;
  }

  const HWND previousFocus = GetFocus();
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOWNORMAL);
  SetFocus(state.buttons[defaultIndex]);
  UpdateWindow(box);

  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg;
  while (!state.done) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    if (TakeKey(box, &state, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  // The owner comes back before the box goes, so that activation returns to it.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(box)) DestroyWindow(box);
  if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
  if (quit) {
    PostQuitMessage(static_cast<int>(quitCode));
    return 0;
  }
  return state.result;
}
W32_CATCH_OUT_OF_MEMORY(0)
