// Calendar arithmetic for the date-time picker and its drop-down calendar (the
// proleptic Gregorian calendar on SYSTEMTIME), and the calendar popup's interface.
#pragma once

#include "comctl/comctl.h"

namespace comctl {

// The years the picker shows and edits: four digits, from the first year SYSTEMTIME
// knows.
inline constexpr int kMinYear = 1601;
inline constexpr int kMaxYear = 9999;

inline bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

inline int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// 0 for Sunday through 6 for Saturday, as SYSTEMTIME's wDayOfWeek.
inline int DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

// A date and time the picker can hold (wDayOfWeek and wMilliseconds are not checked).
inline bool IsValidTime(const SYSTEMTIME& t) {
  return t.wYear >= kMinYear && t.wYear <= kMaxYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

// Orders by date, then time of day; the day of the week and milliseconds do not count.
inline int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const WORD* fields_a[] = {&a.wYear, &a.wMonth, &a.wDay, &a.wHour, &a.wMinute, &a.wSecond};
  const WORD* fields_b[] = {&b.wYear, &b.wMonth, &b.wDay, &b.wHour, &b.wMinute, &b.wSecond};
  for (int i = 0; i < 6; ++i) {
    if (*fields_a[i] != *fields_b[i]) return *fields_a[i] < *fields_b[i] ? -1 : 1;
  }
  return 0;
}

inline void SetDayOfWeek(SYSTEMTIME& t) { t.wDayOfWeek = static_cast<WORD>(DayOfWeek(t.wYear, t.wMonth, t.wDay)); }

// English names: the stand-in has no locale settings of its own.
inline const char* MonthName(int month) {
  static constexpr const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}
inline const char* DayName(int day_of_week) {
  static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
  return day_of_week >= 0 && day_of_week <= 6 ? kNames[day_of_week] : "";
}

// The drop-down calendar: a popup below `anchor` (screen coordinates; left-aligned,
// or right-aligned to it) showing the month of `date`. A day picked there comes to
// `picker` as kCalendarPicked with a SYSTEMTIME* in lParam (the date part set); the
// calendar then closes. When it closes, for whatever reason, `picker` gets
// kCalendarClosed. Returns the popup, null if it could not be made.
inline constexpr UINT kCalendarPicked = DTM_FIRST + 0x70;
inline constexpr UINT kCalendarClosed = DTM_FIRST + 0x71;
bool RegisterCalendarClass();
HWND OpenDropDownCalendar(HWND picker, const SYSTEMTIME& date, const RECT& anchor, bool right_align, HFONT font);

}  // namespace comctl
