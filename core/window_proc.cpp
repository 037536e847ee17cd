// The dispatcher. Routes are tried in a fixed order; each ends in one of three ways:
// handled (0), default processing (DefWindowProcA), or the default route, which
// offers the message to the record's OnMessage first. Windows carry no pointer to
// their record: every message finds it again, by handle or by control id.
#include "core/window_proc.h"

#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/menu_item_record.h"
#include "controls/object_pointers.h"
#include "controls/window_creation.h"
#include "core/event_context.h"
#include "graphics/scratch.h"

namespace {

constexpr LRESULT kHandled = 0;

// Ids taken from WM_NOTIFY and WM_COMMAND are masked to 12 bits.
constexpr uint32_t kIdMask = 0xFFF;
constexpr uint32_t kFirstMenuCommand = 1000;

struct WindowMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;

  LRESULT Default() const { return DefWindowProcA(window, message, wParam, lParam); }
};

void Call(Handler handler, const ControlRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam) {
  FillEventContext(record, message, wParam, lParam);
  handler();
}

// The default route: the record's OnMessage first, then default processing unless it
// handled the message.
LRESULT DefaultRoute(const WindowMessage& m) {
  const ControlRecord* record = FindRecordByHandle(m.window);
  if (!record || !record->OnMessage) return m.Default();
  FillEventContext(*record, m.message, m.wParam, m.lParam);
  return record->OnMessage() != 0 ? kHandled : m.Default();
}

// Colours of a child control: the text colour and background brush of its record.
LRESULT ColourRoute(const WindowMessage& m) {
  const ControlRecord* record = FindRecordByHandle(reinterpret_cast<HWND>(m.lParam));
  if (!record || !(record->Style & WS_CHILD)) return DefaultRoute(m);
  HDC dc = reinterpret_cast<HDC>(m.wParam);
  if (record->TextColor != 0) SetTextColor(dc, record->TextColor);
  if (!record->BackBrush) return DefaultRoute(m);
  GetObjectA(record->BackBrush, sizeof(LOGBRUSH), &Scratch.Brush);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, Scratch.Brush.lbColor);
  return reinterpret_cast<LRESULT>(record->BackBrush);
}

Handler ControlRecord::*InputSlot(uint32_t message) {
  switch (message) {
    case WM_MOUSEMOVE:
      return &ControlRecord::OnMouseMove;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return &ControlRecord::OnMouseDown;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      return &ControlRecord::OnMouseUp;
    case WM_KEYDOWN:
      return &ControlRecord::OnKeyDown;
    case WM_KEYUP:
      return &ControlRecord::OnKeyUp;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      return &ControlRecord::OnDblClick;
    default:
      return nullptr;
  }
}

// Keyboard and mouse input, the form's own (high word 0: the main form, id 0) and the
// copies of controls' input (high word: the control's id). Never default processing.
LRESULT InputRoute(const WindowMessage& m, Handler ControlRecord::*slot) {
  const ControlRecord* record = ControlAt(HIWORD(m.wParam));
  if (record && record->*slot) Call(record->*slot, *record, m.message, LOWORD(m.wParam), m.lParam);
  return kHandled;
}

LRESULT SizeRoute(const WindowMessage& m) {
  if (m.wParam != SIZE_RESTORED && m.wParam != SIZE_MAXIMIZED) return DefaultRoute(m);
  ControlRecord* record = FindRecordByHandle(m.window);
  if (!record) return m.Default();
  ReadObject = record;
  ReadGeometry();
  if (record->StatusBar) MoveWindow(record->StatusBar, 0, 0, 0, 0, TRUE);
  if (!record->OnResize) return m.Default();
  Call(record->OnResize, *record, m.message, m.wParam, m.lParam);
  return kHandled;
}

LRESULT PaintRoute(const WindowMessage& m) {
  const ControlRecord* record = FindRecordByHandle(m.window);
  if (!record || !record->OnPaint) return m.Default();
  CanvasDc = BeginPaint(m.window, &PaintInfo);
  // A nested paint inside the handler reuses PaintInfo; this paint ends with its own.
  const PAINTSTRUCT own = PaintInfo;
  // BeginPaint sends WM_ERASEBKGND, which may run OnMessage: the context is written
  // after it, immediately before OnPaint, so that OnPaint finds its own WM_PAINT.
  FillEventContext(*record, m.message, m.wParam, m.lParam);
  record->OnPaint();
  EndPaint(m.window, &own);
  CanvasDc = nullptr;
  return kHandled;
}

LRESULT CloseRoute(const WindowMessage& m) {
  const ControlRecord* record = FindRecordByHandle(m.window);
  if (!record || !record->OnClose) return m.Default();
  Call(record->OnClose, *record, m.message, m.wParam, m.lParam);
  return kHandled;
}

LRESULT ShowRoute(const WindowMessage& m) {
  if (m.wParam == 0) return m.Default();
  const ControlRecord* record = FindRecordByHandle(m.window);
  if (!record || !record->OnShow) return m.Default();
  Call(record->OnShow, *record, m.message, m.wParam, m.lParam);
  return kHandled;
}

// Owner-drawn controls (canvases) are painted on their parent's WM_DRAWITEM.
LRESULT DrawItemRoute(const WindowMessage& m) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
  if (!item || item->CtlType == ODT_MENU || m.wParam != item->CtlID) return DefaultRoute(m);
  const ControlRecord* record = FindRecordByHandle(item->hwndItem);
  if (!record || !record->OnPaint) return m.Default();
  FillEventContext(*record, m.message, m.wParam, m.lParam);
  CanvasDc = item->hDC;
  record->OnPaint();
  CanvasDc = nullptr;
  return TRUE;
}

LRESULT NotifyRoute(const WindowMessage& m) {
  const auto* header = reinterpret_cast<const NMHDR*>(m.lParam);
  if (!header || m.wParam != header->idFrom || header->code != NM_CLICK) return DefaultRoute(m);
  EventContext.NotifyCode = static_cast<int32_t>(NM_CLICK);
  const ControlRecord* record = ControlAt(static_cast<uint32_t>(m.wParam) & kIdMask);
  if (!record || !record->OnClick) return m.Default();
  Call(record->OnClick, *record, m.message, m.wParam, m.lParam);
  return kHandled;
}

// A command from a control calls its OnClick; a menu command (high word 0, no control
// window) carries the item's id + 1000 and calls the item's click handler. The table
// entry must be of the matching kind: a control id never reaches a menu item's record
// or the other way round.
LRESULT CommandRoute(const WindowMessage& m) {
  const uint32_t code = HIWORD(m.wParam);
  EventContext.NotifyCode = static_cast<int32_t>(code);
  const bool fromMenu = code == 0 && m.lParam == 0;
  // Selection changes and double clicks of statics (code 1) call nothing.
  if (code == 1) return m.Default();
  if (fromMenu) {
    const uint32_t index = (static_cast<uint32_t>(LOWORD(m.wParam)) - kFirstMenuCommand) & kIdMask;
    const MenuItemRecord* item = MenuItemAt(index);
    const Handler handler = item ? MenuItemHandler(*item) : nullptr;
    if (!handler) return m.Default();
    // A menu item has no window: Sender is the form that owns the menu bar and
    // receives the command.
    EventContext.Sender = m.window;
    EventContext.Message = m.message;
    EventContext.WParam = m.wParam;
    EventContext.LParam = m.lParam;
    handler();
    return kHandled;
  }
  const ControlRecord* record = ControlAt(LOWORD(m.wParam) & kIdMask);
  if (!record || !record->OnClick) return m.Default();
  Call(record->OnClick, *record, m.message, m.wParam, m.lParam);
  return kHandled;
}

// Scroll bar controls keep the position where the user released the thumb.
LRESULT ScrollRoute(const WindowMessage& m) {
  if (m.lParam == 0 || LOWORD(m.wParam) != SB_THUMBPOSITION) return DefaultRoute(m);
  SendMessageA(reinterpret_cast<HWND>(m.lParam), SBM_SETPOS, HIWORD(m.wParam), TRUE);
  return kHandled;
}

// A button press in a child window goes to the OnMouseDown of the child that was
// pressed: the child of this window under the press point, or this window's own
// record when no child record is found there. Message is the button message from the
// low word (WM_LBUTTONDOWN, ...), WParam 0 and LParam the press point in this window's
// client coordinates. Without a handler the original message gets default processing.
LRESULT ParentNotifyRoute(const WindowMessage& m) {
  if ((m.wParam & 0x200) == 0) return DefaultRoute(m);
  EventContext.NotifyCode = 0;
  const POINT point = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  const HWND child = ChildWindowFromPoint(m.window, point);
  const ControlRecord* record = child && child != m.window ? FindRecordByHandle(child) : nullptr;
  if (!record) record = FindRecordByHandle(m.window);
  if (!record || !record->OnMouseDown) return m.Default();
  Call(record->OnMouseDown, *record, LOWORD(m.wParam), 0, m.lParam);
  return kHandled;
}

}  // namespace

LRESULT AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowMessage m = {window, message, wParam, lParam};
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return ColourRoute(m);
  // Only this route compares the low 16 bits of the message number.
  if (const auto slot = InputSlot(message & 0xFFFF)) return InputRoute(m, slot);
  switch (message) {
    case WM_DESTROY:
      // Whichever window of the class it is, the loop ends.
      PostQuitMessage(0);
      return kHandled;
    case WM_SIZE:
      return SizeRoute(m);
    case WM_PAINT:
      return PaintRoute(m);
    case WM_CLOSE:
      return CloseRoute(m);
    case WM_SHOWWINDOW:
      return ShowRoute(m);
    case WM_DRAWITEM:
      return DrawItemRoute(m);
    case WM_NOTIFY:
      return NotifyRoute(m);
    case WM_COMMAND:
      return CommandRoute(m);
    case WM_HSCROLL:
    case WM_VSCROLL:
      return ScrollRoute(m);
    case WM_PARENTNOTIFY:
      return ParentNotifyRoute(m);
    default:
      return DefaultRoute(m);
  }
}
