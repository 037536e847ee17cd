#include "services/reals.h"

int32_t CompareReals(long double left, long double right) {
  // Both tests are false for equal and for unordered operands.
  if (left < right) return 1;
  if (left > right) return -1;
  return 0;
}
