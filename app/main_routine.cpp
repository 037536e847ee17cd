// The draw test's main routine: it builds every object in one fixed order, shows the
// window, probes the ball canvas, announces the probe in a message box, starts the
// timer and runs the message loop until the main form is closed.
//
// Every statement selects its object first (CurrentObject for a write, ReadObject for
// a read), even where the previous statement selected the same one: once the form is
// shown, any call may dispatch a paint whose drawing statements select a canvas.
#include "app/program.h"

ControlRecord MainForm;
ControlRecord LogoLabel;
ControlRecord ToggleButton;
ControlRecord Canvas1;
ControlRecord Canvas2;
ControlRecord Canvas3;
BitmapObject Banner;
FontObject CanvasFont;
TimerObject Timer;

int32_t ClientHeight = 0;
COLORREF ProbeColour = 0;
int32_t CanvasVisible = 0;
int32_t FieldWidth = 0;
int32_t FieldHeight = 0;

namespace {

// A geometry write of a form, a button or a canvas: store the one field, then apply
// all four with SetWindowPos.
void WritePosition(ControlRecord& record, int32_t ControlRecord::*field, int32_t value) {
  CurrentObject = &record;
  record.*field = value;
  ApplyPosition();
}

// A geometry write of a label: the same with MoveWindow, which repaints.
void WriteLabelPosition(ControlRecord& record, int32_t ControlRecord::*field, int32_t value) {
  CurrentObject = &record;
  record.*field = value;
  ApplyMove();
}

}  // namespace

// On the GUI thread RoundToInt32 rounds to nearest with ties to even (the state that
// start-up puts the floating-point unit in): 1500 gives 2, 2500 gives 2 as well. A
// count from 2^31 up is a negative number of seconds, stored as its 32 bits.
uint32_t SeedFromTickCount(uint32_t tickCount) {
  const long double seconds = static_cast<long double>(static_cast<int32_t>(tickCount)) / 1000.0L;
  return static_cast<uint32_t>(RoundToInt32(seconds));
}

int32_t MainRoutine() {
  // 1. Window class.
  RegisterAppClass(ClassRecord, "AppIco");

  // 2. The bitmap object: a memory DC, a 64 x 64 bitmap of the header's format, and
  // the system's description of it.
  CurrentObject = &Banner;
  Banner.MemoryDc = CreateCompatibleDC(nullptr);
  CurrentObject = &Banner;
  const HBITMAP blank = MakeBitmap();
  CurrentObject = &Banner;
  QueryBitmap(blank);

  // 3. The banner picture replaces it; 4. the blit is an 80 x 80 square of it.
  CurrentObject = &Banner;
  LoadBitmapResource("velpic1");
  Banner.BlitWidth = 80;
  Banner.BlitHeight = 80;

  // 5. Seed.
  SetRandomSeed(SeedFromTickCount(GetTickCount()));

  // 6. Program variables. The timer does not run yet, so no lock is needed.
  CanvasVisible = 1;
  PrevBallX = 100;
  PrevBallY = 100;
  PrevBallRadius = 8;
  BallX = PrevBallX;
  BallY = PrevBallY;
  BallRadius = PrevBallRadius;

  // 7. Font face; the font itself is made with canvas 1.
  CurrentObject = &CanvasFont;
  SetFontFaceName("FixedSys");

  // 8. Main form, created hidden; 9. fixed frame (this sets WS_MAXIMIZE); 10. no
  // maximize box; 11, 12. size; 13. title.
  CurrentObject = &MainForm;
  CreateForm();
  CurrentObject = &MainForm;
  SetSizeable(0);
  CurrentObject = &MainForm;
  SetStyleBit(16, 0);
  WritePosition(MainForm, &ControlRecord::Width, 508);
  WritePosition(MainForm, &ControlRecord::Height, 254);
  CurrentObject = &MainForm;
  SetCaption(MainTitle);

  // 14. Client height.
  ReadObject = &MainForm;
  ClientHeight = GetClientHeight();

  // 15. Logo label: a text label first, moved, then given its picture by a second
  // CreateLabel, which creates nothing. The control takes the picture's 80 x 80.
  CurrentObject = &LogoLabel;
  CreateLabel();
  WriteLabelPosition(LogoLabel, &ControlRecord::Y, 10);
  WriteLabelPosition(LogoLabel, &ControlRecord::X, 10);
  CurrentObject = &LogoLabel;
  LogoLabel.BitmapName = "vel_norix";
  CreateLabel();

  // 16. Toggle button.
  CurrentObject = &ToggleButton;
  CreateButton();
  WritePosition(ToggleButton, &ControlRecord::Y, 10);
  WritePosition(ToggleButton, &ControlRecord::X, 100);
  WritePosition(ToggleButton, &ControlRecord::Width, 100);
  WritePosition(ToggleButton, &ControlRecord::Height, 30);
  CurrentObject = &ToggleButton;
  SetCaption(HideCanvasCaption);
  ToggleButton.OnClick = ToggleCanvas;

  // 17. Canvas 1, the whole left side, with the fixed font.
  CurrentObject = &Canvas1;
  CreateCanvas();
  WritePosition(Canvas1, &ControlRecord::Y, 0);
  WritePosition(Canvas1, &ControlRecord::X, 0);
  WritePosition(Canvas1, &ControlRecord::Height, ClientHeight);
  WritePosition(Canvas1, &ControlRecord::Width, 220);
  ReadObject = &CanvasFont;
  const HFONT font = CreateFontFromObject();
  SendMessageA(Canvas1.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Canvas1.Font = font;
  Canvas1.OnPaint = PaintScene;

  // 18. Canvas 2, 18 pixels shorter than the client area; its size as read back is
  // the ball's field.
  CurrentObject = &Canvas2;
  CreateCanvas();
  WritePosition(Canvas2, &ControlRecord::Y, 10);
  WritePosition(Canvas2, &ControlRecord::X, 210);
  WritePosition(Canvas2, &ControlRecord::Height, ClientHeight - 18);
  WritePosition(Canvas2, &ControlRecord::Width, 190);
  ReadObject = &Canvas2;
  ReadGeometry();
  FieldWidth = Canvas2.Width;
  ReadObject = &Canvas2;
  ReadGeometry();
  FieldHeight = Canvas2.Height;
  Canvas2.OnPaint = PaintBall;

  // 19. Canvas 3, hidden until the message box is gone.
  CurrentObject = &Canvas3;
  CreateCanvas();
  WritePosition(Canvas3, &ControlRecord::Y, 10);
  WritePosition(Canvas3, &ControlRecord::X, 410);
  WritePosition(Canvas3, &ControlRecord::Height, 80);
  WritePosition(Canvas3, &ControlRecord::Width, 80);
  CurrentObject = &Canvas3;
  SetVisible(0);
  Canvas3.OnPaint = PaintBanner;

  // 20. Timer, filled but not started; OnTimer and Callback are set together.
  CurrentObject = &Timer;
  Timer.EventType = TIME_PERIODIC;
  Timer.Interval = 100;
  Timer.OnTimer = Tick;
  Timer.Callback = TimerEntry<&Timer>;

  // 21. Show and paint the main form.
  CurrentObject = &MainForm;
  ShowAndUpdate();

  // 22. Probe canvas 2 at (2, 2): the form's background shows there, and the ball
  // painter rubs out the old ball in it. No message is dispatched in between, so no
  // paint can see CanvasDc set.
  ReadObject = &Canvas2;
  CanvasDc = GetDC(Canvas2.Handle);
  ProbeColour = GetPixel(CanvasDc, 2, 2);
  CurrentObject = &Canvas2;
  ReleaseDC(Canvas2.Handle, CanvasDc);
  CanvasDc = nullptr;

  // 23. The box's own modal loop dispatches the form's messages while it is up.
  MessageBoxA(nullptr, ProbeMessage, ApplicationTitle, MB_OK | MB_SYSTEMMODAL);

  // 24. Start the timer; 25. show the banner; 26. show and paint again.
  CurrentObject = &Timer;
  SetTimerEnabled(1);
  CurrentObject = &Canvas3;
  SetVisible(1);
  CurrentObject = &MainForm;
  ShowAndUpdate();

  // 27.
  return RunMessageLoop();
}
