/*
 * Passes event details to handlers through globals, since handlers take no arguments.
 */
#include "core/event_context.h"

#include "controls/control_record.h"

EventContextRecord EventContext = {};
HDC CanvasDc = nullptr;
PAINTSTRUCT PaintInfo = {};

// NotifyCode keeps its earlier value here; the routes concerned set it themselves.
void FillEventContext(const ControlRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam) {
  EventContext.Sender = record.Handle;
  EventContext.Message = message;
  EventContext.WParam = wParam;
  EventContext.LParam = lParam;
}
