// A canvas (support/canvas.h) standing in for a run-time canvas's paint DC: the
// drawing statements draw on it through CanvasDc, and its calls can be recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_context.h"
#include "support/canvas.h"
#include "w32x/gdi_debug.h"
#include "win32.h"

class CanvasFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 240;

  void SetUp() override {
    ASSERT_TRUE(canvas_.ok());
    CanvasDc = dc_;
  }

  void TearDown() override { CanvasDc = nullptr; }

  // Records the calls that the DC and object creation receive while `draw` runs.
  template <class Draw>
  std::vector<std::string> Record(Draw draw) {
    w32x::StartDcRecording(dc_);
    draw();
    return w32x::StopDcRecording(dc_);
  }

  COLORREF Pixel(int x, int y) { return GetPixel(dc_, x, y); }

  testsupport::Canvas canvas_{kWidth, kHeight};
  HDC dc_ = canvas_.dc();
  HBITMAP surface_ = canvas_.bitmap();
};
