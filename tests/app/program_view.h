// What whole-program tests look at: the draw test's windows and pixels as a person
// would see them, and its ball under the lock that the tick publishes it with.
//
// Every test runs the real main routine once, in a process of its own (ctest runs each
// case separately), with drawtest::RunScripted; its steps run on the GUI thread while
// the program is idle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/program.h"
#include "app/scripted_run.h"
#include "support/pixel_compare.h"
#include "w32x/clock.h"

namespace programtest {

// The classic 3-D face: the main form's background, seen wherever nothing is drawn.
inline constexpr COLORREF Face = RGB(212, 208, 200);
inline constexpr uint32_t TickCount = 2500;

inline COLORREF Pixel(int x, int y) { return w32x::ClientPixel(MainForm.Handle, x, y); }

// The main form's client area as it was drawn, 0x00RRGGBB pixels.
inline testsupport::Image Client() {
  const HDC dc = GetDC(MainForm.Handle);
  testsupport::Image image = testsupport::Capture(dc);
  ReleaseDC(MainForm.Handle, dc);
  return image;
}

inline testsupport::Image ClientArea(int left, int top, int right, int bottom) {
  return testsupport::Crop(Client(), left, top, right, bottom);
}

inline std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A window's rectangle in the main form's client coordinates.
inline RECT RectInClient(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, MainForm.Handle, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct BallSet {
  int32_t x, y, radius;
  bool operator==(const BallSet&) const = default;
};

inline void PrintTo(const BallSet& b, std::ostream* os) {
  *os << "(" << b.x << ", " << b.y << ", r " << b.radius << ")";
}

struct BallState {
  BallSet painted;
  BallSet pending;
  int32_t margin;
};

inline BallState ReadBall() {
  const std::lock_guard<std::mutex> lock(BallLock);
  return {{PrevBallX, PrevBallY, PrevBallRadius}, {BallX, BallY, BallRadius}, BallMargin};
}

// The start of every script: the probe box is up; answer it.
inline w32x::ScriptStep Dismiss() {
  return [] { ASSERT_TRUE(drawtest::DismissProbeBox()) << "the start-up message box is not up"; };
}

// The end of every script: close the main form, so that the main routine returns 0.
inline w32x::ScriptStep Close() {
  return [] { ASSERT_TRUE(w32x::RequestClose(MainForm.Handle)); };
}

// A full run: the steps between answering the box and closing the window. Checks the
// exit code and that every step ran.
inline void RunAfterTheBox(std::vector<w32x::ScriptStep> steps, uint32_t tickCount = TickCount) {
  steps.insert(steps.begin(), Dismiss());
  steps.push_back(Close());
  EXPECT_EQ(drawtest::RunScripted(tickCount, std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

}  // namespace programtest
