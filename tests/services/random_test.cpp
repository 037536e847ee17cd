// The random generator: the published sequence, the worked examples, the states that
// lead to 0, the bounds and the fraction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "services/random.h"

namespace {

TEST(Random, StartsFromTheLoadTimeState) {
  // A fresh copy of the test binary, where no test has touched the state yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(RandomSeed == 12345678u ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Random, RunsTheMinimalStandardSequence) {
  SetRandomSeed(1);
  for (uint32_t expected : {16807u, 282475249u, 1622650073u, 984943658u, 1144108930u}) {
    Random(16);
    EXPECT_EQ(RandomSeed, expected);
  }
  SetRandomSeed(1);
  for (int i = 0; i < 10000; ++i) Random(0);
  EXPECT_EQ(RandomSeed, 1043618065u);
}

TEST(Random, ReducesTheNewStateToTheBound) {
  const struct {
    uint32_t bound;
    long double result;
    uint32_t state;
  } steps[] = {
      {16, 12, 1335380034u},
      {16, 11, 380636641u},
      {2, 1, 6240874u},
      {0, 15992257.0L / 16777215.0L, 1811154262u},
  };
  SetRandomSeed(12345678);
  for (const auto& step : steps) {
    EXPECT_EQ(Random(step.bound), step.result) << "bound " << step.bound;
    EXPECT_EQ(RandomSeed, step.state);
  }
}

TEST(Random, StepsEveryThirtyTwoBitState) {
  const struct {
    uint32_t seed;
    uint32_t next;
  } cases[] = {
      {2147483646u, 2147466840u},  // t comes out as -16807
      {4292819812u, 414492025u},   // a negative seed in its unsigned form
      {0, 0},
      {2147483647u, 0},
      {4294967294u, 0},
      {4294967295u, 16807u},  // 2 * (2^31 - 1) + 1 steps like 1
  };
  for (const auto& c : cases) {
    SetRandomSeed(c.seed);
    Random(16);
    EXPECT_EQ(RandomSeed, c.next) << "from " << c.seed;
  }
}

TEST(Random, StateZeroStaysZero) {
  SetRandomSeed(0);
  for (uint32_t bound : {0u, 1u, 16u, 2147483646u, 4294967295u}) {
    EXPECT_EQ(Random(bound), 0.0L) << bound;
    EXPECT_EQ(RandomSeed, 0u);
  }
}

TEST(Random, BoundsBeyondTheStatesGiveTheStateItself) {
  // 4294967295 has no n + 1 in 32 bits and reads as the whole 32-bit range; -5 arrives
  // as 4294967291. Every state lies below either bound.
  for (uint32_t bound : {2147483646u, 4294967291u, 4294967295u}) {
    SetRandomSeed(12345678);
    EXPECT_EQ(Random(bound), 1335380034.0L) << bound;
  }
  SetRandomSeed(12345678);
  EXPECT_EQ(Random(-5), 1335380034.0L);
}

TEST(Random, IntegerResultsCoverZeroToTheBound) {
  const uint32_t seed = 20240611;
  for (uint32_t bound : {1u, 16u}) {
    SetRandomSeed(seed);
    std::set<long double> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random(bound));
    ASSERT_EQ(seen.size(), bound + 1) << "seed " << seed << ", bound " << bound;
    EXPECT_EQ(*seen.begin(), 0.0L);
    EXPECT_EQ(*seen.rbegin(), static_cast<long double>(bound));
  }
}

TEST(Random, FractionIsAMultipleOfItsStepAndStaysBelowOne) {
  // 551086675 steps to 16777214, the largest remainder modulo 16777215.
  SetRandomSeed(551086675);
  const long double largest = Random(0);
  EXPECT_EQ(RandomSeed, 16777214u);
  EXPECT_EQ(largest, 16777214.0L / 16777215.0L);
  EXPECT_LT(largest, 1.0L);

  const uint32_t seed = 7;
  SetRandomSeed(seed);
  for (int i = 0; i < 1000; ++i) {
    const long double scaled = Random(0) * 16777215.0L;
    ASSERT_EQ(scaled, static_cast<long double>(RandomSeed % 16777215u)) << "seed " << seed << ", draw " << i;
  }
}

}  // namespace
