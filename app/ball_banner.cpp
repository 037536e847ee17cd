// The two animations: the tick, which runs on the multimedia timer's thread every
// 100 ms, and the painters of the ball and of the banner on the GUI thread.
//
// The tick only computes and asks for repaints. It works on the ball in locals and
// publishes the pending set whole under BallLock, which the ball painter also holds
// while it reads both sets and moves the pending set into the painted one, so a paint
// never shows a half-finished tick. The tick names the bitmap object and the canvases
// directly rather than through CurrentObject, so it can never redirect a property
// access of the GUI thread; the banner offset is one word, written and read whole.
#include <atomic>

#include "app/program.h"

std::mutex BallLock;
int32_t PrevBallX = 0, PrevBallY = 0, PrevBallRadius = 0;
int32_t BallX = 0, BallY = 0, BallRadius = 0;
int32_t BallMargin = 0;
int32_t TickTemp = 0;

namespace {

// -1 for a draw below the threshold, +1 above it: sign(Random(0) - threshold).
int32_t DrawDirection() { return CompareReals(0, Random(0) - DirectionThreshold); }

}  // namespace

void Tick() {
  {
    const std::lock_guard<std::mutex> lock(BallLock);

    // The six draws in their fixed order: a direction and a step for x, for y and for
    // the radius. Each value starts from the painted set, so ticks that come while no
    // paint happens replace one another instead of adding up. The arithmetic is real,
    // stored with RoundToInt32 like every real-to-integer store of the program.
    const long double prevX = PrevBallX;
    const int32_t directionX = DrawDirection();
    int32_t x = RoundToInt32(prevX + directionX * Random(16));
    const long double prevY = PrevBallY;
    const int32_t directionY = DrawDirection();
    int32_t y = RoundToInt32(prevY + directionY * Random(16));
    const long double prevRadius = PrevBallRadius;
    const int32_t directionRadius = DrawDirection();
    int32_t radius = RoundToInt32(prevRadius + directionRadius * Random(2));

    // The margin is taken before the radius is limited: a radius raised from 2 or 3
    // to 4 keeps a margin of 3 or 4, one lowered from 21 or 22 to 20 a margin of 22
    // or 23. The lower bounds come first, so a field narrower than twice the margin
    // puts the centre at the upper bound.
    const int32_t margin = radius + 1;
    if (radius < MinBallRadius) radius = MinBallRadius;
    if (radius > MaxBallRadius) radius = MaxBallRadius;
    if (x < margin) x = margin;
    if (y < margin) y = margin;
    if (x > FieldWidth - margin) x = FieldWidth - margin;
    if (y > FieldHeight - margin) y = FieldHeight - margin;

    BallX = x;
    BallY = y;
    BallRadius = radius;
    BallMargin = margin;
  }
  InvalidateRect(Canvas2.Handle, nullptr, TRUE);

  // The banner advances at every tick, painted or not: 0, 1, ..., 310, then 0.
  std::atomic_ref<int32_t> sourceX(Banner.SourceX);
  int32_t offset = sourceX.load(std::memory_order_relaxed) + 1;
  if (offset > LastBannerOffset) offset = 0;
  TickTemp = offset;
  sourceX.store(offset, std::memory_order_relaxed);
  InvalidateRect(Canvas3.Handle, nullptr, TRUE);
}

void PaintBall() {
  int32_t prevX, prevY, prevRadius, x, y, radius;
  {
    const std::lock_guard<std::mutex> lock(BallLock);
    prevX = PrevBallX;
    prevY = PrevBallY;
    prevRadius = PrevBallRadius;
    x = BallX;
    y = BallY;
    radius = BallRadius;
    // The pending set counts as painted also when CanvasDc is 0 and nothing is drawn.
    PrevBallX = x;
    PrevBallY = y;
    PrevBallRadius = radius;
  }
  DrawBox(Canvas2, 0, 0, FieldWidth, FieldHeight, FrameColour);
  // The canvas has no background of its own: the old ball is rubbed out in the colour
  // probed at start-up.
  DrawFilledCircle(Canvas2, prevX, prevY, prevRadius, ProbeColour);
  DrawFilledCircle(Canvas2, x, y, radius, BallColour);
}

void PaintBanner() { DrawBitmap(Canvas3, Banner, 0, 0); }
