// The bounce game on the headless host: its real WinMain, a PeekMessage loop, under a
// script on the virtual clock. The world moves in steps of 10 ms: the ball starts at
// (100, 60) and moves by (2, 3) a step, so after n steps without a bounce it is at
// (100 + 2n, 60 + 3n); its bottom (y + 5) reaches the paddle's top, row 224, in step
// 53 at x 206, and it has fallen past the field's bottom (y - 5 > 240) in step 62. The
// paddle, 60 pixels wide, starts centred at x 160 and moves 4 pixels a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w32x/testing.h"
#include "windows.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr int kPaddleRow = 226;

HWND game = nullptr;

int RunBounce(std::vector<w32x::ScriptStep> steps) {
  w32x::UseHeadlessTesting(1000);
  game = nullptr;
  steps.insert(steps.begin(), [] {
    game = w32x::FindTopLevelWindow("BounceWindow");
    ASSERT_NE(game, nullptr);
  });
  w32x::RunScript(std::move(steps));
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}

std::string Title() {
  char text[96] = {};
  GetWindowTextA(game, text, sizeof text);
  return text;
}

COLORREF Pixel(int x, int y) { return w32x::ClientPixel(game, x, y); }

// Lets `ms` of virtual time pass. The game loop wakes for the timer message, takes it,
// finds the queue empty (where a step of the script could run) and only then moves
// the world and draws; the empty step after the wait lets it get that far.
void Wait(std::vector<w32x::ScriptStep>* steps, uint32_t ms) {
  steps->push_back(w32x::WaitMs(ms));
  steps->push_back([] {});
}

TEST(Bounce, TheBallFliesAndAMissIsCounted) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] {
    RECT client{};
    GetClientRect(game, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 0");
    EXPECT_EQ(Pixel(100, 60), kWhite);
    EXPECT_EQ(Pixel(100 - 30, 60), kBlack);
    EXPECT_EQ(Pixel(160, kPaddleRow), kGreen);
  });
  Wait(&steps, 100);
  steps.push_back([] {
    // Ten steps: the ball is at (120, 90).
    EXPECT_EQ(Pixel(120, 90), kWhite);
    EXPECT_EQ(Pixel(120 + 3, 90 + 3), kWhite);
    EXPECT_EQ(Pixel(120 + 7, 90), kBlack);
    EXPECT_EQ(Pixel(100, 60), kBlack);
  });
  Wait(&steps, 200);
  Wait(&steps, 200);
  steps.push_back([] { EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 0"); });
  Wait(&steps, 200);
  steps.push_back([] {
    // Seventy steps: the ball missed the paddle in step 62 and started again; eight
    // steps later it is at (116, 84).
    EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 1");
    EXPECT_EQ(Pixel(116, 84), kWhite);
    w32x::PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunBounce(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
  EXPECT_FALSE(IsWindow(game));
}

TEST(Bounce, ThePaddleMovedUnderTheBallReturnsIt) {
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] { w32x::KeyDown(VK_RIGHT); });
  Wait(&steps, 100);
  steps.push_back([] {
    w32x::KeyUp(VK_RIGHT);
    // Ten steps to the right: the paddle spans x 170 to 229.
    EXPECT_EQ(Pixel(171, kPaddleRow), kGreen);
    EXPECT_EQ(Pixel(228, kPaddleRow), kGreen);
    EXPECT_EQ(Pixel(168, kPaddleRow), kBlack);
    EXPECT_EQ(Pixel(231, kPaddleRow), kBlack);
  });
  Wait(&steps, 200);
  Wait(&steps, 200);
  steps.push_back([] {
    // Fifty steps: not yet.
    EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 0");
  });
  Wait(&steps, 100);
  steps.push_back([] {
    // Sixty steps: returned in step 53, at (206, 219); seven steps up it is at
    // (220, 198).
    EXPECT_EQ(Title(), "Bounce - hits: 1, misses: 0");
    EXPECT_EQ(Pixel(220, 198), kWhite);
    w32x::PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunBounce(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

TEST(Bounce, PPausesTheWorldAndALongStallIsNotMadeUp) {
  std::vector<w32x::ScriptStep> steps;
  Wait(&steps, 100);
  steps.push_back([] { w32x::PressKey('P', 'p'); });
  steps.push_back([] { EXPECT_EQ(Title(), "Bounce - paused (P goes on)"); });
  Wait(&steps, 200);
  steps.push_back([] {
    EXPECT_EQ(Pixel(120, 90), kWhite);
    w32x::PressKey('P', 'p');
  });
  Wait(&steps, 100);
  steps.push_back([] {
    // Ten steps after the pause: (140, 120).
    EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 0");
    EXPECT_EQ(Pixel(140, 120), kWhite);
  });
  // Two seconds at once count as 250 ms: 25 steps, to (190, 195), no miss.
  Wait(&steps, 2000);
  steps.push_back([] {
    EXPECT_EQ(Pixel(190, 195), kWhite);
    EXPECT_EQ(Title(), "Bounce - hits: 0, misses: 0");
    ASSERT_TRUE(w32x::RequestClose(game));
  });
  EXPECT_EQ(RunBounce(std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

}  // namespace
