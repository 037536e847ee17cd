// Three-way comparison of reals.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "services/reals.h"

namespace {

TEST(CompareReals, GivesTheSignOfRightMinusLeft) {
  constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  // Zero also stands for "unordered": a row with a NaN on either side expects 0, the same result
  // as 2 against 2.
  const struct {
    long double left, right;
    int32_t result;
  } cases[] = {
      {3, 4, 1},
      {4, 3, -1},
      {2, 2, 0},
      {0, -0.25L, -1},  // the sign of -0.25
      {0, 0.25L, 1},
      {-0.0L, 0.0L, 0},
      {1, 1 + LDBL_EPSILON, 1},  // kept apart in extended precision
      {-inf, inf, 1},
      {-2147483648.0L, 2147483647.0L, 1},
      {nan, 1, 0},
      {1, nan, 0},
      {nan, nan, 0},
  };
  // The result is a sign and not the difference: -2147483648 against 2147483647 differs by
  // 4294967295, which no int32_t holds, and still gives 1.
  for (const auto& c : cases) {
    EXPECT_EQ(CompareReals(c.left, c.right), c.result) << c.left << " vs " << c.right;
  }
}

}  // namespace
