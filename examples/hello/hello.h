// "Hello": a form with a push button that retitles it and a canvas with a disc that a
// periodic timer moves along; Escape closes it.
#pragma once

#include <cstdint>

#include "core/runtime.h"

extern ControlRecord HelloForm;
extern ControlRecord HelloButton;
extern ControlRecord HelloCanvas;
extern TimerObject HelloTimer;

// Ticks so far; written by the timer's thread, read by the painter.
extern int32_t HelloTicks;

inline constexpr char HelloTitle[] = "Hello";
inline constexpr char HelloClickedTitle[] = "Hello, clicked";
inline constexpr COLORREF HelloDiscColour = 0x000000FF;  // red
inline constexpr int32_t HelloDiscRadius = 20;

// Where the disc's centre is after the given number of ticks: it steps 5 pixels
// right at every tick and starts again after five steps.
int32_t HelloDiscX(int32_t ticks);
inline constexpr int32_t HelloDiscY = 40;

// Builds and shows the window and starts the timer: everything before the message loop.
void BuildHello();
