// The user's locale. Choice: the stand-in has one locale, English (United States),
// whatever the process's environment says, so that programs format numbers, dates
// and money the same on every machine; GetLocaleInfoA answers its common items.
#include <cstdlib>
#include <cstring>

#include "win32/kernel.h"

namespace {

// The one identifier that the default-locale calls below give back. Its low ten bits hold the
// primary language, 0x09, and the bits above them the sublanguage, 1: (1 << 10) | 0x09 = 0x0409.
constexpr LCID kEnglishUs = 0x0409;

// Each value is kept as text, numeric items too; GetLocaleInfoA converts it only when a caller
// asks for a number.
struct LocaleItem {
  LCTYPE type;
  const char* value;
};

// Types stand here without modifier flags, because the lookup strips those before comparing. The
// order of rows carries no meaning, but a type should appear once: the search does not stop at a
// match, so a later duplicate would win.
constexpr LocaleItem kItems[] = {
    {LOCALE_ILANGUAGE, "0409"},
    {LOCALE_SLANGUAGE, "English (United States)"},
    {LOCALE_SENGLANGUAGE, "English"},
    {LOCALE_SABBREVLANGNAME, "ENU"},
    {LOCALE_SNATIVELANGNAME, "English"},
    {LOCALE_ICOUNTRY, "1"},
    {LOCALE_SCOUNTRY, "United States"},
    {LOCALE_SENGCOUNTRY, "United States"},
    {LOCALE_SABBREVCTRYNAME, "USA"},
    {LOCALE_SNATIVECTRYNAME, "United States"},
    {LOCALE_IDEFAULTLANGUAGE, "0409"},
    {LOCALE_IDEFAULTCOUNTRY, "1"},
    {LOCALE_IDEFAULTCODEPAGE, "437"},
    {LOCALE_IDEFAULTANSICODEPAGE, "1252"},
    {LOCALE_IDEFAULTMACCODEPAGE, "10000"},
    {LOCALE_SLIST, ","},
    {LOCALE_IMEASURE, "1"},
    {LOCALE_SDECIMAL, "."},
    {LOCALE_STHOUSAND, ","},
    {LOCALE_SGROUPING, "3;0"},
    {LOCALE_IDIGITS, "2"},
    {LOCALE_ILZERO, "1"},
    {LOCALE_INEGNUMBER, "1"},
    {LOCALE_SNATIVEDIGITS, "0123456789"},
    {LOCALE_SCURRENCY, "$"},
    {LOCALE_SINTLSYMBOL, "USD"},
    {LOCALE_SMONDECIMALSEP, "."},
    {LOCALE_SMONTHOUSANDSEP, ","},
    {LOCALE_SMONGROUPING, "3;0"},
    {LOCALE_ICURRDIGITS, "2"},
    {LOCALE_IINTLCURRDIGITS, "2"},
    {LOCALE_ICURRENCY, "0"},
    {LOCALE_INEGCURR, "0"},
    {LOCALE_SDATE, "/"},
    {LOCALE_STIME, ":"},
    {LOCALE_SSHORTDATE, "M/d/yyyy"},
    {LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
    {LOCALE_SYEARMONTH, "MMMM yyyy"},
    {LOCALE_STIMEFORMAT, "h:mm:ss tt"},
    {LOCALE_IDATE, "0"},
    {LOCALE_ILDATE, "0"},
    {LOCALE_ITIME, "0"},
    {LOCALE_ITIMEMARKPOSN, "0"},
    {LOCALE_ICENTURY, "1"},
    {LOCALE_ITLZERO, "0"},
    {LOCALE_IDAYLZERO, "0"},
    {LOCALE_IMONLZERO, "0"},
    {LOCALE_S1159, "AM"},
    {LOCALE_S2359, "PM"},
    {LOCALE_ICALENDARTYPE, "1"},
    {LOCALE_IFIRSTDAYOFWEEK, "6"},
    {LOCALE_IFIRSTWEEKOFYEAR, "0"},
    {LOCALE_SDAYNAME1, "Monday"},
    {LOCALE_SDAYNAME2, "Tuesday"},
    {LOCALE_SDAYNAME3, "Wednesday"},
    {LOCALE_SDAYNAME4, "Thursday"},
    {LOCALE_SDAYNAME5, "Friday"},
    {LOCALE_SDAYNAME6, "Saturday"},
    {LOCALE_SDAYNAME7, "Sunday"},
    {LOCALE_SABBREVDAYNAME1, "Mon"},
    {LOCALE_SABBREVDAYNAME2, "Tue"},
    {LOCALE_SABBREVDAYNAME3, "Wed"},
    {LOCALE_SABBREVDAYNAME4, "Thu"},
    {LOCALE_SABBREVDAYNAME5, "Fri"},
    {LOCALE_SABBREVDAYNAME6, "Sat"},
    {LOCALE_SABBREVDAYNAME7, "Sun"},
    {LOCALE_SMONTHNAME1, "January"},
    {LOCALE_SMONTHNAME2, "February"},
    {LOCALE_SMONTHNAME3, "March"},
    {LOCALE_SMONTHNAME4, "April"},
    {LOCALE_SMONTHNAME5, "May"},
    {LOCALE_SMONTHNAME6, "June"},
    {LOCALE_SMONTHNAME7, "July"},
    {LOCALE_SMONTHNAME8, "August"},
    {LOCALE_SMONTHNAME9, "September"},
    {LOCALE_SMONTHNAME10, "October"},
    {LOCALE_SMONTHNAME11, "November"},
    {LOCALE_SMONTHNAME12, "December"},
    {LOCALE_SMONTHNAME13, ""},
    {LOCALE_SABBREVMONTHNAME1, "Jan"},
    {LOCALE_SABBREVMONTHNAME2, "Feb"},
    {LOCALE_SABBREVMONTHNAME3, "Mar"},
    {LOCALE_SABBREVMONTHNAME4, "Apr"},
    {LOCALE_SABBREVMONTHNAME5, "May"},
    {LOCALE_SABBREVMONTHNAME6, "Jun"},
    {LOCALE_SABBREVMONTHNAME7, "Jul"},
    {LOCALE_SABBREVMONTHNAME8, "Aug"},
    {LOCALE_SABBREVMONTHNAME9, "Sep"},
    {LOCALE_SABBREVMONTHNAME10, "Oct"},
    {LOCALE_SABBREVMONTHNAME11, "Nov"},
    {LOCALE_SABBREVMONTHNAME12, "Dec"},
    {LOCALE_SPOSITIVESIGN, ""},
    {LOCALE_SNEGATIVESIGN, "-"},
    {LOCALE_IPOSSIGNPOSN, "3"},
    {LOCALE_INEGSIGNPOSN, "0"},
    {LOCALE_IPOSSYMPRECEDES, "1"},
    {LOCALE_IPOSSEPBYSPACE, "0"},
    {LOCALE_INEGSYMPRECEDES, "1"},
    {LOCALE_INEGSEPBYSPACE, "0"},
    {LOCALE_SISO639LANGNAME, "en"},
    {LOCALE_SISO3166CTRYNAME, "US"},
    {LOCALE_SNAME, "en-US"},
    {LOCALE_IPAPERSIZE, "1"},
};

// The default locales and the one named by its identifier are the same locale.
bool IsOurLocale(LCID locale) {
  // Any other identifier is refused, even another kind of English such as 0x0809.
  return locale == kEnglishUs || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT ||
         locale == LOCALE_NEUTRAL;
}

}  // namespace

LCID GetUserDefaultLCID(void) { return kEnglishUs; }
LCID GetSystemDefaultLCID(void) { return kEnglishUs; }
// A LANGID is the low 16 bits of an LCID. The upper half of this one is zero, so the cast loses
// nothing.
LANGID GetUserDefaultLangID(void) { return static_cast<LANGID>(kEnglishUs); }
LANGID GetSystemDefaultLangID(void) { return static_cast<LANGID>(kEnglishUs); }
// No per-thread locale is kept; every thread gets the same constant.
LCID GetThreadLocale(void) { return kEnglishUs; }

// The text with its terminating zero; with cchData 0 only its size. LOCALE_RETURN_NUMBER
// asks for a numeric item as a DWORD in the buffer, its size counted in characters.
int GetLocaleInfoA(LCID locale, LCTYPE lcType, LPSTR lpLCData, int cchData) {
  // A null buffer is accepted only together with a zero count, which is the size query. Zero can
  // stand for failure because a successful call returns at least 1, for the terminator.
  if (!IsOurLocale(locale) || cchData < 0 || (cchData > 0 && lpLCData == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Noted before the next line masks the flag out of the type.
  const bool number = (lcType & LOCALE_RETURN_NUMBER) != 0;
  // These flags say how to answer, not which item is meant. The other two are accepted without
  // changing the result; any further flag bit stays in and makes the lookup fail.
  const LCTYPE type = lcType & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
  const LocaleItem* item = nullptr;
  for (const LocaleItem& i : kItems) {
    if (i.type == type) item = &i;
  }
  if (item == nullptr) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (number) {
    char* end = nullptr;
    // Base 10 is given explicitly, so a leading zero does not switch to octal. "1252" gives 1252,
    // while "3;0" stops at the semicolon and is refused below.
    const unsigned long value = std::strtoul(item->value, &end, 10);
    // Empty text needs its own test: nothing is converted, yet end already points at the
    // terminator, so the second test alone would let it through as 0.
    if (*item->value == '\0' || *end != '\0') {
      SetLastError(ERROR_INVALID_FLAGS);  // not a numeric item
      return 0;
    }
    constexpr int kSize = sizeof(DWORD);
    // The size query must come before the length check, which would otherwise reject a count of 0.
    if (cchData == 0) return kSize;
    if (cchData < kSize) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    const DWORD dword = static_cast<DWORD>(value);
    // Copied bytewise because a char buffer need not be aligned for a DWORD. No terminator
    // follows.
    std::memcpy(lpLCData, &dword, sizeof dword);
    return kSize;
  }
  // Counts the terminator: "USD" has size 4.
  const int size = static_cast<int>(std::strlen(item->value)) + 1;
  if (cchData == 0) return size;
  // Text is never truncated. With room for 3, "USD" fails and the buffer stays untouched.
  if (cchData < size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpLCData, item->value, static_cast<size_t>(size));
  return size;
}
