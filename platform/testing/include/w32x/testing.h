// Our own extension, not Win32: driving the window system on the headless host, for
// tests and tools.
//
// Input is given at CLIENT points of windows; the window system maps each point to its
// top-level window's surface and injects the host event, which then travels the same
// way as real input (hit testing, capture, activation, double clicks). A script is a
// list of steps that run one at a time from the host's idle handler, that is only when
// every message and every paint has been handled, so a scripted run comes out the same
// every time. Everything here is for the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/user.h"

namespace w32x {

// Installs the headless host and the virtual clock, starting at `start_tick`. Call it
// first in the process, before the first window exists; later calls change nothing.
void UseHeadlessTesting(uint32_t startTick = 1000);

// The mouse at a client point of `hwnd`. False when the window is unknown or has not
// been shown yet (its top-level window has no surface on the host).
bool MouseMove(HWND hwnd, int x, int y);
bool MouseDown(HWND hwnd, int x, int y, int button = 1);  // 1 left, 2 right, 3 middle
bool MouseUp(HWND hwnd, int x, int y, int button = 1);
bool Click(HWND hwnd, int x, int y, int button = 1);  // move, press, release
bool MouseWheel(HWND hwnd, int x, int y, int delta);

// Keys go where the keyboard goes (the focus window). `ch` is the character the press
// types, 0 for none.
void KeyDown(UINT vk, char ch = 0);
void KeyUp(UINT vk);
void PressKey(UINT vk, char ch = 0);
// Each character as the key that types it (with Shift for capitals); characters
// without a key of their own arrive as typed text only.
void TypeText(const std::string& text);

// What the host's close box does: asks the top-level window to close.
bool RequestClose(HWND top);

// The client area of `hwnd` as the window system drew it: one pixel as a COLORREF
// (CLR_INVALID outside the client area or for a window without a surface), or the
// whole area as a PNG file.
COLORREF ClientPixel(HWND hwnd, int x, int y);
bool SnapshotPng(HWND hwnd, const char* path);

// Top-level windows, topmost first; a null class or title matches any.
std::vector<HWND> FindTopLevelWindows(const char* className = nullptr, const char* title = nullptr);
HWND FindTopLevelWindow(const char* className = nullptr, const char* title = nullptr);

// Scripts. Each step runs from the idle handler when the program has nothing left to
// do. If the steps run out while the program keeps waiting, the script posts WM_QUIT
// with kScriptExhausted, so that a test never hangs on a loop nobody ends.
using ScriptStep = std::function<void()>;
inline constexpr int kScriptExhausted = 0x5C41;
void RunScript(std::vector<ScriptStep> steps);
bool ScriptFinished();
// Drops a script's remaining steps and its idle handler, so that nothing of it runs,
// and no WM_QUIT of it is posted, once the test that ran it has ended.
void EndScript();
// A step that lets `ms` of virtual time pass: timers fall due, the multimedia timer
// runs its callbacks.
ScriptStep WaitMs(uint32_t ms);

// Runs every message that is there now, paints and due timers included, without
// waiting. A WM_QUIT met on the way is put back and ends the pump.
void PumpUntilIdle();
// The usual message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace w32x
