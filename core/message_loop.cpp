#include "core/message_loop.h"

#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/window_creation.h"

MSG CurrentMessage = {};

int32_t RunMessageLoop() {
  while (GetMessageA(&CurrentMessage, nullptr, 0, 0) != 0) HandleMessage();
  return static_cast<int32_t>(CurrentMessage.wParam);
}

void DoEvents() {
  while (PeekMessageA(&CurrentMessage, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message taken here belongs to RunMessageLoop: post it again, with its
    // code, and return, so that the main loop still ends once this handler is done.
    if (CurrentMessage.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(CurrentMessage.wParam));
      return;
    }
    HandleMessage();
  }
}

namespace {

// WM_KEYDOWN, WM_KEYUP, and WM_MOUSEMOVE to WM_RBUTTONDBLCLK: the nine messages that
// are copied. WM_CHAR, system keys, the middle button and the wheel are not.
bool IsCopiedInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_KEYUP) || (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK);
}

}  // namespace

void HandleMessage() {
  const MSG& m = CurrentMessage;
  if (m.hwnd != MainWindow && IsCopiedInput(m.message)) {
    if (const ControlRecord* record = FindRecordByHandle(m.hwnd)) {
      // Only the id's low 16 bits survive the shift; id 0 is not copied.
      const uint32_t shiftedId = static_cast<uint32_t>(record->ControlId) << 16;
      if (shiftedId != 0) PostMessageA(MainWindow, m.message, m.wParam | shiftedId, m.lParam);
    }
  }
  TranslateMessage(&CurrentMessage);
  DispatchMessageA(&CurrentMessage);
}
