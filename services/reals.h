// Three-way comparison of reals, through which application code evaluates the
// comparisons of real values and the sign of a value.
#pragma once

#include <cstdint>

// +1 if left < right, -1 if left > right, 0 if they are equal or unordered (a NaN).
// So a < b holds when CompareReals(a, b) > 0, a > b when it is < 0, and the sign of x
// is CompareReals(0, x). Integer operands convert exactly.
int32_t CompareReals(long double left, long double right);
