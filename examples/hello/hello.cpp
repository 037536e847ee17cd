#include "examples/hello/hello.h"

#include <atomic>

ControlRecord HelloForm;
ControlRecord HelloButton;
ControlRecord HelloCanvas;
TimerObject HelloTimer;
int32_t HelloTicks = 0;

int32_t HelloDiscX(int32_t ticks) { return 30 + ticks % 5 * 5; }

namespace {

void RetitleForm() {
  CurrentObject = &HelloForm;
  SetCaption(HelloClickedTitle);
}

// A canvas paints no background of its own: the disc's old place is rubbed out in the
// form's face colour first.
void PaintDisc() {
  const int32_t ticks = std::atomic_ref<int32_t>(HelloTicks).load(std::memory_order_relaxed);
  DrawFilledBox(HelloCanvas, -1, -1, 120, 80, GetSysColor(COLOR_BTNFACE));
  DrawBox(HelloCanvas, 0, 0, 120, 80, 0x00000000);
  DrawFilledCircle(HelloCanvas, HelloDiscX(ticks), HelloDiscY, HelloDiscRadius, HelloDiscColour);
}

// Escape closes the window (and so ends the program), as the close box does. Keys
// reach the record of the window that has the focus, the form's or the button's.
void CloseOnEscape() {
  if (EventContext.WParam == VK_ESCAPE) PostMessageA(HelloForm.Handle, WM_CLOSE, 0, 0);
}

// Runs on the timer's thread: it only counts and asks for a repaint.
void Tick() {
  std::atomic_ref<int32_t>(HelloTicks).fetch_add(1, std::memory_order_relaxed);
  InvalidateRect(HelloCanvas.Handle, nullptr, TRUE);
}

}  // namespace

void BuildHello() {
  CurrentObject = &HelloForm;
  CreateForm();
  SetSizeable(0);
  SetStyleBit(16, 0);
  HelloForm.Width = 300;
  ApplyPosition();
  HelloForm.Height = 180;
  ApplyPosition();
  SetCaption(HelloTitle);
  HelloForm.OnKeyDown = CloseOnEscape;

  CurrentObject = &HelloButton;
  CreateButton();
  HelloButton.X = 150;
  ApplyPosition();
  HelloButton.Y = 10;
  ApplyPosition();
  HelloButton.Width = 100;
  ApplyPosition();
  HelloButton.Height = 30;
  ApplyPosition();
  SetCaption("Click me");
  HelloButton.OnClick = RetitleForm;
  HelloButton.OnKeyDown = CloseOnEscape;

  CurrentObject = &HelloCanvas;
  CreateCanvas();
  HelloCanvas.X = 10;
  ApplyPosition();
  HelloCanvas.Y = 10;
  ApplyPosition();
  HelloCanvas.Width = 120;
  ApplyPosition();
  HelloCanvas.Height = 80;
  ApplyPosition();
  HelloCanvas.OnPaint = PaintDisc;

  CurrentObject = &HelloTimer;
  HelloTimer.EventType = TIME_PERIODIC;
  HelloTimer.Interval = 100;
  HelloTimer.OnTimer = Tick;
  HelloTimer.Callback = TimerEntry<&HelloTimer>;

  CurrentObject = &HelloForm;
  ShowAndUpdate();

  CurrentObject = &HelloTimer;
  SetTimerEnabled(1);
}

int32_t MainRoutine() {
  RegisterAppClass(ClassRecord, "AppIco");
  BuildHello();
  return RunMessageLoop();
}
