// Input on the headless host as a user gives it, each step followed by running every
// message it causes. Clicks are a second of virtual time apart, so no two of them
// become a double click unless a test asks for one.
#pragma once

#include <cstdint>

#include "w32x/clock.h"
#include "w32x/testing.h"

namespace paced_input {

inline void Pump() { w32x::PumpUntilIdle(); }

inline void Wait(uint32_t ms) {
  w32x::AdvanceVirtualClock(ms);
  Pump();
}

// Button 2 is the right one.
inline void ClickAt(HWND hwnd, POINT p, int button = 1) {
  w32x::AdvanceVirtualClock(1000);
  w32x::Click(hwnd, p.x, p.y, button);
  Pump();
}

inline void DoubleClickAt(HWND hwnd, POINT p) {
  w32x::AdvanceVirtualClock(1000);
  w32x::Click(hwnd, p.x, p.y);
  w32x::Click(hwnd, p.x, p.y);
  Pump();
}

inline void DragFrom(HWND hwnd, POINT from, POINT to) {
  w32x::AdvanceVirtualClock(1000);
  w32x::MouseDown(hwnd, from.x, from.y);
  w32x::MouseMove(hwnd, to.x, to.y);
  w32x::MouseUp(hwnd, to.x, to.y);
  Pump();
}

inline void Key(UINT vk, char ch = 0) {
  w32x::PressKey(vk, ch);
  Pump();
}

inline void Focus(HWND hwnd) {
  SetFocus(hwnd);
  Pump();
}

}  // namespace paced_input
