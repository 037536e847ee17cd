// GetLocalTime and GetSystemTime: the calendar date and time of day from the
// system's real-time clock. They do not follow the virtual clock, which counts only
// milliseconds since an arbitrary origin and knows no date.
#include <sys/time.h>
#include <time.h>

#include "win32/kernel.h"

namespace {

void Fill(const struct tm& parts, long microseconds, LPSYSTEMTIME out) {
  out->wYear = static_cast<WORD>(parts.tm_year + 1900);
  out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  out->wDay = static_cast<WORD>(parts.tm_mday);
  out->wHour = static_cast<WORD>(parts.tm_hour);
  out->wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second reads as the last second of its minute.
  out->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  out->wMilliseconds = static_cast<WORD>(microseconds / 1000);
}

void Now(bool local, LPSYSTEMTIME out) {
  if (!out) return;
  struct timeval now {};
  gettimeofday(&now, nullptr);
  const time_t seconds = now.tv_sec;
  struct tm parts {};
  if (local) {
    localtime_r(&seconds, &parts);
  } else {
    gmtime_r(&seconds, &parts);
  }
  Fill(parts, now.tv_usec, out);
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) { Now(true, lpSystemTime); }

void GetSystemTime(LPSYSTEMTIME lpSystemTime) { Now(false, lpSystemTime); }
