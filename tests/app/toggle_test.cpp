// The toggle button: canvas 1 hidden and shown, the caption naming the next click.
#include <gtest/gtest.h>

#include "program_view.h"

namespace {

using namespace programtest;

// Canvas 1 below the logo and the button: the ellipses, boxes, disc and texts.
testsupport::Image LowerScene() { return ClientArea(0, 95, 210, ClientHeight); }

void ExpectShown(int32_t visible, const char* caption) {
  EXPECT_EQ(CanvasVisible, visible);
  EXPECT_EQ(IsWindowVisible(Canvas1.Handle) != FALSE, visible != 0);
  EXPECT_EQ(WindowText(ToggleButton.Handle), caption);
  EXPECT_EQ(ToggleButton.Caption, caption);
}

TEST(Toggle, EachClickSwitchesCanvas1AndTheCaption) {
  testsupport::Image scene;
  RunAfterTheBox({[&] {
                    ExpectShown(1, HideCanvasCaption);
                    scene = LowerScene();
                    ASSERT_TRUE(drawtest::ClickToggle());
                  },
                  [] {
                    ExpectShown(0, ShowCanvasCaption);
                    // The form's face shows where the scene was.
                    EXPECT_TRUE(testsupport::SameImage(
                        LowerScene(), testsupport::Solid(210, ClientHeight - 95, 0xD4D0C8), "scene_hidden"));
                    ASSERT_TRUE(drawtest::ClickToggle());
                  },
                  [&] {
                    ExpectShown(1, HideCanvasCaption);
                    EXPECT_TRUE(testsupport::SameImage(LowerScene(), scene, "scene_shown_again"));
                  }});
}

TEST(Toggle, AClickWhileTheMessageBoxIsUpTogglesToo) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    ASSERT_NE(drawtest::FindProbeBox(), nullptr);
    ASSERT_TRUE(drawtest::ClickToggle());
  });
  steps.push_back([] {
    ASSERT_NE(drawtest::FindProbeBox(), nullptr);
    ExpectShown(0, ShowCanvasCaption);
  });
  steps.push_back(Dismiss());
  steps.push_back([] { ExpectShown(0, ShowCanvasCaption); });
  steps.push_back(Close());
  EXPECT_EQ(drawtest::RunScripted(TickCount, std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

// The next state is the distance of the flag from 1; values the program never stores
// follow the same rule. Without windows only the records change.
TEST(Toggle, FlagBecomesItsDistanceFromOne) {
  struct Case {
    int32_t before, after;
    const char* caption;
  };
  for (const Case c : {Case{1, 0, ShowCanvasCaption}, Case{0, 1, HideCanvasCaption}, Case{2, 1, HideCanvasCaption},
                       Case{-1, 2, HideCanvasCaption}}) {
    CanvasVisible = c.before;
    ToggleCanvas();
    EXPECT_EQ(CanvasVisible, c.after) << c.before;
    EXPECT_EQ(ToggleButton.Caption, c.caption) << c.before;
  }
}

}  // namespace
