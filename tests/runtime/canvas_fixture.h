// A memory DC over a 32-bit DIB section, standing in for a canvas's paint DC: the
// drawing statements draw on it through CanvasDc, and its calls can be recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_context.h"
#include "w32x/gdi_debug.h"
#include "win32.h"

class CanvasFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 240;

  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    surface_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(surface_, nullptr);
    SelectObject(dc_, surface_);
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

  HDC dc_ = nullptr;
  HBITMAP surface_ = nullptr;
};
