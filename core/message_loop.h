// The message pump: the main loop, the loop for long-running handlers, and the step
// they share.
#pragma once

#include <cstdint>

#include "win32.h"

// The one message record: both loops fill it and HandleMessage reads it.
extern MSG CurrentMessage;

// Runs until the thread's quit message arrives; returns its wParam.
int32_t RunMessageLoop();

// Handles every message already in the queue and returns when it is empty.
void DoEvents();

// Copies keyboard and mouse input of a control to MainWindow, with the control's id in
// the high word of wParam, then translates and dispatches CurrentMessage.
void HandleMessage();
