// The hello example on the headless host: its disc on the canvas, its button, its timer.
#include <gtest/gtest.h>

#include "examples/hello/hello.h"
#include "support/window_fixture.h"

namespace {

constexpr uint32_t kRed = 0x00FF0000;  // as the screen holds it, 0x00RRGGBB

class HelloTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    BuildHello();
    Pump();
    surface_ = SurfaceOf(HelloTitle);
    ASSERT_NE(surface_, nullptr);
  }

  // A point of the disc's canvas on the screen.
  uint32_t CanvasPixel(int x, int y) const { return surface_->ScreenPixel(HelloCanvas.X + x, HelloCanvas.Y + y); }

  const w32x::HeadlessSurface* surface_ = nullptr;
};

TEST_F(HelloTest, TheCanvasShowsTheDisc) {
  EXPECT_EQ(CanvasPixel(HelloDiscX(0), HelloDiscY), kRed);
  EXPECT_EQ(CanvasPixel(HelloDiscX(0) - HelloDiscRadius + 2, HelloDiscY), kRed);
  EXPECT_NE(CanvasPixel(HelloDiscX(0) + HelloDiscRadius + 1, HelloDiscY), kRed);
  EXPECT_EQ(CanvasPixel(0, 0), 0u);  // the black frame
}

TEST_F(HelloTest, TheButtonRetitlesTheForm) {
  Click(*surface_, HelloButton.X + 10, HelloButton.Y + 10);
  EXPECT_EQ(surface_->title, HelloClickedTitle);
  char text[64] = {};
  GetWindowTextA(HelloForm.Handle, text, sizeof text);
  EXPECT_STREQ(text, HelloClickedTitle);
  EXPECT_EQ(HelloForm.Caption, HelloClickedTitle);
}

TEST_F(HelloTest, TheTimerMovesTheDiscTenTimesASecond) {
  const int oldOnly = HelloDiscX(0) - HelloDiscRadius + 2;  // left of where the disc goes
  w32x::AdvanceVirtualClock(100);
  EXPECT_EQ(HelloTicks, 1);
  Pump();
  EXPECT_EQ(CanvasPixel(HelloDiscX(1), HelloDiscY), kRed);
  EXPECT_NE(CanvasPixel(oldOnly, HelloDiscY), kRed);
  w32x::AdvanceVirtualClock(900);
  EXPECT_EQ(HelloTicks, 10);
}

TEST_F(HelloTest, EscapeClosesTheProgram) {
  host_->InjectKey(surface_->id, VK_ESCAPE, true);
  host_->InjectKey(surface_->id, VK_ESCAPE, false);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(HelloForm.Handle));
}

}  // namespace
