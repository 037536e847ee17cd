#include "core/floating_point.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

void ResetFloatingPoint() {
#if defined(__i386__) || defined(__x86_64__)
  __asm__ volatile("fwait");
#endif
  // The default environment masks every exception and rounds to nearest, ties to even;
  // on x86-64 it covers the SSE control register as well as the x87.
  std::fesetenv(FE_DFL_ENV);
  std::fesetround(FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
  // Precision control lies outside the C environment: set it to a 64-bit significand
  // (PC = 11), keep the exception masks (bits 0-5) set and round to nearest (RC = 00).
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = static_cast<uint16_t>((control & ~0x0C00) | 0x0300 | 0x003F);
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

int32_t RoundToInt32(long double value) {
  const long double rounded = std::rintl(value);
  if (!(rounded >= -2147483648.0L && rounded <= 2147483647.0L)) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}
