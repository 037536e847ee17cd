// The GUI thread's floating-point state and the real-to-integer store.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/floating_point.h"

namespace {

TEST(FloatingPoint, ResetRestoresNearestEvenAndMasksExceptions) {
  std::fesetround(FE_UPWARD);
  feenableexcept(FE_DIVBYZERO);
  ResetFloatingPoint();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(fegetexcept(), 0);
  // A division by zero now gives an infinity instead of a trap.
  volatile long double zero = 0;
  EXPECT_TRUE(std::isinf(1 / zero));
}

#if defined(__i386__) || defined(__x86_64__)
TEST(FloatingPoint, ResetSetsTheExtendedSignificand) {
  uint16_t control = 0x027F;  // 53-bit precision
  __asm__ volatile("fldcw %0" : : "m"(control));
  ResetFloatingPoint();
  __asm__ volatile("fnstcw %0" : "=m"(control));
  EXPECT_EQ(control & 0x0F3F, 0x033F);  // PC 64-bit, RC nearest, all exceptions masked
  volatile long double one = 1;
  EXPECT_NE(one + LDBL_EPSILON, one);  // kept apart only with the 64-bit significand
}
#endif

TEST(RoundToInt32, RoundsToNearestWithTiesToEven) {
  ResetFloatingPoint();
  const struct {
    long double value;
    int32_t rounded;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-2.5L, -2},
      {-3.5L, -4},
      {2.4999L, 2},
      {2.5001L, 3},
      {1499 / 1000.0L, 1},
      {1500 / 1000.0L, 2},
      {2500 / 1000.0L, 2},
      {3500 / 1000.0L, 4},
      {-2147483648 / 1000.0L, -2147484},
      {2147483647.0L, INT32_MAX},
      {2147483647.4L, INT32_MAX},
      {-2147483648.0L, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt32(c.value), c.rounded) << c.value;
}

TEST(RoundToInt32, GivesTheIndefiniteValueOutsideTheRange) {
  ResetFloatingPoint();
  for (long double value :
       {2147483647.5L, 2147483648.0L, -2147483649.0L, 1e30L, std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_EQ(RoundToInt32(value), INT32_MIN) << value;
  }
}

}  // namespace
