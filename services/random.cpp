#include "services/random.h"

namespace {

constexpr uint32_t kMultiplier = 16807;
constexpr uint32_t kModulus = 2147483647;        // 2^31 - 1
constexpr uint32_t kQuotient = 127773;           // kModulus / kMultiplier
constexpr uint32_t kRemainder = 2836;            // kModulus % kMultiplier
constexpr uint32_t kFractionDivisor = 16777215;  // 2^24 - 1

static_assert(kQuotient == kModulus / kMultiplier && kRemainder == kModulus % kMultiplier);

}  // namespace

uint32_t RandomSeed = 12345678;

void SetRandomSeed(uint32_t value) { RandomSeed = value; }

long double Random(uint32_t n) {
  // Schrage: lo < 127773 keeps 16807 * lo below 2^31, and hi <= 33614 keeps 2836 * hi
  // below 2^27, so t fits a signed 32-bit value. This is 16807 * state mod (2^31 - 1)
  // for every 32-bit state, also those of 2^31 - 1 and above that only SetRandomSeed
  // can produce; the new state always lies from 0 to 2^31 - 2.
  const uint32_t hi = RandomSeed / kQuotient;
  const uint32_t lo = RandomSeed % kQuotient;
  int32_t t = static_cast<int32_t>(kMultiplier * lo) - static_cast<int32_t>(kRemainder * hi);
  if (t < 0) t += static_cast<int32_t>(kModulus);
  RandomSeed = static_cast<uint32_t>(t);

  if (n == 0) return static_cast<long double>(RandomSeed % kFractionDivisor) / kFractionDivisor;
  // n + 1 is taken in 64 bits: the bound 4294967295, whose n + 1 does not exist in 32
  // bits, reads as the whole 32-bit range, and the result is then the state itself.
  const uint64_t range = uint64_t{n} + 1;
  return static_cast<long double>(RandomSeed % range);
}
