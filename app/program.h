// The draw test: its objects, its program variables and its handlers.
//
// Every object is static data of the program and lives for the whole process. Control
// ids follow creation order: MainForm 0, LogoLabel 1, ToggleButton 2, Canvas1 3,
// Canvas2 4, Canvas3 5.
#pragma once

#include <cstdint>
#include <mutex>

#include "core/runtime.h"

extern ControlRecord MainForm;
extern ControlRecord LogoLabel;
extern ControlRecord ToggleButton;
extern ControlRecord Canvas1;  // the static scene
extern ControlRecord Canvas2;  // the ball in its frame
extern ControlRecord Canvas3;  // the window onto the banner
extern BitmapObject Banner;    // holds the 320 x 80 banner picture; SourceX is the offset
extern FontObject CanvasFont;  // the fixed face of canvas 1
extern TimerObject Timer;      // the periodic 100 ms timer that runs Tick

// Program variables, all 0 at load; start-up gives them their first values.
extern int32_t ClientHeight;   // the main form's client height
extern COLORREF ProbeColour;   // pixel (2, 2) of canvas 2 after the first paint
extern int32_t CanvasVisible;  // 1 while canvas 1 is shown
extern int32_t FieldWidth;     // canvas 2's size as read back: the ball's field
extern int32_t FieldHeight;

// The ball, as last painted and as to be painted next. The tick (timer thread) reads
// the painted set and writes the pending one; the ball painter (GUI thread) reads both
// and moves the pending set into the painted one. Both do so holding BallLock, so the
// painter never sees half of a tick.
extern std::mutex BallLock;
extern int32_t PrevBallX, PrevBallY, PrevBallRadius;
extern int32_t BallX, BallY, BallRadius;
// The tick's working values, kept for inspection: the margin of the latest tick (held
// under BallLock) and its last working integer (the banner's next offset). Only the
// timer thread writes them.
extern int32_t BallMargin;
extern int32_t TickTemp;

// The static scene's loop variable, shared by its five pixel rows; 191 after a paint.
extern int32_t SceneLoopX;

inline constexpr char MainTitle[] = "Velnorix Draw Test 1.7";
inline constexpr char HideCanvasCaption[] = "hide CANVAS";
inline constexpr char ShowCanvasCaption[] = "show CANVAS";
inline constexpr char ProbeMessage[] = "CANVAS is transparent";

// The tick's constants. A draw of Random(0) is a multiple of 1/16777215 and never
// equals the threshold, so a direction is always -1 or +1.
inline constexpr long double DirectionThreshold = 0.5045L;
inline constexpr int32_t MinBallRadius = 4;
inline constexpr int32_t MaxBallRadius = 20;
inline constexpr int32_t LastBannerOffset = 310;     // then 0 again
inline constexpr COLORREF BallColour = 0x0088FFFF;   // light yellow
inline constexpr COLORREF FrameColour = 0x00000000;  // black

// Handlers. All but Tick run on the GUI thread, called by the window procedure.
void PaintScene();    // OnPaint of canvas 1
void PaintBall();     // OnPaint of canvas 2
void PaintBanner();   // OnPaint of canvas 3
void ToggleCanvas();  // OnClick of the button
void Tick();          // OnTimer of the timer, on the timer's thread

// The seed that start-up gives the random generator for a tick count: the count read
// as a signed 32-bit integer, divided by 1000 and rounded to nearest, ties to even.
uint32_t SeedFromTickCount(uint32_t tickCount);
