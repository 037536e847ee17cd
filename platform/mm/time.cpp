// timeGetTime and timeGetDevCaps: the multimedia timer's clock and its capabilities.
#include "kernel/clock.h"
#include "mm/timer.h"
#include "win32/mmsystem.h"

DWORD timeGetTime(void) { return static_cast<DWORD>(kernel::ClockNow()); }

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
  if (!ptc || cbtc < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  ptc->wPeriodMin = mm::kMinPeriod;
  ptc->wPeriodMax = mm::kMaxPeriod;
  return MMSYSERR_NOERROR;
}
