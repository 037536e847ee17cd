// The tick, the ball painter and the banner painter, over long scripted runs.
//
// The ball is checked against a model of its rules written here in exact integers: the
// generator's step, a direction of -1 for every fraction below 0.5045 (the fraction is
// m / 16777215, and 0.5045 * 16777215 = 8464104.97), the margin taken before the radius
// is limited, the lower bounds before the upper ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "program_view.h"

namespace {

using namespace programtest;

constexpr COLORREF Yellow = RGB(255, 255, 136);
constexpr COLORREF Black = RGB(0, 0, 0);

struct Model {
  uint32_t state;

  uint32_t Next() {
    state = static_cast<uint32_t>(uint64_t{16807} * state % 2147483647u);
    return state;
  }
  int32_t Direction() { return Next() % 16777215u <= 8464104u ? -1 : 1; }
  int32_t Step(uint32_t n) { return static_cast<int32_t>(Next() % (n + 1)); }

  struct Result {
    BallSet ball;
    int32_t margin;
  };

  Result Tick(const BallSet& from, int32_t width, int32_t height) {
    BallSet b;
    const int32_t dx = Direction();
    b.x = from.x + dx * Step(16);
    const int32_t dy = Direction();
    b.y = from.y + dy * Step(16);
    const int32_t dr = Direction();
    b.radius = from.radius + dr * Step(2);
    const int32_t margin = b.radius + 1;
    b.radius = std::clamp(b.radius, 4, 20);
    b.x = std::max(b.x, margin);
    b.y = std::max(b.y, margin);
    b.x = std::min(b.x, width - margin);
    b.y = std::min(b.y, height - margin);
    return {b, margin};
  }
};

// The field as the program draws it: the black frame along canvas 2's edges, exactly
// one ball (its centre yellow, no yellow outside its box) and the face everywhere else.
void ExpectOneBallInItsFrame(const BallSet& ball) {
  const POINT origin{210, 10};
  auto at = [&](int x, int y) { return Pixel(origin.x + x, origin.y + y); };
  for (int x = 0; x < FieldWidth; ++x) {
    ASSERT_EQ(at(x, 0), Black) << x;
    ASSERT_EQ(at(x, FieldHeight - 1), Black) << x;
  }
  for (int y = 0; y < FieldHeight; ++y) {
    ASSERT_EQ(at(0, y), Black) << y;
    ASSERT_EQ(at(FieldWidth - 1, y), Black) << y;
  }
  EXPECT_EQ(at(ball.x, ball.y), Yellow);
  for (int y = 1; y < FieldHeight - 1; ++y) {
    for (int x = 1; x < FieldWidth - 1; ++x) {
      const COLORREF c = at(x, y);
      const bool inBox =
          x > ball.x - ball.radius && x < ball.x + ball.radius && y > ball.y - ball.radius && y < ball.y + ball.radius;
      if (c == Yellow && inBox) continue;
      ASSERT_EQ(c, Face) << "at (" << x << ", " << y << ") of the field, ball " << testing::PrintToString(ball);
    }
  }
}

class BallWalk : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BallWalk, StaysInItsFieldAndFollowsItsRules) {
  constexpr int ticks = 20000;
  std::set<int32_t> radii;
  std::set<int32_t> margins;
  BallSet lastPending{100, 100, 8};
  int stepped = 0;

  std::vector<w32x::ScriptStep> steps;
  for (int i = 0; i < ticks; ++i) {
    steps.push_back([&] {
      const BallState before = ReadBall();
      // The painter made the pending set the painted one.
      ASSERT_EQ(before.painted, lastPending) << "tick " << stepped;
      Model model{RandomSeed};
      const Model::Result expected = model.Tick(before.painted, FieldWidth, FieldHeight);

      w32x::AdvanceVirtualClock(drawtest::TickPeriodMs);
      const BallState after = ReadBall();
      ASSERT_EQ(after.pending, expected.ball)
          << "tick " << stepped << " from " << testing::PrintToString(before.painted);
      ASSERT_EQ(after.margin, expected.margin);
      ASSERT_EQ(RandomSeed, model.state);  // six draws, no more

      const BallSet& b = after.pending;
      ASSERT_GE(b.radius, 4);
      ASSERT_LE(b.radius, 20);
      ASSERT_GE(b.x, after.margin);
      ASSERT_LE(b.x, FieldWidth - after.margin);
      ASSERT_GE(b.y, after.margin);
      ASSERT_LE(b.y, FieldHeight - after.margin);
      // A radius limited to 4 or 20 keeps the margin of the radius before the limit.
      const int32_t expectedRadius = after.margin < 5 ? 4 : after.margin > 21 ? 20 : after.margin - 1;
      ASSERT_EQ(b.radius, expectedRadius) << "margin " << after.margin;

      radii.insert(b.radius);
      margins.insert(after.margin);
      lastPending = b;
      ++stepped;
    });
  }
  steps.push_back([&] { ExpectOneBallInItsFrame(lastPending); });
  RunAfterTheBox(std::move(steps), GetParam());

  EXPECT_EQ(stepped, ticks);
  for (int32_t r = 4; r <= 20; ++r) EXPECT_EQ(radii.count(r), 1u) << "radius " << r << " never came";
  // Radii raised from 2 and 3, and lowered from 21 and 22.
  for (int32_t m : {3, 4, 22, 23}) EXPECT_EQ(margins.count(m), 1u) << "margin " << m << " never came";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BallWalk, ::testing::Values(2500u, 1499u, 2147483648u, 4294966295u));

// Ticks that come while no paint happens do not add up: each replaces the pending set
// by a fresh step from the painted one.
TEST(Ball, TwoTicksWithoutAPaintLeaveItOneStepFromWhereItWasPainted) {
  RunAfterTheBox({w32x::WaitMs(500),
                  [] {
                    const BallState before = ReadBall();
                    Model model{RandomSeed};
                    const BallSet first = model.Tick(before.painted, FieldWidth, FieldHeight).ball;
                    Model secondDraws = model;
                    const BallSet fromPainted = model.Tick(before.painted, FieldWidth, FieldHeight).ball;
                    const BallSet fromFirst = secondDraws.Tick(first, FieldWidth, FieldHeight).ball;
                    ASSERT_NE(fromPainted, fromFirst) << "pick a seed where adding up would show";

                    w32x::AdvanceVirtualClock(2 * drawtest::TickPeriodMs);  // no paint in between
                    const BallState after = ReadBall();
                    EXPECT_EQ(after.painted, before.painted);
                    EXPECT_EQ(after.pending, fromPainted);
                  },
                  [] {
                    const BallState painted = ReadBall();
                    EXPECT_EQ(painted.painted, painted.pending);
                    ExpectOneBallInItsFrame(painted.painted);
                  }});
}

TEST(Ball, APaintWithoutADcDrawsNothingButCountsAsPainted) {
  RunAfterTheBox({[] {
    const testsupport::Image before = Client();
    w32x::AdvanceVirtualClock(drawtest::TickPeriodMs);
    const BallState ticked = ReadBall();
    ASSERT_NE(ticked.pending, ticked.painted);
    ASSERT_EQ(CanvasDc, nullptr);
    PaintBall();
    EXPECT_EQ(ReadBall().painted, ticked.pending);
    EXPECT_EQ(CurrentObject, &Canvas2);
    ValidateRect(Canvas2.Handle, nullptr);
    ValidateRect(Canvas3.Handle, nullptr);
    EXPECT_TRUE(testsupport::SameImage(Client(), before, "ball_without_dc"));
  }});
}

// The start position: the first paint rubs out and draws the ball at the same place.
TEST(Ball, StartsAtOneHundredWithRadiusEight) {
  RunAfterTheBox({[] {
    const BallState ball = ReadBall();
    EXPECT_EQ(ball.painted, (BallSet{100, 100, 8}));
    EXPECT_EQ(ball.pending, ball.painted);
    ExpectOneBallInItsFrame(ball.painted);
    // Ellipse(93, 93, 108, 108) with the null pen fills 93..106.
    EXPECT_EQ(Pixel(210 + 93, 10 + 100), Yellow);
    EXPECT_EQ(Pixel(210 + 106, 10 + 100), Yellow);
    EXPECT_EQ(Pixel(210 + 92, 10 + 100), Face);
    EXPECT_EQ(Pixel(210 + 107, 10 + 100), Face);
  }});
}

// The banner square at the offset: columns offset..offset + 79 of the picture, those
// that lie inside it.
void ExpectBannerAt(int32_t offset) {
  const testsupport::Image banner = testsupport::Capture(Banner.MemoryDc);
  const int visible = std::min(80, 320 - offset);
  EXPECT_TRUE(testsupport::SameImage(ClientArea(410, 10, 410 + visible, 90),
                                     testsupport::Crop(banner, offset, 0, offset + visible, 80),
                                     "banner_at_" + std::to_string(offset)));
}

TEST(Banner, SlidesOnePixelATickAndWrapsAfterThreeHundredTen) {
  std::vector<int32_t> offsets;
  std::vector<w32x::ScriptStep> steps;
  for (int i = 0; i < 315; ++i) {
    steps.push_back(w32x::WaitMs(drawtest::TickPeriodMs));
    steps.push_back([&offsets] {
      offsets.push_back(Banner.SourceX);
      EXPECT_EQ(TickTemp, Banner.SourceX);
      const int32_t offset = Banner.SourceX;
      if (offset == 50 || offset == 240 || offset == 310) ExpectBannerAt(offset);
    });
  }
  RunAfterTheBox(std::move(steps));

  ASSERT_EQ(offsets.size(), 315u);
  for (size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], static_cast<int32_t>((i + 1) % 311)) << i;
  EXPECT_EQ(offsets[308], 309);
  EXPECT_EQ(offsets[309], 310);
  EXPECT_EQ(offsets[310], 0);
  EXPECT_EQ(offsets[311], 1);
}

// The banner advances at every tick, painted or not.
TEST(Banner, AdvancesAtEveryTickWithoutAPaint) {
  RunAfterTheBox({[] {
    w32x::AdvanceVirtualClock(5 * drawtest::TickPeriodMs);
    EXPECT_EQ(Banner.SourceX, 5);
  }});
}

}  // namespace
